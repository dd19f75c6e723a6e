/*
 * Keeps a process-wide list of lights that have woken, from which Main() picks the one for a
 * world. Awake() adds a light and the destructor removes it, so the list holds no dead pointers.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/json_read.h"

namespace engine {

// A function-local static, built on first use and so independent of static initialisation order.
std::vector<Light*>& Light::All() {
  static std::vector<Light*> lights;
  return lights;
}

Light::Light() = default;

void Light::Awake() {
  // Listed once attached and awake: an object still being built is never asked for.
  if (!listed_) All().push_back(this);
  listed_ = true;
}

Light::~Light() {
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Light::Configure(const nlohmann::json& s) {
  ReadVec3(s, "color", color);
  ReadNumber(s, "intensity", intensity);
  ReadBool(s, "shadows", shadows);
  ReadNumber(s, "shadowStrength", shadowStrength);
  // Clamped after reading, so a setting of 1.5 is stored as 1.
  shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
}

Light* Light::Main(const World& world) {
  for (Light* light : All()) {
    if (&light->gameObject().world() == &world && light->isActiveAndEnabled()) return light;
  }
  return nullptr;
}

Vec3 Light::direction() const {
  return Normalize(gameObject().transform().forward());
}

}  // namespace engine
