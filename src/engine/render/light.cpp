/*
 * Enters each light in its world's list on waking, reads its settings from JSON, and finds the
 * main light by scanning that list for the first active one.
 */
#include "engine/render/light.h"

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"

namespace engine {

Light::Light() = default;

void Light::Awake() {
  ListInWorld(typeid(Light));
}

Light::~Light() = default;

void Light::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("color", color);
  read.Read("intensity", intensity, AtLeast(0));
  read.Read("shadows", shadows);
  read.Read("shadowStrength", shadowStrength, Between(0, 1));
}

Light* Light::Main(const World& world) {
  // The cast below relies on Awake listing lights under this same type key.
  for (Component* c : Listed(world, typeid(Light))) {
    if (c->isActiveAndEnabled()) return static_cast<Light*>(c);
  }
  return nullptr;
}

Vec3 Light::direction() const {
  return Normalize(gameObject().transform().forward());
}

}  // namespace engine
