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
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "race/ingame_goal_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "support/screen_harness.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

struct Box {  // screen pixels, origin bottom-left
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

engine::SceneObject* FindShown(engine::SceneObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& c : o.children())
    if (engine::SceneObject* found = FindShown(*c, name)) return found;
  return nullptr;
}

engine::SceneObject* FindShown(engine::World& world, const std::string& name) {
  for (const auto& root : world.roots())
    if (engine::SceneObject* found = root ? FindShown(*root, name) : nullptr) return found;
  return nullptr;
}

// The screen box of a world canvas's rectangle of `w` x `h` units about its centre.
Box CanvasBox(const engine::Mat4& viewProj, float width, float height,
              const engine::SceneObject& canvas, float w, float h) {
  const engine::Mat4 m = viewProj * canvas.transform().localToWorldMatrix();
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (float x : {-w / 2, w / 2}) {
    for (float y : {-h / 2, h / 2}) {
      const engine::Vec4 c = m * engine::Vec4(x, y, 0, 1);
      const float sx = (c.x / c.w + 1) * 0.5f * width, sy = (c.y / c.w + 1) * 0.5f * height;
      b = {std::min(b.x0, sx), std::min(b.y0, sy), std::max(b.x1, sx), std::max(b.y1, sy)};
    }
  }
  return b;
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
      engine::SceneObject* line = game.world().CreateObject("GoalCollider");
      ModelManager::IngameGoalModel().CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
      ASSERT_EQ(Game::State(), State::Goal);
      game.Frames(45);  // the place comes up a second after the line, the camera has moved in

      const engine::Camera* camera = engine::Camera::Main(game.world());
      ASSERT_NE(camera, nullptr);
      const float w = static_cast<float>(width), h = static_cast<float>(height);
      const engine::Mat4 viewProj = camera->ProjectionMatrix(w / h) * camera->ViewMatrix();
      engine::SceneObject* plate = FindShown(game.world(), "CharacterName_UIPrefab");
      engine::SceneObject* place = FindShown(game.world(), "GoalDisp_UIPrefab");
      engine::SceneObject* banner = game.world().Find("GoalCanvasPrefab/Canvas/Image_Goal");
      ASSERT_TRUE(plate && place && banner);
      // The plate's canvas is 270 x 56 units; the place's letters (76 units) stand in the middle
      // 60 of its 240 x 80 canvas.
      const Box plateBox = CanvasBox(viewProj, w, h, *plate->children().front(), 270, 56);
      const Box placeBox = CanvasBox(viewProj, w, h, *place->children().front(), 240, 60);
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
