#pragma once
// A race on a shipped course or on the test course ("Prefab/Test/RaceCourse" in tests/fixtures)
// with the game's own racers: the player and NPC controllers build them from the shipped racer
// template and bind them to their models, the goal order and the course model; the course and
// effect controllers build the course (its view writes the markers into the racer models) and the
// effects; the countdown model sets the race up and releases it, and every frame runs the game's
// own race frame (UpdateRaceFrame) and countdown. Real physics and navigation; a fixed 1/30 s
// frame.
//
// The course runs along -X from x = 6 to x = -110 between two walls (z = -6 to 6): a course plate
// at x -10..-20, an accelerator board at x -24..-28, a block at (-36, 3), a pit in the left of
// the lane at x -44..-50 (z 2..6), a fall volume under everything, six coins in the player's
// lane (z = -2), the goal line at x = -100 and the goal marker at x = -104.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/pointer_input.h"

namespace engine {
class Collider;
class SceneObject;
class SphereCollider;
class World;
struct Template;
}  // namespace engine

class CharacterView;
class EffectController;
class IngameCharacterModel;
class IngameNPCModelEntity;
class StageController;
class NavMeshDirComponent;
class NPCController;
class PlayerComponent;
class PlayerController;

namespace race_harness {

// The ids of the shipped stage table's rows, in table order (every course the game can race).
std::vector<int> ShippedStageIds();

struct RaceOptions {
  uint32_t seed = 1;
  int npcCount = 2;
  // A stage of the shipped stage table, or 0 for the test course.
  int stageId = 0;
};

// One racer's scene objects, as its view holds them.
struct RacerRig {
  IngameCharacterModel* model = nullptr;
  CharacterView* view = nullptr;
  engine::SceneObject* root = nullptr;
  PlayerComponent* body = nullptr;
  NavMeshDirComponent* nav = nullptr;
  engine::Collider* collider = nullptr;
  engine::SphereCollider* sphere = nullptr;
  // Every trigger volume this racer entered, by name, in order.
  std::vector<std::string> triggers;
};

// A finger on the touch panel that holds for `holdFrames` with a drag (up the screen unless
// `drag` says another way: a unit screen direction, x right and y up), lifts, waits
// `restFrames`, and again. The drag moves slowly enough not to count as a flick.
class ScriptedFinger {
 public:
  ScriptedFinger(int holdFrames = 36, int restFrames = 60, engine::Vec2 drag = {0, 1})
      : hold_(holdFrames), rest_(restFrames), drag_(drag) {}
  // The events of the next frame.
  std::vector<engine::PointerEvent> NextFrame();

 private:
  int hold_;
  int rest_;
  engine::Vec2 drag_;
  int frame_ = 0;
};

class RaceHarness {
 public:
  static constexpr int kCountdownFrames = 90;  // "3", "2", "1": the race starts 3 s in

  explicit RaceHarness(const RaceOptions& options = {});
  ~RaceHarness();
  RaceHarness(const RaceHarness&) = delete;
  RaceHarness& operator=(const RaceHarness&) = delete;

  // The state Start and the countdown's own set-up (every race model's Startup); the countdown
  // releases the race kCountdownFrames later.
  void SetupRace();
  // One frame; a finger, when given, adds its events.
  void Frame(ScriptedFinger* finger = nullptr);
  // Frames until the player is in the goal order (the state Goal) or `maxFrames` have run.
  // Returns the frames run.
  int RunUntilGoal(int maxFrames, ScriptedFinger* finger = nullptr);
  // Whether the race has been released (the countdown showed its start image).
  bool started() const;

  engine::World& world() { return *world_; }
  engine::SceneObject* course() const;
  StageController& stageController() { return *stageController_; }
  EffectController& effectController() { return *effectController_; }
  IngameCharacterModel& player();
  IngameNPCModelEntity& npc(int index);
  // The player first, then the race's NPCs in index order.
  std::deque<RacerRig>& racers() { return racers_; }
  RacerRig& rig(const IngameCharacterModel& model);
  PlayerController& playerController() { return *playerController_; }
  NPCController& npcController() { return *npcController_; }
  // The frame (counted from SetupRace) at which each racer entered the goal order, in order.
  struct Finish {
    std::string racer;
    int place = -1;
    int frame = 0;
  };
  const std::vector<Finish>& finishes() const { return finishes_; }
  int frame() const { return frame_; }

 private:
  class Driver;
  void BuildCourse();
  // The racers of a race, as the phase switch builds them on entering Start.
  void CreateRacers();
  RacerRig& AddRig(IngameCharacterModel& model, CharacterView& view);
  void Step();
  void RecordFinishes();

  RaceOptions options_;
  std::string previousRoot_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<StageController> stageController_;
  std::unique_ptr<EffectController> effectController_;
  std::unique_ptr<PlayerController> playerController_;
  std::unique_ptr<NPCController> npcController_;
  std::deque<RacerRig> racers_;  // stable: the bindings hold references
  std::vector<Finish> finishes_;
  int frame_ = 0;
};

}  // namespace race_harness
