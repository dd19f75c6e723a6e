#pragma once
// One racer: its tuning, movement state (charging, sliding, slipping, airborne, falling), the
// force / impulse / orientation requests the physics step applies to its body, the animation
// trigger it shows, its look, name, coins and place at the goal, and the callbacks through which
// its view and physics binding present it. The player's runner is this class; computer racers
// and podium characters derive from it and key their differences on GetCharacterType.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "race/racer_body.h"
#include "util/timer_delegate_manager.h"

namespace engine {
class Rigidbody;
class Collider;
class SceneObject;
struct Collision;
}  // namespace engine

class RacerBinding;
class RacerRaycaster;

class IngameCharacterModel {
 public:
  using Vec3 = engine::Vec3;
  using Quat = engine::Quat;
  using ColorRGBA = engine::ColorRGBA;

  static constexpr int DEFAULT_HEAD_ID = 1;
  static constexpr int DEFAULT_BODY_ID = 1;
  static constexpr int DEFAULT_SLIDING_ID = 1;
  static constexpr int DEFAULT_FLAG_ID = 1;
  static constexpr float DEFAULT_BLOW_UP_POWER = 600;
  static constexpr float DEFAULT_RUN_POWER = 15;
  static constexpr float DEFAULT_RUNSPEED_MAX = 5;
  static constexpr float DEFAULT_SLIDING_POWER = 384;
  static constexpr float DEFAULT_SLIDING_SPEED_MAX = 17.55f;
  static constexpr float SLIP_TIME_MAX = 1.0f;         // seconds; every slip restarts it
  static constexpr float SLIP_ROT_ANGLE = 467.99997f;  // degrees: spin of a grounded slip
  static constexpr float SLIP_ROT_SKY_ANGLE = 720;     // degrees: tumble of an airborne slip
  static constexpr float RUN_ANIME_SPEED_MIN = 1;
  static constexpr float RUN_ANIME_SPEED_MAX = 2;
  static constexpr float RUN_ANIME_SPEED_START_TIME = 0.5f;  // charge seconds where power leaves 0
  static constexpr float RUN_ANIME_SPEED_LAST_TIME = 1.0f;   // charge seconds where power is 1
  static constexpr float MaxTimePrevFloorPos = 1.0f;  // seconds between last-floor-point samples
  static constexpr float DROP_BACK_TIME_MAX = 2.0f;   // the drop from 15 up takes about 1.1 s
  static constexpr float flyMass = 1.0f;
  // A racer that wants to move yet gets no STUCK_PROGRESS nearer the goal for STUCK_TIME_MAX
  // seconds is wedged somewhere (or caught in a loop, knocked back into the same corner by an
  // obstacle): it is put back on the course as after a fall.
  // Half a metre a second is the least a racer that runs makes; one creeping slower (pressed
  // against a wall, shoved about in a corner) is as stuck as one standing still.
  static constexpr float STUCK_TIME_MAX = 5.0f;
  static constexpr float STUCK_PROGRESS = 2.5f;

  // Layers: racers, sliding racers, course floors.
  static constexpr int LAYER_RACER = 8;
  static constexpr int LAYER_SLIDING_RACER = 9;
  static constexpr int LAYER_FLOOR = 10;

  IngameCharacterModel();
  virtual ~IngameCharacterModel();
  IngameCharacterModel(const IngameCharacterModel&) = delete;
  IngameCharacterModel& operator=(const IngameCharacterModel&) = delete;

  // ---- Virtual operations ----
  // Resets the racer for a race.
  virtual void Startup();
  // The frame step: movement mode, fall check, layer, timers, charge power.
  virtual void Update();
  // Drops the view's callbacks (the ones a view installs for one race).
  virtual void ClearDelegate();
  virtual void UpdateChargeSlidingMoveType(float deltaTime);  // mode 0: hold, charge, release
  virtual void UpdateFlickSlidingMoveType(float deltaTime);   // mode 1: hold to run, flick
  virtual void UpdatePullSlidingMoveType(float deltaTime);    // mode 2: slingshot
  virtual void UpdateRacingGameMoveType(float deltaTime);     // mode 3: automatic run, steer
  // "Player" for the player's runner; computer racers return their name.
  virtual std::string GetCharacterType() const { return "Player"; }
  // The navigation direction; only computer racers steer by it.
  virtual void SetNavMeshDir(const Vec3& dir) {}

