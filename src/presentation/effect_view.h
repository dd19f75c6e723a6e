#pragma once
// One short visual effect: a template of particle effects shown at a world position, played
// once on request and reused (the effect controller keeps pools of these).
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class World;
}  // namespace engine

class EffectView {
 public:
  // Builds the effect at the world origin, shown, with every particle effect in it set to play
  // once and stopped.
  void create(engine::World& world, const std::string& path);
  // Destroys the effect (at the end of the frame); harmless without one.
  void delete_();
  // Shows the effect and starts every particle effect in it from the beginning.
  void PlayEffect();
  // Stops every particle effect, then hides the effect.
  void StopEffect();
  void Startup() { StopEffect(); }
  void SetPos(const engine::Vec3& pos);
  // True while any of its particle effects still emits or has live particles.
  bool IsAliveEffect() const;
  void setActive(bool active);
  void setParent(engine::SceneObject* parent);

  // The effect's root object, or null.
  engine::SceneObject* prefab() const;
  const std::vector<engine::ParticleSystem*>& effects() const { return _effects; }

 private:
  engine::World* world_ = nullptr;
  engine::ObjectHandle _prefab;
  // Components of the root's subtree: valid while the root exists.
  std::vector<engine::ParticleSystem*> _effects;
};
