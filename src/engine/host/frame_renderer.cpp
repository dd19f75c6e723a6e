#include "engine/host/frame_renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/subsystem.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Clears the screen to the sky's colour: the window's picture until the scene renderer joins.
class ClearSystem : public Subsystem {
 public:
  FramePlace place() const override { return FramePlace::kRender; }
  void PostFrame(World&, const FrameTime&) override {
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.80f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  int width = 1;
  int height = 1;
};

class ClearRenderer : public FrameRenderer {
 public:
  bool Attach(World& world, int width, int height) override {
    system_ = world.AddSubsystem(std::make_unique<ClearSystem>());
    SetViewport(width, height);
    return true;
  }
  void SetViewport(int width, int height) override {
    if (!system_) return;
    system_->width = width;
    system_->height = height;
  }
  bool WriteScreenshot(const std::string& path) override {
    if (!system_) return false;
    const int w = system_->width, h = system_->height;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
      Log::Error("cannot write screenshot " + path);
      return false;
    }
    return true;
  }

 private:
  ClearSystem* system_ = nullptr;
};

}  // namespace

std::unique_ptr<FrameRenderer> MakeFrameRenderer() {
  return std::make_unique<ClearRenderer>();
}

}  // namespace engine
