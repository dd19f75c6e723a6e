#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/render/json_read.h"

namespace engine {

Light::Light() = default;

void Light::Awake() {
  ListInWorld(typeid(Light));
}

Light::~Light() = default;

void Light::Configure(const nlohmann::json& s) {
  ReadVec3(s, "color", color);
  ReadNumber(s, "intensity", intensity);
  ReadBool(s, "shadows", shadows);
  ReadNumber(s, "shadowStrength", shadowStrength);
  shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
}

Light* Light::Main(const World& world) {
  for (Component* c : Listed(world, typeid(Light))) {
    if (c->isActiveAndEnabled()) return static_cast<Light*>(c);
  }
  return nullptr;
}

Vec3 Light::direction() const {
  return Normalize(gameObject().transform().forward());
}

}  // namespace engine
