// Tiny scenes drawn offscreen, checked by their pixels.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_components.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_scene.h"
#include "test_support.h"

namespace test {
namespace {

using engine::ColorRGBA;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

class RenderPixels : public RenderScene {
 protected:
  // Where a world point lands in the captured image (top-left origin).
  Vec2 PixelOf(const Vec3& world) {
    const Vec3 s = engine::Camera::Main(world_)->WorldToScreenPoint(world, Vec2(kWidth, kHeight));
    return {s.x, kHeight - s.y};
  }
  // A full-screen quad on a layer.
  static engine::UiLayer FullScreen(float planeDistance, const ColorRGBA& color) {
    engine::UiLayer layer;
    layer.planeDistance = planeDistance;
    engine::UiQuad q;
    q.corners[0] = {0, 0};
    q.corners[1] = {kWidth, 0};
    q.corners[2] = {kWidth, kHeight};
    q.corners[3] = {0, kHeight};
    q.color = color;
    layer.quads.push_back(q);
    return layer;
  }
};

TEST_F(RenderPixels, LitBoxCastsAShadowOnThePlaneUnlessItsCastingIsOff) {
  AddCamera({0, 6, -8}, {35, 0, 0});
  AddLight({90, 0, 0});  // straight down: the shadow lies right under the box
  AddShape("plane", {0, 0, 0}, {20, 1, 20}, {0.9f, 0.9f, 0.9f, 1});
  engine::MeshRenderer* box = AddShape("box", {0, 1.5f, 0}, {1, 1, 1}, {1, 0.3f, 0.2f, 1});
  // The floor right under the box, a little towards the camera so the box does not hide it.
  const Vec2 under = PixelOf({0, 0, -0.3f});
  const Vec2 open = PixelOf({3, 0, -0.3f});
  const Image shadowed = Draw();
  box->SetCastShadows(false);
  const Image plain = Draw();

  const int ux = static_cast<int>(under.x), uy = static_cast<int>(under.y);
  const int ox = static_cast<int>(open.x), oy = static_cast<int>(open.y);
  EXPECT_LT(shadowed.Luma(ux, uy), shadowed.Luma(ox, oy) - 0.15f);
  EXPECT_NEAR(plain.Luma(ux, uy), plain.Luma(ox, oy), 0.03f);
  // Everywhere else the two frames agree: only the shadow went.
  int darker = 0, lighter = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float d = shadowed.Luma(x, y) - plain.Luma(x, y);
      darker += d < -0.1f;
      lighter += d > 0.02f;
    }
  }
  EXPECT_GT(darker, 20);
  EXPECT_EQ(lighter, 0);
}

TEST_F(RenderPixels, ShadowsNeedTheLightsShadowsAndReceivingSurfaces) {
  AddCamera({0, 6, -8}, {35, 0, 0});
  engine::SceneObject* lightObject = AddLight({90, 0, 0});
  engine::MeshRenderer* floor = AddShape("plane", {0, 0, 0}, {20, 1, 20}, {0.9f, 0.9f, 0.9f, 1});
  AddShape("box", {0, 1.5f, 0}, {1, 1, 1}, {1, 0.3f, 0.2f, 1});
  const Vec2 under = PixelOf({0, 0, -0.3f});
  const Vec2 open = PixelOf({3, 0, -0.3f});
  auto contrast = [&](const Image& im) {
    return im.Luma(static_cast<int>(open.x), static_cast<int>(open.y)) -
           im.Luma(static_cast<int>(under.x), static_cast<int>(under.y));
  };
  EXPECT_GT(contrast(Draw()), 0.15f);
  floor->SetReceiveShadows(false);
  EXPECT_NEAR(contrast(Draw()), 0, 0.03f);
  floor->SetReceiveShadows(true);
  lightObject->GetComponent<engine::Light>()->shadows = false;
  EXPECT_NEAR(contrast(Draw()), 0, 0.03f);
  lightObject->GetComponent<engine::Light>()->shadows = true;
  renderer_.SetShadowsEnabled(false);
  EXPECT_NEAR(contrast(Draw()), 0, 0.03f);
}

