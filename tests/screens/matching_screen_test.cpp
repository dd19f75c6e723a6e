// The matching screen with four rivals, as the main camera shows it: every racer's head and
// name plate inside the screen, no two plates over each other, no plate over a head, and no head
// behind the MATCHING / READY banner. Projected from the real views' objects (the same lens the
// renderer draws with), for a few shuffles of the pedestal, on a phone held upright and sideways.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "registry/ingame_model.h"
#include "support/screen_harness.h"
#include "support/screen_projection.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

using screen_projection::Box;
using screen_projection::Lens;

void Collect(engine::SceneObject& o, const std::string& name,
             std::vector<engine::SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.name() == name) out.push_back(&o);
  for (const auto& c : o.children()) Collect(*c, name, out);
}

std::vector<engine::SceneObject*> Shown(engine::World& world, const std::string& name) {
  std::vector<engine::SceneObject*> out;
  for (const auto& root : engine::RootsOf(world))
    if (root) Collect(*root, name, out);
  return out;
}

// A plate's world canvas corners (its rect is 270 x 56 units about its centre).
Box PlateBox(const Lens& lens, engine::SceneObject& plate) {
  engine::SceneObject* canvas = plate.children().front().get();
  return lens.AroundRect(canvas->transform().localToWorldMatrix(), 270, 56);
}

// A head: from the neck up 0.6 m, 0.6 m across, facing the camera.
Box HeadBox(const Lens& lens, engine::SceneObject& neck, const engine::Transform& camera) {
  const engine::Vec3 n = neck.transform().position();
  const engine::Vec3 r = camera.right() * 0.3f;
  return lens.Around(
      {n - r, n + r, n - r + engine::Vec3(0, 0.6f, 0), n + r + engine::Vec3(0, 0.6f, 0)});
}

TEST(MatchingScreen, FourRivalsHeadsAndNamePlatesStayOnScreenAndApart) {
  struct Case {
    uint32_t seed;
    int width, height;
  };
  for (const Case c : {Case{1, 640, 1136}, Case{2, 640, 1136}, Case{3, 640, 1136},
                       Case{4, 1136, 640}, Case{5, 1136, 640}}) {
    const uint32_t seed = c.seed;
    const std::filesystem::path dir = screen_harness::TestDataDir();
    screen_harness::WriteSave(dir, {{"npc_num", 4}, {"playNum", 3}, {"player_name", "Mika"}});
    {
      Game game(dir, seed);
      const char* start = "Title_UIPrefab/Canvas/Title/Button_Start";
      ASSERT_TRUE(game.RunUntil([&] { return game.Visible(start); }, 60));
      engine::Platform::Get().device.screenWidth = c.width;  // as a turned phone reports it
      engine::Platform::Get().device.screenHeight = c.height;
      game.Tap(start);
      ASSERT_EQ(Game::State(), State::Loading);
      // The READY banner is up once every rival is shown.
      ASSERT_TRUE(game.RunUntil(
          [&] { return game.Visible("Loading_UIPrefab/Canvas/Loading/Text_OK"); }, 200));
      game.Frames(2);
      const auto& device = engine::Platform::Get().device;
      const float w = static_cast<float>(device.screenWidth);
      const float h = static_cast<float>(device.screenHeight);
      const engine::Camera* camera = engine::Camera::Main(game.world());
      ASSERT_NE(camera, nullptr);
      const Lens lens{camera->ProjectionMatrix(w / h) * camera->ViewMatrix(), w, h};
      const auto plates = Shown(game.world(), "CharacterName_UIPrefab");
      const auto necks = Shown(game.world(), "MaskNode_Neck");
      ASSERT_EQ(plates.size(), 5u) << "the player and four rivals, seed " << seed;
      ASSERT_EQ(necks.size(), 5u) << "seed " << seed;
      const engine::SceneObject* banner =
          engine::Find(game.world(), "Loading_UIPrefab/Canvas/Loading/Text_OK");
      const engine::Rect b = banner->GetComponent<engine::RectTransform>()->ScreenRect();
      const Box bannerBox{b.x, b.y, b.x + b.width, b.y + b.height};
      std::vector<Box> plateBoxes, headBoxes;
      for (auto* p : plates) plateBoxes.push_back(PlateBox(lens, *p));
      for (auto* n : necks)
        headBoxes.push_back(HeadBox(lens, *n, camera->gameObject().transform()));
      for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(plateBoxes[i].Inside(w, h)) << "plate " << i << " seed " << seed;
        EXPECT_TRUE(headBoxes[i].Inside(w, h)) << "head " << i << " seed " << seed;
        EXPECT_FALSE(headBoxes[i].Overlaps(bannerBox)) << "head " << i << " seed " << seed;
        for (size_t j = 0; j < 5; ++j) {
          if (j > i) {
            EXPECT_FALSE(plateBoxes[i].Overlaps(plateBoxes[j]))
                << "plates " << i << " and " << j << " seed " << seed;
          }
          EXPECT_FALSE(plateBoxes[i].Overlaps(headBoxes[j]))
              << "plate " << i << " over head " << j << " seed " << seed;
        }
      }
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
