// The race as the game's camera shows it, on the headless game (the camera's pose and lens are
// the same with or without drawing): on a phone held upright (720 x 1280, 1080 x 1920) and on a
// landscape screen (1280 x 720), a rival 10 to 30 m ahead is inside the frame, and a coin the
// player picks up is out of the runner's way from the frame after the pick-up on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "engine/render/camera.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "support/screen_harness.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using screen_harness::Game;
using State = IngameModel::State;

constexpr const char* kStart = "Title_UIPrefab/Canvas/Title/Button_Start";
const Vec2 kScreens[] = {{720, 1280}, {1080, 1920}, {1280, 720}};

struct Box {
  Vec2 min{1e9f}, max{-1e9f};
  float depth = 1e9f;  // nearest distance along the view
  void Add(const Vec3& s) {
    min = glm::min(min, Vec2(s));
    max = glm::max(max, Vec2(s));
    depth = std::min(depth, s.z);
  }
  float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
};

float Overlap(const Box& a, const Box& b) {
  Box i;
  i.min = glm::max(a.min, b.min);
  i.max = glm::min(a.max, b.max);
  return i.Area();
}

// The runner standing or sliding: 0.8 m wide, 1.8 m tall round its feet.
Box RunnerBox(const engine::Camera& camera, const Vec3& feet, const Vec2& screen) {
  Box box;
  for (float x : {-0.4f, 0.4f})
    for (float y : {0.0f, 1.8f})
      for (float z : {-0.4f, 0.4f})
        box.Add(camera.WorldToScreenPoint(feet + Vec3(x, y, z), screen));
  return box;
}

Box CoinBox(const engine::Camera& camera, const engine::SceneObject& model, const Vec2& screen) {
  const Vec3 centre = model.transform().position();
  const float r = 0.42f * model.transform().lossyScale().x;
  Box box;
  for (float x : {-r, r})
    for (float y : {-r, r})
      for (float z : {-r, r}) box.Add(camera.WorldToScreenPoint(centre + Vec3(x, y, z), screen));
  return box;
}

void FindCoins(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
  if (object.name().rfind("CoinPrefab", 0) == 0) {
    out.push_back(&object);
    return;
  }
  for (const auto& child : object.children())
    if (child) FindCoins(*child, out);
}

// How far across from the runner a rival ahead is still expected in frame.
constexpr float kFramedAcross = 5.0f;

// The controls hint as a finger: press, drag up, hold to a full charge, let go, press again.
void HintFinger(engine::PointerInput& input, int frame) {
  const Vec2 low(320, 300), high(320, 520);
  const int f = frame % 35;
  if (f == 0) input.Queue({engine::PointerPhase::Down, low});
  if (f > 0 && f <= 8) input.Queue({engine::PointerPhase::Move, glm::mix(low, high, f / 8.0f)});
  if (f == 34) input.Queue({engine::PointerPhase::Up, high});
}

class RaceView : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(RaceView, RivalsAheadAreInFrameAndPickedUpCoinsLeaveTheRunnerClear) {
  screen_harness::WriteSave(dir, nlohmann::ordered_json{{"npc_num", 4}});
  Game game(dir, 5);
  ASSERT_TRUE(game.RunUntil([&] { return game.Visible(kStart); }, 120));
  game.Tap(kStart);
  ASSERT_TRUE(game.RunUntilState(State::Playing, 800));
  std::vector<engine::SceneObject*> coins;
  for (const auto& root : engine::RootsOf(game.world()))
    if (root) FindCoins(*root, coins);
  ASSERT_GT(coins.size(), 20u);
  std::vector<int64_t> pickedAt(coins.size(), -1);
  const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  engine::SceneObject* runner = engine::Find(game.world(), "Player");
  ASSERT_NE(runner, nullptr);
  int rivalsChecked = 0, coinFramesChecked = 0;
  float worstCover = 0;
  int frame = 0;
  // The player stands for six seconds, so the rivals run ahead, then follows the hint.
  while (Game::State() == State::Playing && frame < 60 * 30) {
    if (frame >= 180) HintFinger(engine::PointerInput::Of(game.world()), frame - 180);
    game.Frame();
    ++frame;
    const engine::Camera* camera = engine::Camera::Main(game.world());
    ASSERT_NE(camera, nullptr);
    // A runner falling off the course, or dropped back onto it, takes the camera with it.
    const bool playerOnCourse = !player.onFall && !player.DroppingBack();
    for (int i = 0; playerOnCourse && i < IngameNPCModel::GetRaceNPCNum(); ++i) {
      const IngameCharacterModel& rival = ModelManager::IngameNPCModel().GetNPCModel(i);
      const float ahead = player.CurrentPos.x - rival.CurrentPos.x;  // the course runs along -X
      // A portrait frame shows some 5 m either side of the runner 10 m ahead: a rival against
      // the far wall while the runner keeps to the other half of the lane runs beside it.
      const float across = std::abs(player.CurrentPos.z - rival.CurrentPos.z);
      if (ahead < 10 || ahead > 30 || across > kFramedAcross || rival.goalIndex >= 0) continue;
      // A rival falling through a hole ahead, or dropped back from above, leaves the frame.
      if (rival.onFall || rival.DroppingBack()) continue;
      for (const Vec2& screen : kScreens) {
        const Vec3 s = camera->WorldToScreenPoint(rival.CurrentPos, screen);
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y)
            << "rival " << i << " " << ahead << " m ahead, off a " << screen.x << "x" << screen.y
            << " screen at frame " << frame;
        ++rivalsChecked;
      }
    }
    for (size_t c = 0; c < coins.size(); ++c) {
      engine::SceneObject* coin = coins[c];
      const engine::Animator* anim = coin->GetComponentInChildren<engine::Animator>();
      if (!anim || !coin->activeInHierarchy() || !anim->IsInState("GetCoin") ||
          anim->GetCurrentStateNormalizedTime() >= 1) {
        continue;
      }
      if (pickedAt[c] < 0) pickedAt[c] = frame;
      const engine::SceneObject* model = coin->Find("Model");
      if (frame == pickedAt[c] || !model || !model->activeInHierarchy()) continue;
      for (const Vec2& screen : kScreens) {
        const Box body = RunnerBox(*camera, runner->transform().position(), screen);
        const Box disc = CoinBox(*camera, *model, screen);
        // Behind the runner it is hidden, not covering; behind the near plane it is not drawn.
        if (disc.depth > body.depth + 0.8f || disc.depth < camera->nearClip) continue;
        const float cover = Overlap(body, disc) / std::max(body.Area(), 1.0f);
        worstCover = std::max(worstCover, cover);
        EXPECT_LT(cover, 0.05f) << "coin " << coin->name() << " covers the runner on a " << screen.x
                                << "x" << screen.y << " screen, " << frame - pickedAt[c]
                                << " frames after its pick-up";
        ++coinFramesChecked;
      }
    }
  }
  EXPECT_GT(rivalsChecked, 30) << "rivals were 10-30 m ahead for a while";
  EXPECT_GT(coinFramesChecked, 30) << "coins were picked up";
  std::printf("rival checks %d, coin frames %d, worst cover of the runner's box %.3f\n",
              rivalsChecked, coinFramesChecked, worstCover);
}

}  // namespace
