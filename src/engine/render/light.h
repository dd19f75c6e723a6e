#pragma once
// "Light": {"color": [r, g, b], "intensity": 1, "shadows": true}
// The scene's one directional light, shining along its object's forward. With shadows on, it
// casts a shadow map fitted to what the main camera sees.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Light : public Component {
 public:
  Light();
  ~Light() override;
  void Awake() override;
  void Configure(const nlohmann::json& settings) override;

  // The first active and enabled light of `world` in the order they woke, or null.
  static Light* Main(const World& world);
  Vec3 direction() const;  // unit, the way the light travels

  Vec3 color{1, 0.97f, 0.9f};
  float intensity = 1;
  bool shadows = true;
  // 0..1: how dark a shadow gets (1: only ambient light remains).
  float shadowStrength = 0.65f;
};

}  // namespace engine