// The title's layout: a background canvas far behind the podium, a front canvas over it.
TEST_F(RenderPixels, CanvasAtPlaneDistanceIsHiddenByWhatStandsInFrontOfIt) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({50, -30, 0});
  AddShape("box", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  const int cx = kWidth / 2, cy = kHeight / 2;

  renderer_.SubmitUiLayer(FullScreen(16, {0, 1, 0, 1}));
  Image far = Draw();
  EXPECT_GT(far.At(cx, cy).r, 0.4f);  // the box, in front of the far layer
  EXPECT_LT(far.At(cx, cy).g, 0.1f);
  EXPECT_GT(far.At(2, 2).g, 0.9f);  // the layer covers the sky around it
  EXPECT_LT(far.At(2, 2).r, 0.1f);

  renderer_.SubmitUiLayer(FullScreen(0.5f, {0, 0, 1, 1}));
  Image near = Draw();
  EXPECT_GT(near.At(cx, cy).b, 0.9f);
  EXPECT_LT(near.At(cx, cy).r, 0.1f);

  // Layers last one frame: nothing submitted, nothing drawn.
  Image none = Draw();
  EXPECT_GT(none.At(cx, cy).r, 0.4f);
  EXPECT_LT(none.At(2, 2).g, 0.98f);
  EXPECT_GT(none.At(2, 2).b, 0.5f);  // sky
}

// Name plates and rank labels: quads placed in the world, hidden by what stands in front.
TEST_F(RenderPixels, WorldSpaceLayerSitsInTheSceneAtItsPlace) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  engine::UiLayer plate;
  plate.space = engine::UiLayer::Space::World;
  plate.model = glm::translate(engine::Mat4(1), Vec3(0, 0, 6));
  engine::UiQuad q;
  q.corners[0] = {-1, -1};
  q.corners[1] = {1, -1};
  q.corners[2] = {1, 1};
  q.corners[3] = {-1, 1};
  q.color = {0, 1, 0, 1};
  plate.quads.push_back(q);
  renderer_.SubmitUiLayer(plate);
  const Vec4 seen = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(seen.g, 0.9f);
  EXPECT_LT(seen.r, 0.1f);
  const Vec2 corner = PixelOf({0.9f, 0.9f, 6});
  EXPECT_GT(corner.x, kWidth / 2);  // its +X corner is on the right, as the scene's
  AddShape("box", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 1});
  renderer_.SubmitUiLayer(plate);
  const Image hidden = Draw();
  EXPECT_GT(hidden.At(kWidth / 2, kHeight / 2).r, 0.4f);
  EXPECT_GT(hidden.At(static_cast<int>(corner.x), static_cast<int>(corner.y)).g, 0.9f);
}

// Racers' name plates side by side draw as one run; a transparent surface between them in depth
// keeps them apart, so each still blends in its place in the back-to-front order.
TEST_F(RenderPixels, LabelsNextToEachOtherInTheBlendedOrderAreOneDraw) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  auto plate = [&](float x, float z, const ColorRGBA& color) {
    engine::UiLayer layer;
    layer.space = engine::UiLayer::Space::World;
    layer.model = glm::translate(engine::Mat4(1), Vec3(x, 0, z));
    engine::UiQuad q;
    q.corners[0] = {-0.5f, -0.5f}, q.corners[1] = {0.5f, -0.5f};
    q.corners[2] = {0.5f, 0.5f}, q.corners[3] = {-0.5f, 0.5f};
    q.color = color;
    layer.quads.push_back(q);
    renderer_.SubmitUiLayer(layer);
  };
  auto both = [&] {
    plate(-1, 5, {0, 1, 0, 1});
    plate(1, 7, {0, 0, 1, 1});
    return Draw();
  };
  const Image one = both();
  EXPECT_EQ(renderer_.stats().uiDrawCalls, 1);
  const Vec2 left = PixelOf({-1, 0, 5}), right = PixelOf({1, 0, 7});
  EXPECT_GT(one.At(static_cast<int>(left.x), static_cast<int>(left.y)).g, 0.9f);
  EXPECT_GT(one.At(static_cast<int>(right.x), static_cast<int>(right.y)).b, 0.9f);
  AddShape("box", {0, -1.5f, 6}, {0.3f, 0.3f, 0.3f}, {1, 0, 0, 0.5f}, true);
  both();
  EXPECT_EQ(renderer_.stats().uiDrawCalls, 2);
}

