#pragma once
// What a racer's rules read from the physics world, as plain values: its own body, a beginning
// contact, a trigger overlap. The engine entry points of IngameCharacterModel fill them from the
// physics types; tests build them directly.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

class IngameCharacterModel;

namespace engine {
class Rigidbody;
class Collider;
class SceneObject;
}  // namespace engine

struct RacerBody {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 velocity{0, 0, 0};
  engine::Vec3 forward{0, 0, 1};  // the body's +Z in world axes
};

// A solid contact that begins.
struct RacerContact {
  std::string otherName;                       // the other collider's scene object, as named
  IngameCharacterModel* otherRacer = nullptr;  // set when that object carries a racer binding
  std::optional<RacerBody> otherBody;          // the other racer's body, when there is one
  std::vector<engine::Vec3> points;            // contact points, world
  engine::Vec3 relativeVelocity{0, 0, 0};
};

// A trigger overlap that begins.
struct RacerTouch {
  std::string otherName;
  IngameCharacterModel* otherRacer = nullptr;
  std::optional<RacerBody> otherBody;
};

// Implemented by the component that binds a racer model to its scene object, so a contact can
// find the racer behind the other collider.
class RacerBinding {
 public:
  virtual ~RacerBinding() = default;
  virtual IngameCharacterModel* GetRacerModel() const = 0;
  // The racer model is going away (it may go before its scene object at the end of a run): the
  // binding drops it without touching it.
  virtual void ForgetRacerModel() {}
};

// The plain view of an engine body; nullopt without a body.
std::optional<RacerBody> ReadRacerBody(const engine::Rigidbody* body);
// The racer bound to the scene object, or null.
IngameCharacterModel* FindRacer(const engine::SceneObject& object);
