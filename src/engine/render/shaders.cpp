/*
 * Holds the GLSL text of the renderer's programs and puts a version line and feature defines in
 * front of it. Each source carries both stages, so a program takes two Compose results from one
 * source, one with VERTEX defined and one with FRAGMENT. Defines that change the varyings, such as
 * TEXTURED or UNSHADOWED in the lit source, must match in both stages or the program does not link
 * properly.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

// Direct light is split so that the shadow compare scales only part of it: with uShadowStrength
// 0.6, a pixel in full shadow keeps 0.4 of it and an open one gets 0.4 + 0.6 = 1. Fog fades the
// albedo and adds its own colour; textured surfaces carry that colour in vFog, since the texture
// would otherwise tint it. The shadow lookup moves by 0.5 times uShadowOffset where light falls
// head on, and by 2 times at grazing angles. With SKINNED the aModel columns go unread, so uBones
// must lead straight to world space and MAX_BONES must be defined.
const char* const kLit = R"GLSL(
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;

uniform mat4 uViewProj;
#ifdef SKINNED
uniform mat4 uBones[MAX_BONES];
#endif

#ifndef SHADOW_PASS
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEmission;
uniform float uRim;
uniform float uToon;
uniform vec2 uFog;           // start, 1 / (end - start)
uniform float uShadowOffset; // world units along the normal: keeps lit faces out of their own shadow
uniform vec4 uColor;
uniform float uShadowStrength;  // 0 when this surface takes no shadow
uniform vec3 uFogColor;

out vec2 vUv;
// The pixel's colour is vLit + vShade * (its light, 0..1) [+ vFog], worked out here per vertex
// so that a pixel does one multiply-add besides its fetches: albedo, light and fog are folded in.
out vec3 vLit;
#ifndef UNSHADOWED
out vec3 vShade;
out vec3 vShadowPos;
#endif
#ifdef TEXTURED
out vec3 vFog;  // added after the texture's colour
#endif
#endif

mat4 ModelMatrix() {
#ifdef SKINNED
  int j0 = int(aJoints.x), j1 = int(aJoints.y), j2 = int(aJoints.z), j3 = int(aJoints.w);
  return uBones[j0] * aWeights.x + uBones[j1] * aWeights.y + uBones[j2] * aWeights.z +
         uBones[j3] * aWeights.w;
#else
  return mat4(aModel0, aModel1, aModel2, aModel3);
#endif
}

void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
#ifndef SHADOW_PASS
  vec3 n = normalize(mat3(model) * aNormal);
  float ndl = dot(n, uLightDir);
  // Soft toon: a quick but smooth step from shade to light, with a little of the plain slope
  // kept so round shapes still read as round.
  float toon = smoothstep(-0.05, 0.3, ndl) * 0.8 + max(ndl, 0.0) * 0.2;
  float diffuse = mix(max(ndl, 0.0), toon, uToon);
  vec3 toEye = normalize(uCameraPos - world.xyz);
  float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * uRim;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + vec3(rim) + uEmission;
  vec3 direct = uLightColor * diffuse;
  float fog = clamp((length(uCameraPos - world.xyz) - uFog.x) * uFog.y, 0.0, 1.0);
  vec3 albedo = uColor.rgb * (1.0 - fog);
#ifdef UNSHADOWED
  vLit = albedo * (ambient + direct);
#else
  vLit = albedo * (ambient + direct * (1.0 - uShadowStrength));
  vShade = albedo * direct * uShadowStrength;
  // Lean the lookup out along the normal, more at grazing light where acne would show.
  float slope = 1.0 - clamp(abs(ndl), 0.0, 1.0);
  vec4 shadow = uShadowMatrix * vec4(world.xyz + n * uShadowOffset * (0.5 + 1.5 * slope), 1.0);
  vShadowPos = shadow.xyz / shadow.w;
#endif
#ifdef TEXTURED
  vFog = uFogColor * fog;
#else
  vLit += uFogColor * fog;
#endif
  vUv = aUv;
#endif
}
#endif

#ifdef FRAGMENT
#ifdef SHADOW_PASS
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#else
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uColor;

in vec2 vUv;
in vec3 vLit;
#ifndef UNSHADOWED
in vec3 vShade;
in vec3 vShadowPos;
#endif
#ifdef TEXTURED
in vec3 vFog;
#endif
out vec4 fragColor;

void main() {
#ifdef UNSHADOWED
  vec3 light = vLit;
#else
  // Linear filtering of the compare gives a soft edge from one fetch.
  vec3 light = vLit + vShade * texture(uShadowMap, vShadowPos);
#endif
#ifdef TEXTURED
  vec4 albedo = texture(uTexture, vUv);
  fragColor = vec4(albedo.rgb * light + vFog, albedo.a * uColor.a);
#else
  fragColor = vec4(light, uColor.a);  // plain colour, most of a course: no fetch
#endif
}
#endif
#endif
)GLSL";

// Output is premultiplied, so a texel's straight rgb is multiplied by its alpha before vColor is
// applied. COPY is tested before PLAIN, and both skip the discard. The discard sums rgb with alpha
// because light-adding quads have alpha 0 and would vanish if alpha alone were tested. DOT is
// solid out to 0.6 of the radius, then fades: at 0.8, a is 0.2 * 2.5 = 0.5, which the smoothing
// curve keeps at 0.5.
const char* const kUnlit = R"GLSL(
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMatrix * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture;
#ifdef TINT
uniform vec4 uTint;
#endif
in vec2 vUv;
in vec4 vColor;  // premultiplied by its alpha; alpha 0 with a colour adds light
out vec4 fragColor;
void main() {
#if defined(COPY) && defined(TINT)
  // The stretched 3D view under the screen's dimming layer (uTint, premultiplied).
  fragColor = texture(uTexture, vUv) * (1.0 - uTint.a) + uTint;
#elif defined(COPY)
  // The stretched 3D view: a fetch per window pixel and nothing else (the tint's arithmetic
  // costs a third as much again in software GL).
  fragColor = texture(uTexture, vUv);
#elif defined(PLAIN)
  fragColor = vColor;  // plain-colour quads (panels, bars, the sky): no fetch
#else
#ifdef DOT
  // The soft round dot of untextured particles, worked out instead of fetched.
  vec2 p = vUv * 2.0 - 1.0;
  float a = clamp((1.0 - sqrt(dot(p, p))) * 2.5, 0.0, 1.0);
  fragColor = vColor * (a * a * (3.0 - 2.0 * a));
#else
  vec4 t = texture(uTexture, vUv);
  fragColor = vec4(t.rgb * t.a, t.a) * vColor;
#endif
  // Pixels that would change nothing skip the blend (the clear parts of glyphs and dots).
  if (fragColor.a + fragColor.r + fragColor.g + fragColor.b <= 0.002) discard;
#endif
}
#endif
)GLSL";

// Joints and weights are not read, so a skinned mesh is placed by its model columns alone, without
// its pose. The texture is sampled in every case, so a plain-coloured surface needs a white one
// bound to keep its colour.
const char* const kFallback = R"GLSL(
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
  gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vUv = aUv;
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture;
uniform vec4 uColor;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
#endif
)GLSL";

std::string Compose(const char* source, bool desktop, const std::string& defines) {
  // GLSL wants the version line ahead of any other code, so the defines follow it. ES fragment
  // shaders have no default float precision, hence the extra lines.
  std::string text = desktop ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  // Each define needs a line of its own; the last may lack its newline, because the sources open
  // with one.
  return text + defines + source;
}

}  // namespace engine::shaders
