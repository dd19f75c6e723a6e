#pragma once
// The bot's racing finger: it holds a finger down to run and charge, drags it to steer along the
// navigation direction the player's racer is given (the path to the goal its view plans every
// frame), and lifts a full charge where the path runs straight ahead, so the racer slides; then
// it presses again at once to steer the slide and charge anew. After a slip it simply keeps
// holding: the charge starts again when the slip ends.
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/autoplay_finger.h"
#include "app/autoplay_random.h"
#include "engine/core/math.h"

class IngameCharacterModel;

namespace autoplay {

// Where the player's path to the goal leads from the racer now.
struct PathAhead {
  engine::Vec3 direction{-1, 0, 0};  // flat, unit length: towards the next corner
  float straight = 0;                // metres the path runs on within a small angle of it
};

// From the navigation agent on the player's racer; none while it has no path.
std::optional<PathAhead> PlayerPathAhead(const IngameCharacterModel& player);

// The screen offset (pixels, origin bottom-left) that pushes the racer's stick towards a flat
// world direction: the race camera looks along -X, so screen up is -X and screen right +Z.
engine::Vec2 StickOffsetFor(const engine::Vec3& worldDirection, float radius);

// How the finger races. The bot steers along the path and picks its slides; the others are the
// scripted players of the balance report, who never look at the path: each plays one way a
// newcomer might, always pushing the same way.
enum class RacingStyle {
  Bot,       // steers along the path, lifts a full charge where it runs straight
  Hint,      // does what the countdown's hint shows: pushes straight up, lifts every full charge
  NoCharge,  // pushes straight up and never lets go, so it never slides
  Taps,      // pushes straight up in presses too short to fill the charge, lifting briefly
  Edge,      // pushes up and to the left, along the left edge, lifting every full charge
};

// The style of a command-line name ("bot", "hint", "nocharge", "taps", "edge").
std::optional<RacingStyle> RacingStyleNamed(std::string_view name);

class RacingFinger {
 public:
  explicit RacingFinger(AutoplayRandom& random, RacingStyle style = RacingStyle::Bot)
      : random_(random), style_(style) {}

  // A new race: the first press comes after a moment of reaction.
  void Begin(int64_t frame, engine::Vec2 screen);
  // Plans this frame's finger from the player's racer.
  void Step(int64_t frame, Finger& finger);
  // The race is over: the finger lifts.
  void End(int64_t frame, Finger& finger);

  int slides() const { return slides_; }

 private:
  bool WantsRelease(const IngameCharacterModel& player, const PathAhead& path, int64_t frame);
  // The scripted players: this frame's lift, and the way they push.
  bool ScriptedWantsRelease(const IngameCharacterModel& player, int64_t frame) const;
  engine::Vec3 ScriptedDirection() const;

  AutoplayRandom& random_;
  RacingStyle style_;
  int64_t pressedAt_ = 0;       // frame of the last press
  int64_t tapLength_ = 0;       // frames the current short tap holds
  engine::Vec2 anchor_{0};      // where the finger goes down (the stick's centre)
  int64_t nextPress_ = 0;       // frame of the next press while lifted
  int64_t fullSince_ = -1;      // frame the charge became full, -1 while not full
  int64_t patience_ = 0;        // frames a full charge waits for a straight
  engine::Vec2 lastTarget_{0};  // where the finger was last moved
  engine::Vec3 lastDirection_{-1, 0, 0};
  int slides_ = 0;
};

}  // namespace autoplay