// Mip levels are made on the CPU: a checkered texture drawn at a sixteenth of its size shows
// the mean of its texels, on even and odd sizes alike (a missing level would draw black).
TEST_F(RenderPixels, MipmappedTextureDrawnSmallShowsTheMeanOfItsTexels) {
  for (const int size : {64, 63}) {
    std::vector<uint8_t> checks(static_cast<size_t>(size) * size * 4);
    for (int i = 0; i < size * size; ++i) {
      const bool red = (i % size + i / size) % 2 == 0;
      const uint8_t texel[4] = {static_cast<uint8_t>(red ? 255 : 0), 0,
                                static_cast<uint8_t>(red ? 0 : 255), 255};
      std::copy(texel, texel + 4, checks.begin() + i * 4);
    }
    auto texture = std::make_shared<engine::Texture>(size, size, std::move(checks));
    engine::UiLayer layer;
    engine::UiQuad q;
    q.corners[0] = {20, 20};
    q.corners[1] = {24, 20};
    q.corners[2] = {24, 24};
    q.corners[3] = {20, 24};
    q.texture = texture;
    layer.quads.push_back(q);
    renderer_.SubmitUiLayer(layer);
    const Vec4 c = Draw().At(22, kHeight - 22);
    EXPECT_NEAR(c.r, 0.5f, 0.08f) << size;
    EXPECT_NEAR(c.b, 0.5f, 0.08f) << size;
  }
}

// Text's atlas is one byte of coverage per texel, drawn as white with that alpha.
TEST_F(RenderPixels, CoverageTextureDrawsWhiteWithItsCoverageAsAlpha) {
  auto texture = std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>{128},
                                                   engine::Texture::Format::Alpha8);
  texture->mipmaps = false;
  engine::UiLayer layer = FullScreen(0, {1, 1, 1, 1});
  layer.quads[0].texture = texture;
  renderer_.SubmitUiLayer(layer);
  const Vec4 c = Draw().At(kWidth / 2, kHeight / 2);  // over the black of no camera
  for (const float channel : {c.r, c.g, c.b}) EXPECT_NEAR(channel, 0.5f, 0.03f);
}

// A glyph atlas grows while the game runs: a changed texture is uploaded again.
TEST_F(RenderPixels, ChangedCpuTextureIsDrawnWithItsNewPixels) {
  auto texture = std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  texture->mipmaps = false;
  engine::UiLayer layer = FullScreen(0, {1, 1, 1, 1});
  layer.quads[0].texture = texture;
  renderer_.SubmitUiLayer(layer);
  EXPECT_GT(Draw().At(kWidth / 2, kHeight / 2).r, 0.9f);
  texture->mutablePixels() = {0, 0, 255, 255};
  texture->MarkChanged();
  renderer_.SubmitUiLayer(layer);
  const Vec4 c = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.b, 0.9f);
  EXPECT_LT(c.r, 0.1f);
  // Scaled from the UI's own screen size to the viewport: half a 2x screen is half this one.
  engine::UiLayer scaled;
  scaled.screenSize = Vec2(kWidth * 2, kHeight * 2);
  engine::UiQuad q;
  q.corners[0] = {0, 0};
  q.corners[1] = {kWidth, 0};
  q.corners[2] = {kWidth, kHeight * 2};
  q.corners[3] = {0, kHeight * 2};
  q.color = {0, 1, 0, 1};
  scaled.quads.push_back(q);
  renderer_.SubmitUiLayer(scaled);
  const Image im = Draw();
  EXPECT_GT(im.At(kWidth / 4, kHeight / 2).g, 0.9f);
  EXPECT_LT(im.At(kWidth * 3 / 4, kHeight / 2).g, 0.1f);
}

// An atlas that gains a glyph uploads only the rows that changed, at their place.
TEST_F(RenderPixels, RowsChangedInPlaceAreUploadedWhereTheyAre) {
  // Two rows: red above green (row 0 is the top of a quad with the default coordinates).
  auto texture =
      std::make_shared<engine::Texture>(1, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
  texture->mipmaps = false;
  engine::UiLayer layer = FullScreen(0, {1, 1, 1, 1});
  layer.quads[0].texture = texture;
  renderer_.SubmitUiLayer(layer);
  EXPECT_GT(Draw().At(kWidth / 2, kHeight * 3 / 4).g, 0.9f);
  std::fill_n(texture->mutablePixels().begin() + 4, 3, uint8_t{0});
  texture->mutablePixels()[6] = 255;  // the second row blue
  texture->MarkRowsChanged(1, 1);
  renderer_.SubmitUiLayer(layer);
  const Image image = Draw();
  const Vec4 top = image.At(kWidth / 2, kHeight / 4),
             bottom = image.At(kWidth / 2, kHeight * 3 / 4);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.b, 0.1f);
  EXPECT_GT(bottom.b, 0.9f);
  EXPECT_LT(bottom.g, 0.1f);
}

