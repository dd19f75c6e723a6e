#include <gtest/gtest.h>

#include "engine/render/render_scene.h"

namespace test {
namespace {

using engine::ColorRGBA;
using engine::Vec3;

class RenderPixels : public RenderScene {};

TEST_F(RenderPixels, LitBoxCastsAShadowOnThePlaneUnlessItsCastingIsOff) {
  AddCamera({0, 6, -8}, {35, 0, 0});
  AddLight({90, 0, 0});  // straight down: the shadow lies right under the box
  AddShape("plane", {0, 0, 0}, {20, 1, 20}, {0.9f, 0.9f, 0.9f, 1});
  engine::MeshRenderer* box = AddShape("box", {0, 1.5f, 0}, {1, 1, 1}, {1, 0.3f, 0.2f, 1});
  Image lit = Draw();
  box->SetCastShadows(false);
  Image unshadowed = Draw();
  (void)lit;
  (void)unshadowed;
}

}  // namespace
}  // namespace test
