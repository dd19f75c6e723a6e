/*
 * Holds one racer's race state and reports changes through callbacks that a view may bind. Startup
 * resets the state for a race; Update then runs the chosen move type, the fall and stuck checks,
 * the layer, the timers and the charge gauge, in that order. Other methods start actions by
 * setting an animation trigger and, for slides and slips, a time. ExecGoal ends the movement by
 * setting goalIndex, while Update goes on running the timers that bring the final pose.
 */
#include "race/ingame_character_model.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "util/game_context.h"

namespace {

template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  // An unbound callback is skipped, so the model also works without a view.
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

IngameCharacterModel::IngameCharacterModel()
    : Rotation(engine::Yaw(-90)), UIRotOffset(engine::Yaw(180)) {}

IngameCharacterModel::~IngameCharacterModel() {
  // Bindings are plain pointers that the model does not own; each is told here to forget the model
  // before it is gone.
  for (RacerBinding* binding : bindings_) binding->ForgetRacerModel();
}

void IngameCharacterModel::AddBinding(RacerBinding* binding) {
  // A binding is listed once however often it is added, so a single RemoveBinding is enough to
  // take it out.
  if (std::find(bindings_.begin(), bindings_.end(), binding) == bindings_.end()) {
    bindings_.push_back(binding);
  }
}

void IngameCharacterModel::RemoveBinding(RacerBinding* binding) {
  bindings_.erase(std::remove(bindings_.begin(), bindings_.end(), binding), bindings_.end());
}

void IngameCharacterModel::Startup() {
  runAnimeWait = 0;
  SlipTime = 0;
  Speed = 0;
  CharageTime = 0;
  SlidingTime = 0;
  SlidingInputWaitTime = 0;
  CharageTimeMax = 1;
  CurrentPos = Vec3(0);
  MaxSpeed = RUNSPEED_MAX;
  RestartRot = -90;
  Accel = ReboundingPower = AccelBoardPower = Vec3(0);
  Rotation = engine::Yaw(RestartRot);
  // Negative means not yet at the goal; Update moves the racer only while this holds.
  goalIndex = -1;
  // These flags are written directly, without the callbacks of SetActiveCollide and
  // SetIsKinematic.
  isActiveCollide = true;
  onLotion = isKinematic = onTheFly = onFall = onAccelBoard = onJumpBase = false;
  RotateY = DelayRotateY = -90;
  BlowupScale = 1;
  floorNormal = Vec3(0, 1, 0);
  DelayRotateYParam = 0;

  ExecWait();
  Call(DelegateStartup);
  Call(DelegateSetActiveArrow, true);
  // Drops a goal pose still waiting from the previous race, which would otherwise start during the
  // new one.
  timerDelegateManager.Clear();

  lastTimePrevFloorPos = MaxTimePrevFloorPos;
  PrevFloorPos = Vec3(0);
  IsExecFixedUpdate = true;
  FlagID = 1;
  fallReturn = false;
  dropBackTime = 0;
  StuckTime = 0;
  StuckGoalLength = -1;
  FallReturnCount = StuckReturnCount = 0;
  // AddCoin refuses coins already listed, so the list must be empty for them to count again.
  coins.clear();
  // A racer marked as unused is reset like the others but ends up inactive, and Update then skips
  // it.
  SetActive(!unUse);
}

void IngameCharacterModel::Update() {
  // An inactive racer's timers stand still as well, since they are advanced further down.
  if (!isActive) return;
  const float dt = GameContext::clock().deltaTime();
  const ::IngameModel& ingame = ModelManager::IngameModel();
  if (ingame.IngameState() == ::IngameModel::State::Playing && goalIndex < 0) {
    switch (ingame.MoveMode) {
      case 0:
        UpdateChargeSlidingMoveType(dt);
        break;
      case 1:
        UpdateFlickSlidingMoveType(dt);
        break;
      case 2:
        UpdatePullSlidingMoveType(dt);
        break;
      case 3:
        UpdateRacingGameMoveType(dt);
        break;
      default:
        break;  // developer modes beyond these move nothing
    }
    // A racer dropped back onto the course falls straight onto the floor it was given: steered
    // (or sliding) through the drop it would drift off a narrow lane and fall again.
    if (DroppingBack()) {
      dropBackTime -= dt;
      // Done after the move step, so that it overrides whatever acceleration that step left.
      Accel = Vec3(0);
    }
    CheckFall();
    CheckStuck(dt);
  }
  // From here on the steps also run outside the Playing state and after the goal, where the timers
  // are still needed for the win or loss pose.
  SendLayer();
  timerDelegateManager.update();
  Call(DelegateChargePower, GetChargePower());
}

void IngameCharacterModel::CheckFall() {
  engine::Rigidbody* rigidbody = DelegateGetRigidbody ? DelegateGetRigidbody() : nullptr;
  const std::optional<RacerBody> body = ReadRacerBody(rigidbody);
  // A fall needs a racer in the air that sinks faster than 1 unit per second: -0.5 or exactly -1
  // is not enough, -1.2 is. Without a body there is no check.
  if (!body || !onTheFly || body->velocity.y >= -1) return;
  const std::string& t = _AnimationTrigger;
  // A slipping or sliding racer keeps its pose until that ends.
  if (t != "Wait" && t != "Run" && t != "Slip_Return" && t != "Sliding_Return") return;
  onFall = true;
  Gravity = Vec3(0, -9.81f, 0) * FallGravityScale;
  ExceFall();
}

void IngameCharacterModel::SendLayer() {
  const int blowMode = ModelManager::IngameModel().BlowMode;
  // For blow modes outside 0 to 2 the layer is left as it is.
  if (blowMode < 0 || blowMode > 2) return;
  Call(DelegateSetLayer, SlidingTime > 0 ? LAYER_SLIDING_RACER : LAYER_RACER);
}

// Unbinds the callbacks listed here, so later calls to them do nothing. DelegateSetActive is not
// among them; it is replaced through SetActiveDelegate.
void IngameCharacterModel::ClearDelegate() {
  DelegateChangeHeadPrefabId = nullptr;
  DelegateChangeBodyPrefabId = nullptr;
  DelegateChangeSlidingId = nullptr;
  DelegateChangeFlagId = nullptr;
  DelegateExecGoalAnimation = nullptr;
  DelegateSetIsKinematic = nullptr;
  DelegateStartup = nullptr;
  DelegateChangeAnimation = nullptr;
  DelegateChildRotation = nullptr;
  DelegateChargePower = nullptr;
  DelegateSetWaitType = nullptr;
  DelegateSetAlpha = nullptr;
  DelegateSetAnimeType = nullptr;
  DelegateSetActiveCollide = nullptr;
  DelegateFixedMove = nullptr;
  DelegateFixedRot = nullptr;
  DelegateSetTriggerColliderRadius = nullptr;
  DelegateSetActiveArrow = nullptr;
  DelegateSetLayer = nullptr;
}

// ---- Life, look and name ----

void IngameCharacterModel::SetActive(bool active) {
  isActive = active;
  Call(DelegateSetActive, isActive);
}

void IngameCharacterModel::SetActiveDelegate(std::function<void(bool)> callback) {
  DelegateSetActive = std::move(callback);
  // Called at once so that a new listener starts from the current state and need not wait for the
  // next change. An empty callback simply unbinds.
  Call(DelegateSetActive, isActive);
}

void IngameCharacterModel::SetHeadPrefabId(int id) {
  // The id is stored before the callback, so it is kept even when no view is bound; the other id
  // setters work the same way.
  HeadPrefabId = id;
  Call(DelegateChangeHeadPrefabId, id);
}

void IngameCharacterModel::SetBodyPrefabId(int id) {
  BodyPrefabId = id;
  Call(DelegateChangeBodyPrefabId, id);
}

void IngameCharacterModel::SetSlidingId(int id) {
  SlidingId = id;
  Call(DelegateChangeSlidingId, id);
}

void IngameCharacterModel::SetFlagId(int id) {
  FlagId = id;
  Call(DelegateChangeFlagId, id);
}

void IngameCharacterModel::SetNameText(const std::string& text) {
  name = text;
  Call(DelegateSetNameText, name);
}

void IngameCharacterModel::SetActiveNameText(bool active) {
  // Unlike the name itself, this visibility is not stored: with no listener bound, the call leaves
  // no trace.
  Call(DelegateSetActiveName, active);
}

// ---- Animation triggers and actions ----

void IngameCharacterModel::ChangeAnimation(const std::string& newAnimationTrigger) {
  // Asking for the current trigger again does nothing, so ExceRun may be called repeatedly without
  // restarting the run.
  if (newAnimationTrigger == _AnimationTrigger) return;
  // Copies: a listener may set another trigger while it handles this one.
  const std::string previous = _AnimationTrigger;
  const std::string current = newAnimationTrigger;
  // Stored before the callback, so a trigger set by the listener is the one that remains. Going
  // from "Wait" to "Run" passes ("Run", "Wait").
  _AnimationTrigger = current;
  Call(DelegateChangeAnimation, current, previous);
}

void IngameCharacterModel::ExceRun() {
  ChangeAnimation("Run");
}
void IngameCharacterModel::ExecWait() {
  ChangeAnimation("Wait");
}
void IngameCharacterModel::ExceFall() {
  ChangeAnimation("Fall");
}
void IngameCharacterModel::ExceFallReturn() {
  ChangeAnimation("Fall_Return");
}

void IngameCharacterModel::ExecSliding() {
  // A slide started during another one renews both times and sends a type again, although the
  // unchanged trigger causes no animation callback.
  SlidingTime = SLIDING_TIME_MAX;
  SlidingInputWaitTime = SLIDING_INPUT_WAIT;
  ChangeAnimation("Sliding_Loop");
  // Sliding id 0 picks one of the three motions anew for every slide.
  const int type = SlidingId == 0 ? GameContext::random().Range(0, 3) : SlidingId - 1;
  Call(DelegateSetAnimeType, std::string("Sliding_Type"), type);
}

// Shared by the six slip methods below, which differ only in the type from 0 to 5. A new slip
// during an old one restarts the time and sends its own type, even though the trigger stays
// "Slip_Loop".
void IngameCharacterModel::ExecSlip(int slipType) {
  SlipTime = SLIP_TIME_MAX;
  ChangeAnimation("Slip_Loop");
  Call(DelegateSetAnimeType, std::string("Slip_Type"), slipType);
}

void IngameCharacterModel::ExceSlipBack() {
  ExecSlip(0);
}
void IngameCharacterModel::ExceSmallSlipBack() {
  ExecSlip(1);
}
void IngameCharacterModel::ExceSmallSlipFront() {
  ExecSlip(2);
}
void IngameCharacterModel::ExecSlipFront() {
  ExecSlip(3);
}
void IngameCharacterModel::ExceRollingSlipBack() {
  ExecSlip(4);
}
void IngameCharacterModel::ExceRollingSlipFront() {
  ExecSlip(5);
}

// ---- Goal ----

void IngameCharacterModel::ExecGoal(int GoalIndex) {
  ChangeAnimation("Wait");
  // From now on Update skips movement, fall and stuck checks for this racer.
  goalIndex = GoalIndex;
  FixedMoveGoalPos();
  Rotation = engine::Yaw(RestartRot);
  Call(DelegateSetActiveArrow, false);
  if (!IsPlayer()) Vibrate(Pulse::CPUGoal);
  // The win or loss pose comes a second after crossing the line.
  timerDelegateManager.AddDelegate(1.0f, [this, GoalIndex] {
    if (IsPlayer()) {
      SetActiveNameText(true);
      // Index 0 is the winner; an index of 2, for example, gives "Loss" and the vibration.
      if (GoalIndex == 0) {
        ChangeAnimation("Win");
      } else {
        ChangeAnimation("Loss");
        Vibrate(Pulse::PlayerLose);
      }
    }
    Call(DelegateExecGoalAnimation, goalIndex);
    return false;
  });
}

void IngameCharacterModel::FixedMoveGoalPos() {
  if (!IsPlayer()) return;
  // The player stands still on the goal marker, out of the physics.
  SetIsKinematic(true);
  SetActiveCollide(false);
  Call(DelegateFixedMove, GoalPos);
  Call(DelegateFixedRot, RestartRot);
  SetChildRotation(Quat(1, 0, 0, 0));
  // Stays off until Startup turns it on again for the next race.
  IsExecFixedUpdate = false;
}

// ---- Body control through the view ----

void IngameCharacterModel::SetIsKinematic(bool value) {
  isKinematic = value;
  Call(DelegateSetIsKinematic, isKinematic);
}

void IngameCharacterModel::SetActiveCollide(bool value) {
  isActiveCollide = value;
  Call(DelegateSetActiveCollide, isActiveCollide);
}

void IngameCharacterModel::SetChildPosition(const Vec3& pos) {
  Call(DelegateChildPosition, pos);
}
void IngameCharacterModel::SetChildRotation(const Quat& rot) {
  Call(DelegateChildRotation, rot);
}

void IngameCharacterModel::SetChildUIPosRot(const Vec3& pos, const Quat& rot) {
  Call(DelegateChildPosition, pos);
  Call(DelegateChildRotation, rot);
}

// ---- Loop sounds ----

void IngameCharacterModel::UpdateSE(engine::Rigidbody* body) {
  const std::optional<RacerBody> state = ReadRacerBody(body);
  // The optional lives through the call, so the pointer into it stays valid; a missing body
  // becomes null and is ignored.
  UpdateSE(state ? &*state : nullptr);
}

void IngameCharacterModel::UpdateSE(const RacerBody* body) {
  if (!body) return;
  const float dt = GameContext::clock().deltaTime();
  // The waits run down before the speed test, so they also pass while the racer is slow.
  waitSlidingSE -= dt;
  waitRunSE -= dt;
  waitSlipSE -= dt;
  // Standing or creeping racers are silent and keep their sound state.
  if (glm::length(body->velocity) < 1) return;
  if (_AnimationTrigger == "Sliding_Loop") {
    // Clearing the other flags makes those sounds start at once when their animation returns, even
    // if their wait has not run out.
    execRunSE = execSlipSE = false;
    LoopSE(execSlidingSE, waitSlidingSE, Sound::SLIDING, 1.0f);
  }
  if (_AnimationTrigger == "Run") {
    execSlidingSE = execSlipSE = false;
    LoopSE(execRunSE, waitRunSE, Sound::RUN, 0.2f);
  }
  if (_AnimationTrigger == "Slip_Loop") {
    execRunSE = execSlidingSE = false;
    LoopSE(execSlipSE, waitSlipSE, Sound::SLIP, 0.8f);
  }
}

void IngameCharacterModel::LoopSE(bool& exec, float& wait, Sound sound, float repeatTime) {
  // The first call plays immediately, later ones only when the wait is used up. With a repeat time
  // of 0.2 and frames of 0.03 seconds, 0.02 is left after six frames and the seventh plays the
  // sound again.
  if (exec && wait > 0) return;
  exec = true;
  Play(sound);
  wait = repeatTime;
}

// ---- Charge presentation ----

float IngameCharacterModel::CalcRunAnimeSpeed(float alpha) const {
  return engine::Lerp(RUN_ANIME_SPEED_MIN, RUN_ANIME_SPEED_MAX, alpha);
}

engine::ColorRGBA IngameCharacterModel::CalcChargeImageColor(float alpha) const {
  // The gauge changes colour in eighths, never quite reaching red at a full charge.
  float step = 1;
  for (int k = 0; k < 8; ++k) {
    // Takes the lower edge of the eighth that holds alpha: 0.3 lies below 3/8 and gives 0.25, and
    // a full 1 gives 0.875. The preset 1 remains only for an alpha above 1.
    if (alpha <= (k + 1) / 8.0f) {
      step = k / 8.0f;
      break;
    }
  }
  return engine::Lerp(CHARGE_COLOR_MIN, CHARGE_COLOR_MAX, step);
}

float IngameCharacterModel::GetChargePower() const {
  const float span = RUN_ANIME_SPEED_LAST_TIME - RUN_ANIME_SPEED_START_TIME;
  // Maps the charge time between the start and last times onto 0 to 1: halfway gives 0.5, and
  // times outside are held at the ends. The two times must differ, as their distance is the
  // divisor.
  return std::clamp((CharageTime - RUN_ANIME_SPEED_START_TIME) / span, 0.0f, 1.0f);
}

// ---- Queries ----

float IngameCharacterModel::GetGoalLength() const {
  Vec3 d = GoalPos - CurrentPos;
  // Height is left out, so a jump or a fall does not change the distance: 3 along x, 4 along z and
  // any difference in y give 5.
  d.y = 0;
  return glm::length(d);
}

void IngameCharacterModel::AddCoin(const engine::SceneObject& coin) {
  AddCoin(coin.handle());
}

void IngameCharacterModel::AddCoin(engine::ObjectHandle coin) {
  // Repeated contact with one coin counts once. Handles are kept instead of pointers, so the list
  // does not hold on to coin objects.
  if (std::find(coins.begin(), coins.end(), coin) != coins.end()) return;
  coins.push_back(coin);
}

void IngameCharacterModel::TitleUIMode() {
  // This and the three methods after it only pass the request on; the model keeps no record of it.
  Call(DelegateTitleUIMode);
}
void IngameCharacterModel::ChangeUIMode() {
  Call(DelegateChangeUIMode);
}
void IngameCharacterModel::DispOnGoalEffect() {
  Call(DelegateDispOnGoalEffect);
}
void IngameCharacterModel::DispOnVictoryEffect() {
  Call(DelegateDispOnVictoryEffect);
}