// Pictures, glyphs and small plain quads from one atlas are one draw; a plain quad over much of
// the screen keeps a draw of its own without a fetch.
TEST_F(RenderPixels, QuadsSharingTheLayersAtlasAreOneDraw) {
  // 8 x 8: a white corner at the first rows, the rest a blue picture.
  std::vector<uint8_t> px(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    const bool white = i / 8 < 4 && i % 8 < 4;
    const uint8_t texel[4] = {uint8_t(white ? 255 : 0), uint8_t(white ? 255 : 0), 255, 255};
    std::copy_n(texel, 4, &px[i * 4]);
  }
  auto atlas = std::make_shared<engine::Texture>(8, 8, std::move(px));
  atlas->mipmaps = false;
  engine::UiLayer layer = FullScreen(0, {0, 1, 0, 0.5f});
  layer.atlas = atlas;
  layer.atlasWhite = {2.0f / 8, 2.0f / 8};
  auto square = [&](float x, float y, const ColorRGBA& color, bool picture) {
    engine::UiQuad q;
    q.corners[0] = {x, y}, q.corners[1] = {x + 20, y};
    q.corners[2] = {x + 20, y + 20}, q.corners[3] = {x, y + 20};
    for (Vec2& uv : q.uvs) uv = {0.75f, 0.75f};  // inside the blue picture
    q.color = color;
    if (picture) q.texture = atlas;
    layer.quads.push_back(q);
  };
  square(10, 10, {1, 1, 1, 1}, true);
  square(40, 10, {1, 0, 0, 1}, false);
  square(10, 60, {1, 1, 1, 1}, true);
  renderer_.SubmitUiLayer(layer);
  const Image image = Draw();
  EXPECT_EQ(renderer_.stats().uiDrawCalls, 2);
  const Vec4 red = image.At(50, kHeight - 20), blue = image.At(20, kHeight - 20);
  EXPECT_GT(red.r, 0.97f);
  EXPECT_LT(red.g + red.b, 0.03f);
  EXPECT_GT(blue.b, 0.97f);
  EXPECT_NEAR(image.At(80, kHeight / 2).g, 0.5f, 0.03f);  // the large plain quad
}

TEST_F(RenderPixels, OverlayDrawsOverTheSceneInSortingOrder) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddShape("box", {0, 0, 1}, {1, 1, 1}, {1, 0, 0, 1});  // right in front of the lens
  engine::UiLayer top = FullScreen(0, {0, 0, 1, 1});
  top.sortingOrder = 5;
  engine::UiLayer below = FullScreen(0, {0, 1, 0, 1});
  renderer_.SubmitUiLayer(top);  // submitted first, sorted over the other
  renderer_.SubmitUiLayer(below);
  Image im = Draw();
  EXPECT_GT(im.At(kWidth / 2, kHeight / 2).b, 0.9f);
  EXPECT_LT(im.At(kWidth / 2, kHeight / 2).g, 0.1f);
}

TEST_F(RenderPixels, TransparentSurfacesAndQuadsBlendWithWhatIsBehind) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});  // from behind the camera: the faces it sees are fully lit
  AddShape("quad", {0, 0, 8}, {20, 20, 1}, {1, 0, 0, 1});
  AddShape("quad", {0, 0, 4}, {1, 20, 1}, {0, 0, 1, 0.5f}, true);
  Image im = Draw();
  const Vec4 both = im.At(kWidth / 2, kHeight / 2);
  const Vec4 back = im.At(4, kHeight / 2);
  EXPECT_GT(back.r, 0.6f);
  EXPECT_LT(back.b, 0.15f);
  EXPECT_GT(both.r, 0.25f);
  EXPECT_LT(both.r, back.r - 0.2f);
  EXPECT_GT(both.b, 0.25f);

  // A half-transparent overlay quad does the same over the whole frame.
  renderer_.SubmitUiLayer(FullScreen(0, {0, 1, 0, 0.5f}));
  Image tinted = Draw();
  const Vec4 t = tinted.At(4, kHeight / 2);
  EXPECT_NEAR(t.r, back.r * 0.5f, 0.05f);
  EXPECT_NEAR(t.g, 0.5f + back.g * 0.5f, 0.05f);
}

