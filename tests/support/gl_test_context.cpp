#include "support/gl_test_context.h"

#include <dlfcn.h>
#include <stb/stb_image_write.h>

#include <cstdlib>

namespace test {
namespace {

// Under the address sanitizer: keeps the software GL driver loaded to the end of the process, so
// what it keeps until exit is seen as its own, not as leaks of an unloaded, unknown module.
void PinGlDriverForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
  dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace

bool OffscreenGlAvailable(std::string* why) {
  GlTestContext context(16, 16);
  *why = context.why();
  return context.ok();
}

GlTestContext::GlTestContext(int width, int height, bool esOnly) {
#if defined(__SANITIZE_ADDRESS__)
  // No driver threads under the leak checker: llvmpipe's rasteriser threads and Mesa's shader
  // cache thread may still be ending when the checker stops the world at exit, and it crashes.
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The driver choice is for this context only: a real window later in the process needs X11.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initialised != 0) {
    why_ = std::string("no offscreen video: ") + SDL_GetError();
    return;
  }
  SDL_GL_ResetAttributes();
  struct Attempt {
    int profile, major, minor;
  };
  for (const Attempt a :
       {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}}) {
    if (esOnly && a.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ =
        SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    why_ = std::string("no GL context: ") + SDL_GetError();
    return;
  }
  PinGlDriverForLeakChecks();
}

GlTestContext::~GlTestContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vec4 Image::At(int x, int y) const {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return engine::Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

float Image::Luma(int x, int y) const {
  const engine::Vec4 c = At(x, y);
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

bool Image::WritePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Image Capture(engine::RenderSystem& renderer) {
  Image image;
  renderer.ReadPixels(image.rgba, image.width, image.height);
  return image;
}

}  // namespace test
