/*
 * Turns one named animation event into a hammer effect request to the effect model, ignoring
 * events with other names.
 */
#include "presentation/exec_effect_component.h"

#include "engine/core/scene_object.h"
#include "race/ingame_effect_model.h"
#include "registry/model_manager.h"

void ExecEffectComponent::HammerEffect() {
  const engine::SceneObject* parent = gameObject().parent();
  // An object without a parent uses its own position.
  const engine::SceneObject& at = parent ? *parent : gameObject();
  ModelManager::IngameEffectModel().ExecHammerEffect(at.transform().position());
}

void ExecEffectComponent::OnAnimationEvent(const std::string& name) {
  if (name == HAMMER_EFFECT_EVENT) HammerEffect();
}