TEST_F(RenderPixels, TransparentSurfacesDrawBackToFront) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  // Made near first: drawn in that order they would put the far one on top.
  AddShape("quad", {0, 0, 3}, {20, 20, 1}, {0, 0, 1, 0.6f}, true);
  AddShape("quad", {0, 0, 6}, {20, 20, 1}, {1, 0, 0, 0.6f}, true);
  const Vec4 c = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.b, c.r);  // the near blue quad covers the red one
}

TEST_F(RenderPixels, MissingTextureDrawsMagentaAndMissingMeshNothing) {
  FixtureResources resources;
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  engine::LogCapture log;
  Add({{"name", "Broken"},
       {"transform", {{"position", {0, 0, 4}}}},
       {"components",
        {{{"type", "MeshRenderer"},
          {"primitive", "quad"},
          {"size", {20, 20, 1}},
          {"materials", {"Material/Test/MissingTexture"}}}}}});
  Add({{"name", "NoMesh"},
       {"components", {{{"type", "MeshRenderer"}, {"mesh", "Model/Test/NoSuchModel#Mesh"}}}}});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Texture/Test/NoSuchTexture"));
  const Vec4 c = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, 0.7f);
  EXPECT_LT(c.g, 0.1f);
  EXPECT_GT(c.b, 0.7f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);  // drawing adds no lines
}

TEST_F(RenderPixels, TexturedMaterialShowsItsTopRowAtTheTopOfAQuad) {
  FixtureResources resources;
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  Add({{"name", "Picture"},
       {"transform", {{"position", {0, 0, 8}}}},
       {"components",
        {{{"type", "MeshRenderer"},
          {"primitive", "quad"},
          {"size", {4, 4, 1}},
          {"materials", {"Material/Test/RedTopTexture"}}}}}});
  Image im = Draw();
  const Vec2 top = PixelOf({0, 1.85f, 8});
  const Vec2 bottom = PixelOf({0, -1.5f, 8});
  const Vec4 t = im.At(static_cast<int>(top.x), static_cast<int>(top.y));
  const Vec4 b = im.At(static_cast<int>(bottom.x), static_cast<int>(bottom.y));
  EXPECT_GT(t.r, 0.6f);
  EXPECT_GT(t.r, t.g + 0.3f);
  EXPECT_GT(b.g, 0.6f);  // white below
}

TEST_F(RenderPixels, GltfModelDrawsWhereItsNodesAre) {
  FixtureResources resources;
  AddCamera({0, 1.2f, -4}, {0, 0, 0});
  AddLight({30, 20, 0});
  engine::SceneObject* walker = engine::Instantiate(world_, "Model/Test/Walker");
  ASSERT_TRUE(walker);
  const Vec2 chest = PixelOf({0, 0.6f, -0.2f});
  const Vec2 aside = PixelOf({1.0f, 0.6f, -0.2f});
  Image im = Draw();
  const Vec4 c = im.At(static_cast<int>(chest.x), static_cast<int>(chest.y));
  EXPECT_GT(c.b, c.r + 0.2f);  // the blue suit
  const Vec4 a = im.At(static_cast<int>(aside.x), static_cast<int>(aside.y));
  EXPECT_GT(glm::length(Vec3(a) - Vec3(c)), 0.2f);
  // Turning the hips sideways carries the skinned body with them.
  walker->Find("Armature/Hips")->transform().SetLocalPosition(Vec3(1.0f, 1, 0));
  Image moved = Draw();
  const Vec4 m = moved.At(static_cast<int>(aside.x), static_cast<int>(aside.y));
  EXPECT_GT(m.b, m.r + 0.2f);
}

TEST_F(RenderPixels, ParticlesFaceTheCameraAndBlend) {
  AddCamera({0, 0, 0}, {0, -90, 0});  // looking along -X: quads must still face the lens
  std::vector<engine::ParticleQuad> quads(1);
  quads[0].position = Vec3(-5, 0, 0);
  quads[0].size = 2;
  quads[0].color = {1, 1, 0, 1};
  renderer_.SubmitParticles(quads);
  const Vec4 c = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_GT(c.g, 0.9f);
  EXPECT_LT(c.b, 0.3f);
  // Behind the camera: nothing.
  quads[0].position = Vec3(5, 0, 0);
  renderer_.SubmitParticles(quads);
  const Vec4 sky = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(sky.b, 0.8f);
}

