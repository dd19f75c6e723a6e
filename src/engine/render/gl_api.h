#pragma once
// The GL functions: libepoxy on the desktop (GL 3.3 core or ES 3.0, whichever the context is),
// the ES 3.0 headers on the web, where WebGL 2 is ES 3.0 and nothing needs loading.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// Whether the current context is desktop GL (else ES), and its version times ten (33, 30...).
inline bool GlIsDesktop() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// A context is current (epoxy's loader answers only then).
inline bool GlHasContext() {
#if defined(__EMSCRIPTEN__)
  return glGetString(GL_VERSION) != nullptr;
#else
  return glGetString && glGetString(GL_VERSION);
#endif
}

inline int GlVersion() {
#if defined(__EMSCRIPTEN__)
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine
