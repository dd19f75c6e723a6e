#pragma once
// An offscreen GL context for render tests (SDL's offscreen video driver: no display needed),
// and a RenderSystem drawing into it at a small size. Tests skip when no context can be made.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_system.h"

namespace test {

class GlTestContext {
 public:
  // A GL 3.3 core context, else ES 3.0; with `esOnly` an ES 3.0 context or none.
  GlTestContext(int width, int height, bool esOnly = false);
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& why() const { return why_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string why_;
};

// Whether this machine can make the offscreen GL context `sliderun --offscreen` draws into (no
// EGL, no context); `why` says what is missing. Tests that run the game offscreen skip without.
bool OffscreenGlAvailable(std::string* why);

// Pixels of a rendered frame, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // (x, y) from the top-left corner.
  engine::Vec4 At(int x, int y) const;
  float Luma(int x, int y) const;
  bool WritePng(const std::string& path) const;
};

Image Capture(engine::RenderSystem& renderer);

}  // namespace test
