// The goal screen as the main camera shows it, on a phone held upright and sideways: the player's
// name plate stays on screen and clear of the place above it and of the GOAL! banner. Projected
// from the real views' objects with the renderer's lens, after the goal camera has moved in and
// the place has come up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "race/ingame_goal_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "support/screen_harness.h"
#include "support/screen_projection.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

using screen_projection::Box;

engine::SceneObject* FindShown(engine::SceneObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& c : o.children())
    if (engine::SceneObject* found = FindShown(*c, name)) return found;
  return nullptr;
}

engine::SceneObject* FindShown(engine::World& world, const std::string& name) {
  for (const auto& root : engine::RootsOf(world))
    if (engine::SceneObject* found = root ? FindShown(*root, name) : nullptr) return found;
  return nullptr;
}

TEST(GoalScreen, TheNamePlateStaysClearOfThePlaceAndTheBanner) {
  for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::filesystem::path dir = screen_harness::TestDataDir();
    screen_harness::WriteSave(dir, {{"npc_num", 2}, {"player_name", "Mika"}});
    {
      Game game(dir);
      const char* start = "Title_UIPrefab/Canvas/Title/Button_Start";
      ASSERT_TRUE(game.RunUntil([&] { return game.Visible(start); }, 60));
      engine::Platform::Get().device.screenWidth = width;
      engine::Platform::Get().device.screenHeight = height;
      game.Tap(start);
      ASSERT_TRUE(game.RunUntilState(State::Playing, 30 * 10));
      game.Frames(30);
      engine::SceneObject* line = engine::CreateObject(game.world(), "GoalCollider");
      ModelManager::IngameGoalModel().CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
      ASSERT_EQ(Game::State(), State::Goal);
      game.Frames(45);  // the place comes up a second after the line, the camera has moved in

      const engine::Camera* camera = engine::Camera::Main(game.world());
      ASSERT_NE(camera, nullptr);
      const float w = static_cast<float>(width), h = static_cast<float>(height);
      const screen_projection::Lens lens{camera->ProjectionMatrix(w / h) * camera->ViewMatrix(), w,
                                         h};
      engine::SceneObject* plate = FindShown(game.world(), "CharacterName_UIPrefab");
      engine::SceneObject* place = FindShown(game.world(), "GoalDisp_UIPrefab");
      engine::SceneObject* banner =
          engine::Find(game.world(), "GoalCanvasPrefab/Canvas/Image_Goal");
      ASSERT_TRUE(plate && place && banner);
      // The plate's canvas is 270 x 56 units; the place's letters (76 units) stand in the middle
      // 60 of its 240 x 80 canvas.
      const Box plateBox =
          lens.AroundRect(plate->children().front()->transform().localToWorldMatrix(), 270, 56);
      const Box placeBox =
          lens.AroundRect(place->children().front()->transform().localToWorldMatrix(), 240, 60);
      const engine::Rect r = banner->GetComponent<engine::RectTransform>()->ScreenRect();
      const Box bannerBox{r.x, r.y, r.x + r.width, r.y + r.height};
      EXPECT_TRUE(plateBox.Inside(w, h)) << plateBox;
      EXPECT_FALSE(plateBox.Overlaps(placeBox)) << plateBox << " " << placeBox;
      EXPECT_FALSE(plateBox.Overlaps(bannerBox)) << plateBox << " " << bannerBox;
      EXPECT_FALSE(placeBox.Overlaps(bannerBox)) << placeBox << " " << bannerBox;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
