#include "app/autoplay_racer.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "race/ingame_character_model.h"
#include "race/ingame_touch_model.h"
#include "registry/model_manager.h"

namespace autoplay {
namespace {

// Path points nearer than this (horizontally) are where the racer already is, as for the
// computer racers' steering.
constexpr float kUnderfoot = 0.1f;
// A path bend within this angle still counts as straight on (cosine of about 20 degrees).
constexpr float kStraightCos = 0.94f;
// A full slide covers about this much ground: a straight this long takes one.
constexpr float kSlideRoom = 7;
// The finger drags past the stick's radius (the game keeps the stick within it): full power.
constexpr float kDragBeyond = 1.25f;
// The finger moves again only for a change of at least this many pixels.
constexpr float kMoveStep = 1.5f;
// A short tap holds for this many frames, short of the second a full charge takes, and lifts
// for a moment before the next.
constexpr int kTapMin = 15, kTapMax = 27;
constexpr int kTapLiftMin = 2, kTapLiftMax = 6;
// The edge hugger pushes this far left for every metre ahead.
constexpr float kEdgeLean = 0.6f;

engine::Vec3 Flat(const engine::Vec3& v) {
  return {v.x, 0, v.z};
}

engine::NavMeshAgent* PlayerAgent(const IngameCharacterModel& player) {
  engine::Rigidbody* body = player.DelegateGetRigidbody ? player.DelegateGetRigidbody() : nullptr;
  return body ? body->gameObject().GetComponentInChildren<engine::NavMeshAgent>() : nullptr;
}

}  // namespace

std::optional<PathAhead> PlayerPathAhead(const IngameCharacterModel& player) {
  engine::NavMeshAgent* agent = PlayerAgent(player);
  if (!agent || !agent->hasPath()) return std::nullopt;
  const engine::Vec3 at = Flat(agent->gameObject().transform().position());
  const auto corners = agent->corners();
  PathAhead ahead;
  size_t i = 0;
  for (; i < corners.size(); ++i) {
    const engine::Vec3 d = Flat(corners[i]) - at;
    if (glm::length(d) > kUnderfoot) {
      ahead.direction = glm::normalize(d);
      ahead.straight = glm::length(d);
      break;
    }
  }
  if (i == corners.size()) return std::nullopt;
  for (size_t j = i + 1; j < corners.size(); ++j) {
    const engine::Vec3 segment = Flat(corners[j]) - Flat(corners[j - 1]);
    const float length = glm::length(segment);
    if (length < kUnderfoot) continue;
    if (glm::dot(segment / length, ahead.direction) < kStraightCos) break;
    ahead.straight += length;
  }
  return ahead;
}

std::optional<RacingStyle> RacingStyleNamed(std::string_view name) {
  if (name == "bot") return RacingStyle::Bot;
  if (name == "hint") return RacingStyle::Hint;
  if (name == "nocharge") return RacingStyle::NoCharge;
  if (name == "taps") return RacingStyle::Taps;
  if (name == "edge") return RacingStyle::Edge;
  return std::nullopt;
}

engine::Vec2 StickOffsetFor(const engine::Vec3& worldDirection, float radius) {
  return engine::Vec2(worldDirection.z, -worldDirection.x) * radius;
}

void RacingFinger::Begin(int64_t frame, engine::Vec2 screen) {
  anchor_ = {screen.x * random_.Range(0.4f, 0.6f), screen.y * random_.Range(0.2f, 0.35f)};
  nextPress_ = frame + random_.Range(3, 12);
  fullSince_ = -1;
  slides_ = 0;
  lastDirection_ = {-1, 0, 0};
}

void RacingFinger::End(int64_t frame, Finger& finger) {
  finger.Lift(frame);
}

bool RacingFinger::WantsRelease(const IngameCharacterModel& player, const PathAhead& path,
                                int64_t frame) {
  const bool full = player.CharageTime >= player.CharageTimeMax && player.SlipTime <= 0;
  if (!full) {
    fullSince_ = -1;
    return false;
  }
  if (fullSince_ < 0) {
    fullSince_ = frame;
    patience_ = random_.Range(30, 90);
  }
  if (player.onTheFly) return false;
  return path.straight >= kSlideRoom || frame - fullSince_ >= patience_;
}

bool RacingFinger::ScriptedWantsRelease(const IngameCharacterModel& player, int64_t frame) const {
  switch (style_) {
    case RacingStyle::NoCharge:
      return false;
    case RacingStyle::Taps:
      return frame - pressedAt_ >= tapLength_;
    default:
      return player.CharageTime >= player.CharageTimeMax && player.SlipTime <= 0;
  }
}

engine::Vec3 RacingFinger::ScriptedDirection() const {
  if (style_ == RacingStyle::Edge) return glm::normalize(engine::Vec3(-1, 0, -kEdgeLean));
  return {-1, 0, 0};
}

void RacingFinger::Step(int64_t frame, Finger& finger) {
  const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  const bool scripted = style_ != RacingStyle::Bot;
  const PathAhead path = scripted ? PathAhead{ScriptedDirection(), 0}
                                  : PlayerPathAhead(player).value_or(PathAhead{lastDirection_, 0});
  lastDirection_ = path.direction;
  if (!finger.down()) {
    if (frame < nextPress_) return;
    finger.Press(anchor_, frame);
    lastTarget_ = anchor_;
    pressedAt_ = frame;
    if (style_ == RacingStyle::Taps) tapLength_ = random_.Range(kTapMin, kTapMax);
    return;
  }
  if (scripted ? ScriptedWantsRelease(player, frame) : WantsRelease(player, path, frame)) {
    finger.Lift(frame);
    fullSince_ = -1;
    if (style_ == RacingStyle::Taps) {
      nextPress_ = frame + random_.Range(kTapLiftMin, kTapLiftMax);
      return;
    }
    ++slides_;
    // Back on the panel at once to steer the slide; the charge waits for the slide's lock.
    nextPress_ = frame + random_.Range(3, 9);
    return;
  }
  const float radius = ModelManager::IngameTouchModel().StickDistanceMax * kDragBeyond;
  const engine::Vec2 target = anchor_ + StickOffsetFor(path.direction, radius);
  if (glm::length(target - lastTarget_) >= kMoveStep) {
    finger.Move(target, frame);
    lastTarget_ = target;
  }
}

}  // namespace autoplay
