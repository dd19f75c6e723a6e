#pragma once
// On the main camera's object: every frame the camera takes its place from the race camera
// model, measured in the frame of the followed racer turned by the player's delayed heading plus
// a quarter turn. Without a target the camera stays where it is.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

class LinkPostion : public engine::Component {
 public:
  void SetTarget(engine::SceneObject* target);
  // The followed object, or null (also once it is gone).
  engine::SceneObject* Target() const;
  // Places the camera now.
  void UpdateTransform();

  void LateUpdate() override { UpdateTransform(); }

 private:
  engine::ObjectHandle target_;
};