TEST_F(RenderPixels, LowerRenderScaleKeepsTheUiSharpAndTheSceneInPlace) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  AddShape("box", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  renderer_.SetRenderScale(0.5f);
  engine::UiLayer layer;
  engine::UiQuad q;
  q.corners[0] = {0, 0};
  q.corners[1] = {1, 0};
  q.corners[2] = {1, kHeight};
  q.corners[3] = {0, kHeight};
  q.color = {0, 1, 0, 1};
  layer.quads.push_back(q);  // a one-pixel line at the left edge
  renderer_.SubmitUiLayer(layer);
  Image im = Draw();
  EXPECT_GT(im.At(0, kHeight / 2).g, 0.9f);
  EXPECT_GT(im.At(1, kHeight / 2).r, 0.3f);  // sky: the line is still one pixel wide
  EXPECT_GT(im.At(kWidth / 2, kHeight / 2).r, 0.5f);
  EXPECT_FLOAT_EQ(renderer_.stats().renderScale, 0.5f);
}

TEST_F(RenderPixels, BlobShadowStepDarkensTheFloorUnderTheBoxWithoutAShadowMap) {
  AddCamera({0, 6, -8}, {35, 0, 0});
  AddLight({90, 0, 0});  // straight down
  AddShape("plane", {0, 0, 0}, {20, 1, 20}, {0.9f, 0.9f, 0.9f, 1})->SetCastShadows(false);
  AddShape("box", {0, 1.5f, 0}, {1, 1, 1}, {1, 0.3f, 0.2f, 1});
  const Vec2 under = PixelOf({0, 0, -0.3f});
  const Vec2 open = PixelOf({3, 0, -0.3f});
  renderer_.SetQualityStep(1);
  const Image blob = Draw();
  EXPECT_EQ(renderer_.stats().shadowDrawCalls, 0);
  EXPECT_LT(blob.Luma(static_cast<int>(under.x), static_cast<int>(under.y)),
            blob.Luma(static_cast<int>(open.x), static_cast<int>(open.y)) - 0.1f);
  // The top step draws the map again.
  renderer_.SetQualityStep(0);
  Draw();
  EXPECT_GT(renderer_.stats().shadowDrawCalls, 0);
}

// A window's splash compiles only the two quad programs it draws with (the sky is a clear);
// the 3D view's programs come with the frame after it.
TEST_F(RenderPixels, SplashFrameShowsTheSkyAndTheInterfaceThenTheSceneFollows) {
  engine::RenderSystem window;
  window.SetSplashFirstFrame(true);
  ASSERT_TRUE(window.Init(kWidth, kHeight));
  EXPECT_EQ(window.stats().programs, 0);
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddShape("box", {0, 0, 1}, {1, 1, 1}, {1, 0, 0, 1});  // right in front of the lens
  engine::UiLayer far = FullScreen(16, {0, 1, 0, 1});
  far.quads[0].corners[2] = {kWidth, 4};  // a strip along the bottom
  far.quads[0].corners[3] = {0, 4};
  window.SubmitUiLayer(far);
  window.Render(world_);
  const Image splash = Capture(window);
  EXPECT_TRUE(window.stats().splash);
  EXPECT_EQ(window.stats().programs, 2);                  // textured and plain quads
  EXPECT_GT(splash.At(kWidth / 2, kHeight - 2).g, 0.9f);  // the layer, laid flat
  const Vec4 sky = splash.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(sky.b, sky.r);  // no box yet: sky
  window.SubmitUiLayer(far);
  window.Render(world_);
  const Image scene = Capture(window);
  EXPECT_FALSE(window.stats().splash);
  EXPECT_GT(window.stats().programs, 2);
  const Vec4 box = scene.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(box.r, box.b + 0.2f);
}

