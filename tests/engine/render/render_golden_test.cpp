// Composed scenes compared with golden images, with a tolerance: llvmpipe renders the same here
// run after run, other drivers differ in the last bits of filtering and edges.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "engine/render/render_scene.h"
#include "support/build_paths.h"
#include "support/render_scenes.h"
#include "test_support.h"

namespace test {
namespace {

// The goldens are stored at exactly this size: a change here fails the size checks until they are
// written again.
constexpr int kGoldenWidth = 180;
constexpr int kGoldenHeight = 320;

class RenderGolden : public ::testing::Test {
 protected:
  // Without a usable context the test body is skipped; Init needs the context made first.
  void SetUp() override {
    context_ = std::make_unique<GlTestContext>(kGoldenWidth, kGoldenHeight);
    if (!context_->ok()) GTEST_SKIP() << context_->why();
    ASSERT_TRUE(renderer_.Init(kGoldenWidth, kGoldenHeight));
    // The scale then stays at what a test sets, so one picture fits one golden.
    renderer_.SetAutoRenderScale(false);
  }

  // Submitted layers last one frame, so they are handed over before each Render.
  Image Draw(ComposedScene& scene) {
    for (const auto& layer : scene.layers) renderer_.SubmitUiLayer(layer);
    renderer_.SubmitParticles(scene.particles);
    renderer_.Render(world_);
    return Capture(renderer_);
  }

  // Pixels whose channels differ by more than `fuzz` (0..1) count as different; at most
  // `fraction` of them may. SLIDERUN_UPDATE_GOLDEN=1 writes the goldens instead.
  void ExpectMatchesGolden(const Image& image, const std::string& name, float fuzz = 0.08f,
                           float fraction = 0.01f) {
    const std::string path = std::string(SLIDERUN_FIXTURES_DIR) + "/Golden/" + name + ".png";
    // Written before the comparison, so a picture that fails it can still be looked at.
    if (const char* dir = std::getenv("SLIDERUN_RENDER_DUMP"))
      image.WritePng(std::string(dir) + "/" + name + ".png");
    // Only whether the variable is set counts: even "0" writes the goldens.
    if (std::getenv("SLIDERUN_UPDATE_GOLDEN")) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ASSERT_TRUE(image.WritePng(path));
      return;
    }
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, matching the i * 4 indexing below.
    stbi_uc* golden = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(golden) << "no golden image " << path;
    ASSERT_EQ(w, image.width);
    ASSERT_EQ(h, image.height);
    int differing = 0;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      for (int c = 0; c < 3; ++c) {
        // With fuzz 0.08 the limit is 20.4: a difference of 20 passes, 21 counts. Alpha is not
        // compared, and the break counts a pixel once.
        if (std::abs(golden[i * 4 + c] - image.rgba[i * 4 + c]) > fuzz * 255) {
          ++differing;
          break;
        }
      }
    }
    stbi_image_free(golden);
    // By default 1% of 180 x 320 = 57600 pixels, so 576 may differ.
    EXPECT_LE(differing, static_cast<int>(fraction * w * h)) << name;
  }

  FixtureResources resources_;
  // Declared before renderer_, so it is destroyed after it.
  std::unique_ptr<GlTestContext> context_;
  engine::RenderSystem renderer_;
  engine::World world_;
};

TEST_F(RenderGolden, RaceStretch) {
  ComposedScene scene = BuildRaceScene(world_, {120, 5, 80, 30}, kGoldenWidth, kGoldenHeight);
  AnimateRaceScene(scene, 10);
  ExpectMatchesGolden(Draw(scene), "race_stretch");
}

TEST_F(RenderGolden, TitleWithPodiumBetweenCanvases) {
  ComposedScene scene = BuildTitleScene(world_, kGoldenWidth, kGoldenHeight);
  ExpectMatchesGolden(Draw(scene), "title_podium");
}

TEST_F(RenderGolden, RaceStretchAtHalfRenderScale) {
  // Each test gets a new fixture, so this scale does not reach the others.
  renderer_.SetRenderScale(0.5f);
  ComposedScene scene = BuildRaceScene(world_, {120, 5, 80, 30}, kGoldenWidth, kGoldenHeight);
  ExpectMatchesGolden(Draw(scene), "race_stretch_half_scale");
}

}  // namespace
}  // namespace test
