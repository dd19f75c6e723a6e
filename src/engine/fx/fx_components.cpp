/*
 * Puts ParticleSystem into ComponentRegistry, separately from RegisterEngineComponents, which does
 * not include it.
 */
#include "engine/fx/fx_components.h"

#include "engine/core/component_registry.h"
#include "engine/fx/particle_system.h"

namespace engine {

void RegisterFxComponents() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