// A window's first picture is one clear in the sky's colour at the middle of the screen, and a
// renderer set for a splash compiles nothing before it needs to (a broken lit shader shows with
// the first 3D frame).
TEST_F(RenderPixels, TheBackgroundIsTheSkyAtMidScreenAndCompilesNothing) {
  engine::RenderSystem splash;
  splash.OverrideLitShaderForTest("#ifdef VERTEX\nvoid main() { this is not glsl; }\n#endif\n");
  splash.SetSplashFirstFrame(true);
  ASSERT_TRUE(splash.Init(kWidth, kHeight));
  EXPECT_FALSE(splash.usingUnlitFallback());
  engine::SceneObject* camera = AddCamera({0, 0, 0}, {0, 0, 0});
  struct Case {
    float pitch;  // degrees, down
    Vec3 sky;
  } cases[] = {{60, {0.8f, 0.9f, 1}},    // the horizon above the screen: its colour
               {-60, {0.3f, 0.6f, 1}}};  // looking up: the top colour
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    camera->transform().SetEulerAngles({c.pitch, 0, 0});
    ASSERT_TRUE(splash.DrawBackground(world_));
    const Image im = Capture(splash);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}}) {
      const Vec4 p = im.At(x, y);
      EXPECT_NEAR(p.r, c.sky.r, 0.01f);
      EXPECT_NEAR(p.g, c.sky.g, 0.01f);
    }
  }
  EXPECT_FALSE(splash.usingUnlitFallback());
  camera->transform().SetEulerAngles({0, 0, 0});
  AddShape("box", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  splash.Render(world_);  // the splash: no 3D view, no lit program
  EXPECT_FALSE(splash.usingUnlitFallback());
  splash.Render(world_);
  EXPECT_TRUE(splash.usingUnlitFallback());
  splash.SetViewport(0, 0);  // minimised: the host has nothing to present
  EXPECT_FALSE(splash.DrawBackground(world_));
}

TEST_F(RenderPixels, AdditiveAndCoveringParticlesShareTheirRunAndEachBlendsItsWay) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  std::vector<engine::ParticleQuad> quads(2);
  quads[0].position = Vec3(-0.6f, 0, 5);
  quads[1].position = Vec3(0.6f, 0, 5);
  for (auto& q : quads) {
    q.size = 1;
    q.color = {0, 0, 1, 1};
  }
  quads[1].additive = true;
  renderer_.SubmitParticles(quads);
  const Image im = Draw();
  const Vec2 covering = PixelOf(quads[0].position), adding = PixelOf(quads[1].position);
  const Vec4 c = im.At(static_cast<int>(covering.x), static_cast<int>(covering.y));
  const Vec4 a = im.At(static_cast<int>(adding.x), static_cast<int>(adding.y));
  EXPECT_LT(c.r, 0.1f);  // blue over the sky
  EXPECT_GT(a.r, 0.5f);  // blue added to the sky keeps its red
  EXPECT_GT(a.b, 0.95f);
}

TEST_F(RenderPixels, DimmingLayerOverAScaledViewLooksAsWhenBlendedAtFullScale) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  AddShape("box", {0, 0, 3}, {4, 4, 1}, {1, 0, 0, 1});  // fills the middle of the view
  auto dimmed = [this](float scale) {
    renderer_.SetRenderScale(scale);
    engine::UiLayer layer = FullScreen(0, {0, 0, 0.5f, 0.5f});
    engine::UiQuad corner = layer.quads[0];
    corner.corners[2] = {4, 4};  // a small opaque quad over the dimming, bottom left
    corner.corners[1] = {4, 0};
    corner.corners[3] = {0, 4};
    corner.color = {0, 1, 0, 1};
    layer.quads.push_back(corner);
    renderer_.SubmitUiLayer(layer);
    return Draw();
  };
  const Image blended = dimmed(1);
  const Image folded = dimmed(0.5f);  // the dimming rides on the copy of the scaled view
  for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{2, 2}}) {
    const Vec4 a = blended.At(x, y), b = folded.At(x, y);
    EXPECT_NEAR(a.r, b.r, 0.02f) << x << "," << y;
    EXPECT_NEAR(a.g, b.g, 0.02f) << x << "," << y;
    EXPECT_NEAR(a.b, b.b, 0.02f) << x << "," << y;
  }
  EXPECT_GT(folded.At(2, kHeight - 2).g, 0.9f);           // the quad after the dimming still draws
  EXPECT_LT(folded.At(kWidth / 2, kHeight / 2).r, 0.6f);  // and the dimming did
}