  // ---- Life, look and name ----
  void SetActive(bool active);
  bool GetActive() const { return isActive; }
  void SetActiveDelegate(std::function<void(bool)> callback);
  void SetUnUse(bool value) { unUse = value; }
  bool GetUnUse() const { return unUse; }
  void SetHeadPrefabId(int id);
  void SetBodyPrefabId(int id);
  void SetSlidingId(int id);
  void SetFlagId(int id);
  int GetHeadPrefabId() const { return HeadPrefabId; }
  int GetBodyPrefabId() const { return BodyPrefabId; }
  int GetSlidingId() const { return SlidingId; }
  int GetFlagId() const { return FlagId; }
  void SetNameText(const std::string& text);
  const std::string& GetNameText() const { return name; }
  void SetActiveNameText(bool active);

  // ---- Animation triggers and actions ----
  // Sends the trigger to the view only when it changes.
  void ChangeAnimation(const std::string& newAnimationTrigger);
  void ExceRun();
  void ExecWait();
  void ExecSliding();
  void ExecSlipFront();
  void ExceSlipBack();
  void ExceSmallSlipFront();
  void ExceSmallSlipBack();
  void ExceRollingSlipFront();
  void ExceRollingSlipBack();
  void ExceFall();
  void ExceFallReturn();

  // ---- Goal ----
  void ExecGoal(int GoalIndex);
  void FixedMoveGoalPos();

  // ---- Body control through the view ----
  void SetIsKinematic(bool value);
  void SetActiveCollide(bool value);
  void SetChildPosition(const Vec3& pos);
  void SetChildRotation(const Quat& rot);
  void SetChildUIPosRot(const Vec3& pos, const Quat& rot);

  // The player's running, sliding and slipping loop sounds, once per frame after Update.
  void UpdateSE(engine::Rigidbody* body);
  void UpdateSE(const RacerBody* body);

  // ---- Charge presentation ----
  float CalcRunAnimeSpeed(float alpha) const;
  ColorRGBA CalcChargeImageColor(float alpha) const;
  // The charge power 0..1 shown on the gauge: where CharageTime lies between 0.5 s and 1 s.
  float GetChargePower() const;

  // ---- Queries ----
  float GetSpeed() const { return Speed; }
  float GetSpeedMax() const { return MaxSpeed; }
  bool IsSliding() const { return SlidingTime > 0; }
  bool IsSlip() const { return SlipTime > 0; }
  int GetGoalIndex() const { return goalIndex; }
  // Horizontal distance to the goal marker.
  float GetGoalLength() const;
  // Counts a coin once, however often it is touched.
  void AddCoin(const engine::SceneObject& coin);
  void AddCoin(engine::ObjectHandle coin);
  int GetCoinNum() const { return static_cast<int>(coins.size()); }
  void TitleUIMode();
  void ChangeUIMode();
  void DispOnGoalEffect();
  void DispOnVictoryEffect();

