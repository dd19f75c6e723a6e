#pragma once
// The renderer's shader sources. One source per program serves GL 3.3 core and GL ES 3.0: the
// version line and precision statements are put in front at run time, with feature defines.
#include <string>

namespace engine::shaders {

// Lit surfaces. Light is worked out per vertex (hemisphere ambient, soft toon ramp, rim, fog);
// a pixel does at most one texture fetch and one shadow-map compare. Defines: SKINNED,
// TEXTURED, SHADOW_PASS.
extern const char* const kLit;
// Vertex colour times texture, no light: UI, particles, the sky.
extern const char* const kUnlit;

// Surfaces without light, for when the lit shader does not compile (same vertex layout).
extern const char* const kFallback;

// `source` behind the version line for a desktop (true) or ES context, and the defines.
std::string Compose(const char* source, bool desktop, const std::string& defines);

}  // namespace engine::shaders