TEST_F(RenderPixels, FrustumCullingSkipsWhatIsBehindTheCamera) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddShape("box", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  AddShape("box", {0, 0, -5}, {1, 1, 1}, {1, 0, 0, 1});
  AddShape("box", {50, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  Draw();
  EXPECT_EQ(renderer_.stats().renderersDrawn, 1);
  EXPECT_EQ(renderer_.stats().renderersCulled, 2);
}

TEST_F(RenderPixels, ShutdownAndInitAgainDrawsAsBefore) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddLight({0, 0, 0});
  AddShape("box", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  const Vec4 before = Draw().At(kWidth / 2, kHeight / 2);
  renderer_.Shutdown();
  EXPECT_FALSE(renderer_.ready());
  renderer_.Render(world_);  // not ready: nothing happens
  ASSERT_TRUE(renderer_.Init(kWidth, kHeight));
  renderer_.SetRenderScale(0.5f);  // the scaled target is made anew too
  const Vec4 after = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(after.r, before.r, 0.05f);
  EXPECT_NEAR(after.g, before.g, 0.05f);
}

TEST_F(RenderPixels, ScreensizeZeroOrAMinimisedWindowDrawsNothingAndDoesNotFail) {
  AddCamera({0, 0, 0}, {0, 0, 0});
  renderer_.SetViewport(0, 0);
  renderer_.Render(world_);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(renderer_.ReadPixels(rgba, w, h));
  renderer_.SetViewport(1, 1);
  renderer_.Render(world_);
  EXPECT_TRUE(renderer_.ReadPixels(rgba, w, h));
  EXPECT_EQ(rgba.size(), 4u);
}

TEST_F(RenderPixels, ABrokenLitShaderFallsBackToUnlitAfterLoggingItsInfoLog) {
  engine::RenderSystem broken;
  broken.OverrideLitShaderForTest("#ifdef VERTEX\nvoid main() { this is not glsl; }\n#endif\n");
  engine::LogCapture log;
  ASSERT_TRUE(broken.Init(kWidth, kHeight));
  EXPECT_TRUE(broken.usingUnlitFallback());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Shader \"lit\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "drawing unlit"));
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddShape("box", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
  broken.Render(world_);
  const Image im = Capture(broken);
  EXPECT_GT(im.At(kWidth / 2, kHeight / 2).r, 0.95f);  // flat, unlit red
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// Phones draw through OpenGL ES 3.0: the same shaders under its version line.
class RenderPixelsEs : public RenderScene {
 protected:
  RenderPixelsEs() { esOnly_ = true; }
};

TEST_F(RenderPixelsEs, ShadowsBlendingAndLayersDrawAsOnDesktopGl) {
  EXPECT_FALSE(renderer_.usingUnlitFallback());
  EXPECT_FALSE(epoxy_is_desktop_gl());
  AddCamera({0, 6, -8}, {35, 0, 0});
  AddLight({90, 0, 0});
  engine::MeshRenderer* floor = AddShape("plane", {0, 0, 0}, {20, 1, 20}, {0.9f, 0.9f, 0.9f, 1});
  engine::MeshRenderer* box = AddShape("box", {0, 1.5f, 0}, {1, 1, 1}, {1, 0.3f, 0.2f, 1});
  const Vec3 under =
      engine::Camera::Main(world_)->WorldToScreenPoint({0, 0, -0.3f}, Vec2(kWidth, kHeight));
  const int ux = static_cast<int>(under.x), uy = kHeight - static_cast<int>(under.y);
  const float shadowed = Draw().Luma(ux, uy);
  box->SetCastShadows(false);
  EXPECT_LT(shadowed, Draw().Luma(ux, uy) - 0.15f);
  engine::UiLayer tint;
  engine::UiQuad q;
  q.corners[0] = {0, 0};
  q.corners[1] = {kWidth, 0};
  q.corners[2] = {kWidth, kHeight};
  q.corners[3] = {0, kHeight};
  q.color = {0, 0, 1, 0.5f};
  tint.quads.push_back(q);
  renderer_.SubmitUiLayer(tint);
  const Vec4 c = Draw().At(ux, uy);
  EXPECT_GT(c.b, 0.5f);
  EXPECT_GT(c.r, 0.2f);
  // The lowest step: a blob shadow through the dot program, the view stretched by the copy.
  box->SetCastShadows(true);
  floor->SetCastShadows(false);  // a ground: it takes blobs
  renderer_.SetQualityStep(engine::RenderScaleGovernor::kLowest);
  const Vec3 open =
      engine::Camera::Main(world_)->WorldToScreenPoint({3, 0, -0.3f}, Vec2(kWidth, kHeight));
  const Image low = Draw();
  EXPECT_LT(low.Luma(ux, uy),
            low.Luma(static_cast<int>(open.x), kHeight - static_cast<int>(open.y)) - 0.1f);
}

}  // namespace
}  // namespace test
