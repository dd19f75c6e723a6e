#pragma once
// Shared pieces of the racer tests: a fresh registry and frame clock, a journal of everything a
// racer tells its view, and a computer-style racer whose inputs a test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "race/ingame_character_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "util/game_context.h"

namespace racer_test {

constexpr float kFrame = 1.0f / 30.0f;

// Each case starts from a fresh registry, a 1/30 s frame and a fixed seed.
class RacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelManager::reset();
    GameContext::clock().Reset();
    GameContext::clock().BeginFrame(kFrame);
    GameContext::random().InitState(7);
  }
  void TearDown() override {
    ModelManager::reset();
    GameContext::clock().Reset();
  }
  static void SetState(IngameModel::State state) {
    ModelManager::IngameModel().SetIngameState(state);
  }
  // Runs `frames` frame steps of the racer.
  static void Frames(IngameCharacterModel& racer, int frames) {
    for (int i = 0; i < frames; ++i) {
      GameContext::clock().BeginFrame(kFrame);
      racer.Update();
    }
  }
};

// Records what the racer sends its view, one line per callback.
struct Journal {
  std::vector<std::string> lines;
  std::vector<float> chargePower;
  std::vector<int> layers;
  std::vector<engine::Quat> childRotations;

  explicit Journal(IngameCharacterModel& m) {
    m.DelegateChangeAnimation = [this](const std::string& now, const std::string& before) {
      lines.push_back("anim " + now + "<" + before);
    };
    m.DelegateSetAnimeType = [this](const std::string& p, int v) {
      lines.push_back(p + "=" + std::to_string(v));
    };
    m.DelegateStartup = [this] { lines.push_back("startup"); };
    m.DelegateSetActiveArrow = [this](bool on) { lines.push_back(on ? "arrow on" : "arrow off"); };
    m.DelegateSetActive = [this](bool on) { lines.push_back(on ? "active on" : "active off"); };
    m.DelegateSetIsKinematic = [this](bool on) { lines.push_back(on ? "kinematic" : "dynamic"); };
    m.DelegateSetActiveCollide = [this](bool on) {
      lines.push_back(on ? "collide on" : "collide off");
    };
    m.DelegateFixedMove = [this](const engine::Vec3& p) {
      lines.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                      std::to_string(p.z));
    };
    m.DelegateFixedRot = [this](float yaw) { lines.push_back("rot " + std::to_string(yaw)); };
    m.DelegateExecGoalAnimation = [this](int i) { lines.push_back("goal " + std::to_string(i)); };
    m.DelegateSetActiveName = [this](bool on) { lines.push_back(on ? "name on" : "name off"); };
    m.DelegateSetWaitType = [this](int t) { lines.push_back("wait type " + std::to_string(t)); };
    m.DelegateResetNavPath = [this] { lines.push_back("reset path"); };
    m.DelegateChargePower = [this](float p) { chargePower.push_back(p); };
    m.DelegateSetLayer = [this](int l) { layers.push_back(l); };
    m.DelegateChildRotation = [this](const engine::Quat& q) { childRotations.push_back(q); };
  }
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void Clear() {
    lines.clear();
    chargePower.clear();
    layers.clear();
    childRotations.clear();
  }
};

// A racer driven like a computer racer: the test sets whether it charges and where it steers.
class ScriptedRacer : public IngameCharacterModel {
 public:
  bool charging = false;
  engine::Vec3 move{0, 0, 0};
  std::string type = "NPC0";
  std::string GetCharacterType() const override { return type; }

 protected:
  // Like the player's finger: no charging while the input lock runs.
  bool IsPowerCharaging() override { return charging && SlidingInputWaitTime <= 0; }
  engine::Vec3 GetMovePower() override { return move; }
};

inline bool Near(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
  return glm::length(a - b) < eps;
}

}  // namespace racer_test