  // ---- Ground, contacts and falls ----
  // The ground ray, once per frame with the body's position.
  void UpdateRaycastHits(const Vec3& pos);
  // A solid contact begins between this racer and something else.
  void OnCollisionEnter(engine::Rigidbody& body, const engine::Collision& contact);
  void OnCollisionEnter(const RacerBody& body, const RacerContact& contact);
  // One of this racer's colliders begins to overlap a trigger (or is overlapped by one).
  void OnCollisionTrigger(engine::Rigidbody& body, engine::Collider& other);
  void OnCollisionTrigger(const RacerBody& body, const RacerTouch& other);
  // Back onto the course after entering a fall volume.
  void ReturnLastFloorPoint();
  // Back onto the course from where the racer is stuck: dropped as after a fall onto the middle
  // of the widest open stretch of floor across the course a little nearer the goal (where it
  // stands when there is none).
  void PutBackOnCourse();
  // -1 moving downhill, 1 uphill, 0 on flat floor.
  int CheckFloorSloopUpDown(const Vec3& velocity) const;
  // The ray casts this racer makes of the course; the physics binding installs the engine's.
  void SetRaycaster(RacerRaycaster* raycaster) { raycaster_ = raycaster; }
  RacerRaycaster* GetRaycaster() const { return raycaster_; }
  // The components that bind this racer to scene objects; each is told when this racer goes.
  void AddBinding(RacerBinding* binding);
  void RemoveBinding(RacerBinding* binding);

  // ---- Tuning and state (read and written by the physics binding, views and subclasses) ----
  float MAX_VELOCITY_MAGNITUDE = 15;
  float RUN_POWER = DEFAULT_RUN_POWER;
  float RUN_POWER_DEBUG_MIN = 10, RUN_POWER_DEBUG_MAX = 20;
  float RUNSPEED_MAX = DEFAULT_RUNSPEED_MAX;
  float RUNSPEED_DEBUG_MIN = 1, RUNSPEED_DEBUG_MAX = 20;
  float SLIDING_POWER = DEFAULT_SLIDING_POWER;
  float SLIDING_POWER_DEBUG_MIN = 150, SLIDING_POWER_DEBUG_MAX = 600;
  float SLIDING_SPEED_MAX = DEFAULT_SLIDING_SPEED_MAX;
  float SLIDING_SPEED_DEBUG_MIN = 4, SLIDING_SPEED_DEBUG_MAX = 30;
  float SLIDING_TIME_MAX = 1.5f;     // seconds a slide lasts
  float SLIDING_INPUT_WAIT = 1.95f;  // seconds of input lock from a slide's start
  float BLOW_UP_POWER = DEFAULT_BLOW_UP_POWER;
  float BLOW_UP_POWER_MIN = 200, BLOW_UP_POWER_MAX = 1000;
  float CharageTime = 0;                  // seconds charged, at most CharageTimeMax
  float CharageTimeMax = 1;               // charge needed to release a slide
  float SlidingTime = 0;                  // remaining slide; above 0 the racer slides
  float SlidingInputWaitTime = 0;         // remaining input lock; above 0 no charging
  float SlipTime = 0;                     // remaining slip; above 0 the racer slips
  float MaxSpeed = DEFAULT_RUNSPEED_MAX;  // cap below which the physics step pushes
  float Speed = 0;                        // body speed, written by the physics binding each frame
  Vec3 CurrentPos{0, 0, 0};  // body position, written by the physics binding each frame
  std::string _AnimationTrigger = "Wait";
  int HeadPrefabId = DEFAULT_HEAD_ID;
  int BodyPrefabId = DEFAULT_BODY_ID;
  int SlidingId = DEFAULT_SLIDING_ID;  // 0: a random sliding motion for each slide
  int FlagId = DEFAULT_FLAG_ID;
  Vec3 RestartPos{0, 0, 0};
  float RestartRot = -90;         // start yaw, degrees
  float RotateY = -90;            // racing mode heading, degrees
  float DelayRotateY = -90;       // racing mode smoothed heading; the follow camera turns with it
  float DelayRotateYParam = 0;    // racing mode smoothed steering offset, degrees
  Vec3 Accel{0, 0, 0};            // force for the next physics step
  Vec3 ReboundingPower{0, 0, 0};  // impulse: the next physics step zeroes velocity, then applies it
  Vec3 AccelBoardPower{0, 0, 0};  // accelerator-board force for the next physics step
  Quat Rotation;                  // body orientation the physics step applies
  Quat DelayRotation{0, 0, 0, 0};
  bool onLotion = false;      // no course plate under the racer
  bool onAccelBoard = false;  // an accelerator board under the racer this frame
  bool onJumpBase = false;    // a jump base under the racer this frame
  Vec3 Forward{0, 0, 0};
  int goalIndex = -1;      // place at the goal from 0; -1 while racing
  float runAnimeWait = 0;  // racing mode: pause before "Run" may be set again
  bool execRunSE = false, execSlidingSE = false, execSlipSE = false;
  float waitRunSE = 0, waitSlidingSE = 0, waitSlipSE = 0;
  ColorRGBA CHARGE_COLOR_MIN{1, 1, 0, 1};  // yellow: no charge
  ColorRGBA CHARGE_COLOR_MAX{1, 0, 0, 1};  // red: full charge
  bool isKinematic = false;
  bool isActiveCollide = true;
  Vec3 floorNormal{0, 1, 0};
  bool onTheFly = false;  // airborne
  bool onFall = false;    // falling, until the next landing
  Vec3 GoalPos{0, 0, 0};
  Vec3 MoveTargetPos{0, 0, 0};  // navigation target
  TimerDelegateManager timerDelegateManager;
  float lastTimePrevFloorPos = 1;  // countdown to the next last-floor-point sample
  Vec3 PrevFloorPos{0, 0, 0};
  Vec3 UIPosOffset{0, 0, 5};
  Quat UIRotOffset;
  bool IsExecFixedUpdate = true;    // while false the physics step leaves the body alone
  bool IsFixedDefaultWait = false;  // podium characters always show wait type 0
  std::string name;
  int FlagID = 1;
  bool fallReturn = false;  // put back on the course, not landed yet
  float dropBackTime = 0;   // seconds a racer dropped back onto the course falls straight
  // Put back on the course and not landed yet (or standing on what is no floor, for at most
  // DROP_BACK_TIME_MAX): its finger or steering neither runs nor slides it.
  bool DroppingBack() const { return dropBackTime > 0; }
  float StuckTime = 0;         // seconds of wanting to move without getting nearer the goal
  float StuckGoalLength = -1;  // the nearest to the goal since the stuck time began, -1: none
  int FallReturnCount = 0;     // returns after a fall in this race
  int StuckReturnCount = 0;    // put back after being stuck in this race
  std::vector<engine::ObjectHandle> coins;
  bool isActive = true;
  bool unUse = false;     // takes no part in the race
  float BlowupScale = 1;  // scale of the blow-ups this racer deals
  float Mass = flyMass;
  float FallGravityScale = 0.7f;
  float FallMoveSpeedScale = 1.2f;     // run force and cap factor while airborne
  float SlidingMoveSpeedScale = 0.8f;  // steering force factor while sliding
  Vec3 Gravity{0, -9.81f, 0};  // acceleration the physics step applies; engine gravity is off

