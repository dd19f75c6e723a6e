// How a racer meets the course and the other racers: the ground ray (floor, course plate,
// accelerator board, last floor point), solid contacts that make it slip or blow it away,
// sliding racers knocking others over, and the return to the course after a fall.
#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "race/course_object_names.h"
#include "race/ingame_character_model.h"
#include "race/ingame_effect_model.h"
#include "race/racer_raycaster.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "util/game_context.h"

namespace {

const engine::Vec3 kDown(0, -1, 0);
const engine::Vec3 kGravity(0, -9.81f, 0);

// Floor further below the body than this (0.09 under its position) leaves it airborne.
constexpr float kGroundRayReach = 0.59f;
constexpr float kGroundRayLift = 0.5f;
// A plate or board this far under the standing floor's surface still lies on that floor; the
// lower levels of a course are metres below.
constexpr float kSameLevelTolerance = 0.3f;
constexpr float kUnlimitedReach = 1e30f;
constexpr float kAcceleratorPower = 200;
// A hit this fast (relative speed) gives a full slip rather than a small one.
constexpr float kHardHitSpeed = 5;
constexpr float kReturnDropHeight = 15;
constexpr float kReturnPush = -500;

// Sideways offsets tried, in order, when looking for floor to put a fallen racer back on.
constexpr std::array<float, 23> kReturnOffsets = {0,  1, -1, 2,  -2,  3,  -3,  4,  -4,  5,  -5, 7,
                                                  -7, 8, -8, 10, -10, 12, -12, 14, -14, 16, -16};

using course_names::Has;
using course_names::Lower;

template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

void IngameCharacterModel::UpdateRaycastHits(const Vec3& pos) {
  std::vector<RacerRayHit> hits;
  if (raycaster_) hits = raycaster_->RaycastAll(pos + Vec3(0, kGroundRayLift, 0), kDown);

  // Courses stack floors (a bridge over a lower section), so the floor the racer stands on is
  // the nearest one below it, whatever order the physics world lists its hits in. A course plate
  // or accelerator board counts only where it lies on that floor, not on a section below it.
  const RacerRayHit* floor = nullptr;
  for (const RacerRayHit& hit : hits) {
    const std::string n = Lower(hit.objectName);
    if (Has(n, "floor") && !Has(n, "courseplate") && (!floor || hit.distance < floor->distance)) {
      floor = &hit;
    }
  }
  const float reach = floor ? floor->distance + kSameLevelTolerance : kUnlimitedReach;
  const RacerRayHit* plate = nullptr;
  const RacerRayHit* accelerator = nullptr;
  const RacerRayHit* jumpBase = nullptr;
  for (const RacerRayHit& hit : hits) {
    if (hit.distance > reach) continue;
    const std::string n = Lower(hit.objectName);
    const RacerRayHit** slot = Has(n, "courseplate")   ? &plate
                               : Has(n, "floor")       ? nullptr
                               : Has(n, "accelerator") ? &accelerator
                               : Has(n, "jumpbase")    ? &jumpBase
                                                       : nullptr;
    if (slot && (!*slot || hit.distance < (*slot)->distance)) *slot = &hit;
  }
  PlayRideSounds(accelerator != nullptr, jumpBase && jumpBase->distance <= kGroundRayReach);

  // Off the course plates the racer stands on lotion, with its own wait pose.
  const bool lotion = plate == nullptr;
  if (lotion != onLotion && _AnimationTrigger == "Wait") {
    Call(DelegateChangeAnimation, std::string("Wait"), std::string("Wait"));
  }
  onLotion = lotion;
  Call(DelegateSetWaitType, IsFixedDefaultWait ? 0 : (lotion ? 1 : 0));

  lastTimePrevFloorPos -= GameContext::clock().deltaTime();
  const bool wasAirborne = onTheFly;
  onTheFly = false;
  if (!floor) {
    onTheFly = true;
  } else {
    if (lastTimePrevFloorPos <= 0) {
      PrevFloorPos = floor->point;
      lastTimePrevFloorPos = MaxTimePrevFloorPos;
    }
    floorNormal = floor->normal;
    if (floor->distance > kGroundRayReach) {
      onTheFly = true;
    } else {
      dropBackTime = 0;
      if (fallReturn) {
        Vibrate(Pulse::LandingPlayer);
        fallReturn = false;
      }
      if (wasAirborne) {
        Call(DelegateResetNavPath);
        if (_AnimationTrigger == "Fall") ExceFallReturn();
        onFall = false;
        Gravity = kGravity;
        Mass = flyMass;
      }
    }
  }

  if (accelerator) {
    // The board pushes along its own -X axis and keeps the racer sliding while it is over it.
    AccelBoardPower = -kAcceleratorPower * accelerator->objectRight;
    ExecSliding();
  }
}

void IngameCharacterModel::PlayRideSounds(bool overBoard, bool onJump) {
  // The player hears a board as it rolls onto one and a jump as it leaves the jump base; the
  // boards of one run lie edge to edge, so a run sounds once.
  const bool heard = IsPlayer() && HasRaceFeedback();
  if (heard && overBoard && !onAccelBoard) Play(Sound::ACCEL_BOARD);
  if (heard && onJumpBase && !onJump) Play(Sound::JUMP);
  onAccelBoard = overBoard;
  onJumpBase = onJump;
}

void IngameCharacterModel::OnCollisionEnter(const RacerBody& body, const RacerContact& contact) {
  const std::string n = Lower(contact.otherName);
  if (Has(n, "floor") || Has(n, "jumpbase") || (Has(n, "wall") && Speed > 1)) return;

  if (Has(n, "player")) {
    IngameCharacterModel* other = contact.otherRacer;
    // Only a sliding racer knocks another one away.
    if (other && !(other->SlidingTime > 0)) return;
    if (HasRaceFeedback()) Play(Sound::HIT_CHARACTER);
    if (!other) return;
    const Vec3 otherForward =
        contact.otherBody ? contact.otherBody->forward : other->Rotation * engine::kForward;
    BlowUp(*this, *this, otherForward, BLOW_UP_POWER * other->BlowupScale);
  } else if (HasRaceFeedback()) {
    Play(Sound::HIT_OBJECT);
  }
  if (IsPlayer() && HasRaceFeedback()) Vibrate(Pulse::DamagePlayer);

  const Vec3 point = contact.points.empty() ? body.position : contact.points.front();
  const bool inFront = glm::dot(point - body.position, body.forward) >= 0;
  SlipFromHit(*this, inFront, glm::length(contact.relativeVelocity), body.velocity);
  ModelManager::IngameEffectModel().ExecImpactEffect(point);
}

void IngameCharacterModel::OnCollisionTrigger(const RacerBody& body, const RacerTouch& other) {
  if (!(SlidingTime > 0) || !Has(Lower(other.otherName), "player")) return;
  if (!other.otherRacer) return;
  IngameCharacterModel& victim = *other.otherRacer;
  const RacerBody victimBody = other.otherBody.value_or(
      RacerBody{victim.CurrentPos, Vec3(0), victim.Rotation * engine::kForward});

  const bool heard = HasRaceFeedback() && victim.HasRaceFeedback();
  if (heard) Play(Sound::HIT_CHARACTER);
  BlowUp(victim, *this, victimBody.forward, BLOW_UP_POWER * BlowupScale);
  if (heard && victim.IsPlayer()) Vibrate(Pulse::DamagePlayer);

  const bool inFront = glm::dot(body.position - victimBody.position, victimBody.forward) >= 0;
  SlipFromHit(victim, inFront, glm::length(body.velocity), victimBody.forward);
  ModelManager::IngameEffectModel().ExecImpactEffect(body.position);
}

void IngameCharacterModel::BlowUp(IngameCharacterModel& victim, const IngameCharacterModel& thrower,
                                  const Vec3& forward, float power) {
  switch (ModelManager::IngameModel().BlowMode) {
    case 0:
      victim.ReboundingPower = thrower.CalcBlowupDir() * power;
      victim.onTheFly = true;
      victim.Mass = flyMass;
      break;
    case 1:
      victim.ReboundingPower = -forward * power;
      break;
    case 2:
      victim.ReboundingPower = thrower.CalcBlowupDir() * power;
      victim.onTheFly = true;
      break;
    default:
      break;
  }
}

void IngameCharacterModel::SlipFromHit(IngameCharacterModel& victim, bool inFront, float hitSpeed,
                                       const Vec3& slopeVelocity) {
  if (hitSpeed < kHardHitSpeed) {
    inFront ? victim.ExceSmallSlipFront() : victim.ExceSmallSlipBack();
    return;
  }
  switch (victim.CheckFloorSloopUpDown(slopeVelocity)) {
    case -1:
      victim.ExceRollingSlipFront();
      break;
    case 1:
      victim.ExceRollingSlipBack();
      break;
    default:
      inFront ? victim.ExecSlipFront() : victim.ExceSlipBack();
      break;
  }
}

engine::Vec3 IngameCharacterModel::CalcBlowupDir() const {
  Vec3 dir = engine::Normalize(CurrentPos - GoalPos);
  dir.y = 1;  // at least 45 degrees up
  dir = engine::Normalize(dir);
  return engine::Yaw(GameContext::random().Range(-30.0f, 30.0f)) * dir;
}

int IngameCharacterModel::CheckFloorSloopUpDown(const Vec3& velocity) const {
  const Vec3 n = engine::Normalize(floorNormal);
  const Vec3 w = engine::Normalize(velocity);
  if (n.y > 0.99f) return 0;
  return glm::dot(Vec3(n.x, 0, n.z), Vec3(w.x, 0, w.z)) >= 0 ? -1 : 1;
}

void IngameCharacterModel::ReturnLastFloorPoint() {
  Vec3 p = PrevFloorPos;
  if (raycaster_) {
    for (float z : kReturnOffsets) {
      const auto hit = raycaster_->RaycastLayer(CurrentPos + Vec3(0, 1000, z), kDown, LAYER_FLOOR);
      if (hit) {
        p = hit->point;
        break;
      }
    }
  }
  ++FallReturnCount;
  DropBackOnto(p);
}

void IngameCharacterModel::DropBackOnto(const Vec3& floorPoint) {
  SetIsKinematic(true);
  SetActiveCollide(false);
  // Dropped from above the floor and pushed down at the next physics step.
  Call(DelegateFixedMove, floorPoint + Vec3(0, kReturnDropHeight, 0));
  ReboundingPower = Vec3(0, kReturnPush, 0);
  dropBackTime = DROP_BACK_TIME_MAX;
  ExecWait();
  // The stuck rule's clock starts again from where the racer lands.
  StuckTime = 0;
  StuckGoalLength = -1;

  SetActiveCollide(true);
  SetIsKinematic(false);
  if (IsPlayer()) {
    Vibrate(Pulse::FallingPlayer);
    fallReturn = true;
  }
}
