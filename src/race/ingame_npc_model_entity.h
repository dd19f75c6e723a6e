#pragma once
// One computer racer. It moves and meets the course like the player, but it charges on a timer,
// steers along the navigation path towards a target its behaviour type picks, and its tuning
// follows how far it is ahead of or behind the player, with a jump to the player's side when it
// falls too far behind.
#include <string>

#include "race/ingame_character_model.h"

class IngameNPCModelEntity : public IngameCharacterModel {
 public:
  static constexpr float NPC_SPEED_SCALE_MIN = 0.8f;  // base tuning with two or more rivals
  static constexpr float NPC_SPEED_SCALE_MAX = 0.9f;  // base tuning with fewer than two
  static constexpr float NPC_BLOWUP_POWER_SCALE_MIN = 0.9f;
  static constexpr float NPC_BLOWUP_POWER_SCALE_MAX = 1.1f;
  static constexpr float MOVE_MAX_TIME = 3.0f;      // seconds between re-targeting
  static constexpr float RANDOM_ANGLE_MAX = 45.0f;  // degrees a wanderer strays from the path

  // Behaviour types, drawn per race from the parameter table's weights.
  static constexpr int MOVE_TYPE_WANDERER = 0;       // goal, along a randomly bent path
  static constexpr int MOVE_TYPE_PLAYER_CHASER = 1;  // the player's position
  static constexpr int MOVE_TYPE_RANDOM_CHASER = 2;  // a random other racer's position
  static constexpr int MOVE_TYPE_LEADER = 3;         // goal while well ahead, else the player

  // ---- Overrides ----
  void Startup() override;
  void Update() override;
  std::string GetCharacterType() const override { return Name; }
  void SetNavMeshDir(const Vec3& dir) override { navMeshDir = dir; }
  // Charges whenever its charge is not full and no input lock runs.
  bool IsPowerCharaging() override;
  bool WantsToMove() override { return RUN_POWER > 0.5f * NPC_DEFAULT_RUN_POWER; }
  Vec3 GetMovePower() override { return moveDir; }

  // At the end of the countdown: straight for the goal for 5 more seconds.
  void StartTimerFixedGoalMove();
  int GetNPCMoveType() const { return NPCMoveType; }
  // Developer tools: a new type, re-targeting at the next frame.
  void SetNPCMoveType(int type);

  // ---- State ----
  // Shown by developer tools; not used in play.
  float NPC_RUN_POWER = 12, NPC_RUNSPEED_MAX = 4, NPC_SLIDING_POWER = 307.2f,
        NPC_SLIDING_SPEED_MAX = 14.04f;
  Vec3 navMeshDir{0, 0, 0};  // last path direction from the navigation component (unit, flat)
  Vec3 moveDir{0, 0, 0};     // steering input
  float moveLastTime = 0;    // countdown to the next re-targeting
  float currentTime = 0;     // seconds since finishing
  float nextTime = 0;        // seconds a finished racer keeps moving
  int NPCMoveType = MOVE_TYPE_WANDERER;
  IngameCharacterModel* targetModel = nullptr;  // the random chaser's pick; not read
  bool isTargetGoal = false;                    // the leader type is heading for the goal
  bool isFixedTargetGoal = false;               // straight for the goal whatever the type
  // This race's tuning before the gap to the player scales it.
  float NPC_DEFAULT_RUN_POWER = 12, NPC_DEFAULT_RUNSPEED_MAX = 4,
        NPC_DEFAULT_SLIDING_POWER = 307.2f, NPC_DEFAULT_SLIDING_SPEED_MAX = 14.04f;
  std::string Name = "NPC";

 private:
  void SetupRandomMoveType();
  void SetupBaseTuning();
  // Scales the tuning by the gap to the player; jumps next to the player when far behind.
  void UpdateRubberBand();
  void CatchUpJump();
  void UpdateTarget();
  // Whether a finished racer has stopped for good (it keeps moving for a second first).
  bool UpdateFinished(float deltaTime);
  // The player followed by every other racer of this race.
  IngameCharacterModel* DrawOtherRacer();
};