  // ---- Callbacks (each optional; invoked only when set) ----
  std::function<void(bool)> DelegateSetActive;
  std::function<void()> DelegateStartup;
  std::function<void(const std::string& newTrigger, const std::string& oldTrigger)>
      DelegateChangeAnimation;
  std::function<void(const Vec3&)> DelegateChildPosition;
  std::function<void(const Quat&)> DelegateChildRotation;
  std::function<void(float)> DelegateChargePower;
  std::function<void(int)> DelegateChangeHeadPrefabId;
  std::function<void(int)> DelegateChangeBodyPrefabId;
  std::function<void(int)> DelegateChangeSlidingId;
  std::function<void(int)> DelegateChangeFlagId;
  std::function<void(int)> DelegateExecGoalAnimation;
  std::function<void(const std::string& parameter, int value)> DelegateSetAnimeType;
  std::function<void(int)> DelegateSetWaitType;
  std::function<void(float)> DelegateSetAlpha;
  std::function<void(bool)> DelegateSetIsKinematic;
  std::function<void(bool)> DelegateSetActiveCollide;
  std::function<void(const Vec3&)> DelegateFixedMove;
  std::function<void(float)> DelegateFixedRot;
  std::function<void(bool)> DelegateSetActiveArrow;
  std::function<void(int)> DelegateSetLayer;
  std::function<void(float)> DelegateSetTriggerColliderRadius;
  std::function<void(bool)> DelegateSetActiveName;
  std::function<void(const std::string&)> DelegateSetNameText;
  std::function<void()> DelegateTitleUIMode;
  std::function<void()> DelegateChangeUIMode;
  std::function<void()> DelegateResetNavPath;
  std::function<engine::Rigidbody*()> DelegateGetRigidbody;
  std::function<void()> DelegateDispOnGoalEffect;
  std::function<void()> DelegateDispOnVictoryEffect;
  std::function<Vec3(const Vec3& origin, float maxDistance)> DelegateGetPahtPos;

