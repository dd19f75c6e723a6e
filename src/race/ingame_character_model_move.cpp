// The four control schemes a racer can run each frame. Mode 0 (hold to run and charge, release
// a full charge to slide) is the game; modes 1 to 3 are alternatives for developer tools. The
// per-frame turn rates of the racing mode are not scaled by the frame time.
#include <algorithm>

#include "race/ingame_character_model.h"

namespace {

const engine::Quat kIdentity(1, 0, 0, 0);

bool IsSlipPose(const std::string& t) {
  return t == "Slip_Loop" || t == "Slip_Return";
}
bool IsSlidePose(const std::string& t) {
  return t == "Sliding_Loop" || t == "Sliding_Return";
}

}  // namespace

bool IngameCharacterModel::IsPowerCharaging() {
  return SlidingInputWaitTime <= 0 && CurrentTouch().isTouch;
}

engine::Vec3 IngameCharacterModel::GetMovePower() {
  return CurrentTouch().stickPower;
}

engine::Quat IngameCharacterModel::CalcSlipRotation(float count) const {
  // Fastest as the slip starts, at rest when it ends.
  const float k = count * count;
  if (onTheFly) return engine::EulerDegrees(k * SLIP_ROT_SKY_ANGLE, 0, 0);
  return engine::EulerDegrees(0, k * SLIP_ROT_ANGLE, 0);
}

void IngameCharacterModel::SetAccell(const Vec3& acell) {
  Accel = acell;
  // The body faces the way it is pushed; no push leaves it as it was.
  if (glm::length(acell) >= engine::kVectorEpsilon) {
    Rotation = engine::LookRotation(engine::Normalize(acell));
  }
}

void IngameCharacterModel::SlipSpinPrologue(float deltaTime) {
  if (SlipTime > 0) {
    SlipTime -= deltaTime;
    SetChildRotation(CalcSlipRotation(SlipTime));
  } else {
    SetChildRotation(kIdentity);
  }
}

void IngameCharacterModel::RestTrigger(bool keepFallPose) {
  if (IsSlipPose(_AnimationTrigger)) {
    ChangeAnimation("Slip_Return");
  } else if (IsSlidePose(_AnimationTrigger)) {
    ChangeAnimation("Sliding_Return");
  } else if (!keepFallPose || !(_AnimationTrigger == "Fall_Return" || onFall)) {
    ExecWait();
  }
}

void IngameCharacterModel::UpdateChargeSlidingMoveType(float deltaTime) {
  SlipSpinPrologue(deltaTime);

  if (SlidingTime > 0) {
    SlidingTime -= deltaTime;
    if (SlidingTime <= 0) Mass = flyMass;
    // A finger steers a running slide without turning the body; the player's finger counts
    // for computer racers too.
    if (IsPowerCharaging() || CurrentTouch().isTouch) {
      Accel = GetMovePower() * RUN_POWER * SlidingMoveSpeedScale;
    }
  }
  if (SlidingInputWaitTime > 0) SlidingInputWaitTime -= deltaTime;

  if (IsPowerCharaging()) {
    if (SlipTime <= 0) {
      if (!onFall) ExceRun();
      CharageTime = std::min(CharageTime + deltaTime, CharageTimeMax);
    }
    // Airborne, the racer runs faster and harder (cap 6, force 18 for the player).
    if (onTheFly) {
      MaxSpeed = RUNSPEED_MAX * FallMoveSpeedScale;
      SetAccell(GetMovePower() * RUN_POWER * FallMoveSpeedScale);
    } else {
      MaxSpeed = RUNSPEED_MAX;
      SetAccell(GetMovePower() * RUN_POWER);
    }
    SlidingTime = 0;
    Mass = flyMass;
    return;
  }

  if (SlipTime > 0) {
    CharageTime = 0;
    return;
  }
  if (CharageTime >= CharageTimeMax) {
    // A full charge released: slide the way the stick points in this frame.
    MaxSpeed = SLIDING_SPEED_MAX;
    SetAccell(GetMovePower() * SLIDING_POWER);
    Mass = flyMass;
    ExecSliding();
  } else if (SlidingTime <= 0) {
    RestTrigger(true);
  }
  CharageTime = 0;
}