 protected:
  // Whether the racer charges: for the player, a finger is down and no input lock runs.
  virtual bool IsPowerCharaging();
  // Steering input in world axes (y = 0, length at most 1): for the player, the touch stick.
  virtual Vec3 GetMovePower();
  // Whether the racer is trying to get somewhere, for the stuck rule: the player's finger is down
  // and pushing; a computer racer unless its rubber band holds it back.
  virtual bool WantsToMove();
  // The visible model's spin during a slip; count is the remaining slip time.
  Quat CalcSlipRotation(float count) const;
  bool IsPlayer() const { return GetCharacterType() == "Player"; }
  // Whether its contacts and rides are heard and felt: racers on a course are; the podium
  // characters of the title and matching screens, which may bump each other, are not.
  virtual bool HasRaceFeedback() const { return true; }

 private:
  // What the player's finger does this frame (the touch panel's model).
  struct TouchInput {
    bool isTouch = false;
    bool isFlick = false;
    Vec3 stickPower{0, 0, 0};
  };
  enum class Sound { RUN, SLIDING, SLIP, HIT_CHARACTER, HIT_OBJECT, ACCEL_BOARD, JUMP };
  enum class Pulse { DamagePlayer, FallingPlayer, LandingPlayer, PlayerLose, CPUGoal };
  static TouchInput CurrentTouch();
  static void Play(Sound sound);
  static void Vibrate(Pulse pulse);

  void SetAccell(const Vec3& acell);
  void SetAccellOnly(const Vec3& acell) { Accel = acell; }
  void SetReboundingPower(const Vec3& power) { ReboundingPower = power; }
  void SetAccelBoardPower(const Vec3& power) { AccelBoardPower = power; }

  void ExecSlip(int slipType);
  void CheckFall();
  // The stuck rule's clock, in the frame step while the race is played.
  void CheckStuck(float deltaTime);
  // The fall return's drop: 15 above the floor point, pushed down, waiting.
  void DropBackOnto(const Vec3& floorPoint);
  void SendLayer();
  void SlipSpinPrologue(float deltaTime);
  // Resting trigger once input ends: slip and slide return poses, else the wait pose.
  void RestTrigger(bool keepFallPose);
  static void LoopSE(bool& exec, float& wait, Sound sound, float repeatTime);
  // ACCEL_BOARD as the player rolls onto a board, JUMP as it leaves a jump base.
  void PlayRideSounds(bool overBoard, bool onJump);
  // Away from the goal, at least 45 degrees up, turned by up to 30 degrees either way.
  Vec3 CalcBlowupDir() const;
  // The game's blow-up rule (BlowMode): mode 0 throws the victim up and away from the goal
  // (CalcBlowupDir of `thrower`), 1 pushes it back against `forward`, 2 is mode 0 keeping the
  // mass; other modes push nothing.
  static void BlowUp(IngameCharacterModel& victim, const IngameCharacterModel& thrower,
                     const Vec3& forward, float power);
  // The slip a hit gives: small below relative speed 5, else normal, or rolling on a slope.
  static void SlipFromHit(IngameCharacterModel& victim, bool inFront, float hitSpeed,
                          const Vec3& slopeVelocity);

  RacerRaycaster* raycaster_ = nullptr;
  std::vector<RacerBinding*> bindings_;
};