void IngameCharacterModel::UpdateFlickSlidingMoveType(float deltaTime) {
  SlipSpinPrologue(deltaTime);
  if (SlidingTime > 0) SlidingTime -= deltaTime;
  if (SlidingInputWaitTime > 0) SlidingInputWaitTime -= deltaTime;

  const TouchInput touch = CurrentTouch();
  const bool unlocked = SlidingInputWaitTime <= 0;
  if (unlocked && touch.isTouch && !touch.isFlick) {
    if (SlipTime <= 0) {
      ExceRun();
      CharageTime = std::min(CharageTime + deltaTime, CharageTimeMax);
    }
    MaxSpeed = RUNSPEED_MAX;
    SetAccell(GetMovePower() * RUN_POWER);
    SlidingTime = 0;
  }
  if (unlocked && touch.isFlick && SlipTime <= 0) {
    // A flick slides at once, no charge needed.
    MaxSpeed = SLIDING_SPEED_MAX;
    SetAccell(GetMovePower() * SLIDING_POWER);
    ExecSliding();
  }
  if (SlidingInputWaitTime <= 0 && !touch.isTouch && !touch.isFlick) {
    if (SlidingTime <= 0) RestTrigger(false);
    CharageTime = 0;
  }
}

void IngameCharacterModel::UpdatePullSlidingMoveType(float deltaTime) {
  SlipSpinPrologue(deltaTime);
  if (SlidingTime > 0) SlidingTime -= deltaTime;
  if (SlidingInputWaitTime > 0) SlidingInputWaitTime -= deltaTime;

  const TouchInput touch = CurrentTouch();
  const Vec3 p = GetMovePower();
  const Vec3 away(-p.x, 0, -p.z);  // a slingshot: the racer faces away from the stick
  if (SlidingInputWaitTime <= 0 && touch.isTouch) {
    if (SlipTime <= 0) {
      ExceRun();
      CharageTime = std::min(CharageTime + deltaTime, CharageTimeMax);
    }
    Rotation = engine::LookRotation(engine::Normalize(away));
    SlidingTime = 0;
  } else {
    if (SlipTime <= 0 && CharageTime >= CharageTimeMax) {
      MaxSpeed = SLIDING_SPEED_MAX;
      SetAccell(away * SLIDING_POWER * 1.75f);
      ExecSliding();
    }
    CharageTime = 0;
  }
  if (SlidingInputWaitTime <= 0 && !touch.isTouch) {
    if (SlidingTime <= 0) RestTrigger(false);
    CharageTime = 0;
  }
}

void IngameCharacterModel::UpdateRacingGameMoveType(float deltaTime) {
  if (SlipTime > 0) {
    SlipTime -= deltaTime;
    SetChildRotation(CalcSlipRotation(SlipTime));
    if (SlipTime <= 0) {
      if (IsSlipPose(_AnimationTrigger)) {
        ChangeAnimation("Slip_Return");
        runAnimeWait = 0.5f;
      } else {
        ExecWait();
      }
    }
  } else {
    SetChildRotation(kIdentity);
  }
  if (SlidingTime > 0) {
    SlidingTime -= deltaTime;
    if (SlidingTime <= 0) {
      if (IsSlidePose(_AnimationTrigger)) {
        ChangeAnimation("Sliding_Return");
        runAnimeWait = 0.5f;
      } else {
        ExecWait();
      }
    }
  }
  if (SlidingInputWaitTime > 0) SlidingInputWaitTime -= deltaTime;

  // The racer runs by itself along its heading.
  if (SlipTime <= 0 && SlidingInputWaitTime <= 0) {
    MaxSpeed = RUNSPEED_MAX;
    Accel = Rotation * engine::kForward * RUN_POWER;
    if (runAnimeWait <= 0) ChangeAnimation("Run");
  }

  float target = 0;  // camera lag the steering asks for, degrees
  float rate = 0;    // degrees per frame towards it
  if (IsPowerCharaging()) {
    const Vec3 power = GetMovePower();
    RotateY += 2 * power.z;
    Rotation = engine::Yaw(RotateY);
    target = -20 * power.z;
    rate = 0.4f;
    // Pulling the stick back charges.
    if (power.x > 0.2f) CharageTime = std::min(CharageTime + deltaTime, CharageTimeMax);
  } else {
    if (CharageTime >= CharageTimeMax) {
      MaxSpeed = SLIDING_SPEED_MAX;
      Accel = Rotation * engine::kForward * SLIDING_POWER;
      ExecSliding();
    }
    CharageTime = 0;
    target = 0;
    rate = 1.5f;
  }

  const float step = rate * (target - DelayRotateYParam >= 0 ? 1.0f : -1.0f);
  DelayRotateYParam += step;
  DelayRotateYParam =
      step < 0 ? std::max(DelayRotateYParam, target) : std::min(DelayRotateYParam, target);
  DelayRotateY = DelayRotateYParam + RotateY;

  if (runAnimeWait > 0) runAnimeWait -= deltaTime;
}
