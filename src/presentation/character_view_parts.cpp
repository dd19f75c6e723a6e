// The racer view's pieces that other engine subsystems draw: the animator, the particle
// effects, the renderers' materials and shadows, and the UI widgets of gauge and name plate.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "presentation/character_view.h"

namespace {

void Show(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void CharacterView::BindAnimator(engine::SceneObject& body) {}

void CharacterView::FindEffects(engine::SceneObject& root) {
  FindPart(root, "Eff_Dash_001/Eff_Ripples_001");
  FindPart(root, "Eff_Wave_001");
  goalEffectObject_ = FindPart(root, "Eff_Goal_001");
  victoryEffectObject_ = FindPart(root, "Eff_Victory_001");
  DispOffVictoryEffect();
}

void CharacterView::FindGauge() {}

void CharacterView::FindNameText() {}

void CharacterView::CollectRenderers() {}

void CharacterView::ApplyBodyMaterial(engine::SceneObject& bodyPart,
                                      const std::string& materialPath) {}

void CharacterView::ResetAnimatorTrigger(const std::string& trigger) {}

void CharacterView::SetAnimatorTrigger(const std::string& trigger) {}

void CharacterView::SetAnimatorSpeed(float speed) {}

void CharacterView::SetAnimatorSpeed(const std::string& parameter, float value) {}

void CharacterView::SetAnimatorSlidingType(const std::string& parameter, int value) {}

void CharacterView::SetWaitType(int type) {
  SetAnimatorSlidingType("Wait_Type", type);
}

void CharacterView::EnableSlidingEffect(bool enable) {}

void CharacterView::SetShadowActive(bool active) {
  shadow = active;
  CollectRenderers();
}

void CharacterView::DispOnGoalEffect() {
  Show(goalEffectObject_, true);
}

void CharacterView::DispOffGoalEffect() {
  Show(goalEffectObject_, false);
}

void CharacterView::DispOnVictoryEffect() {
  Show(victoryEffectObject_, true);
}

void CharacterView::DispOffVictoryEffect() {
  Show(victoryEffectObject_, false);
}

void CharacterView::SetCharageSliderValue(float value) {}

void CharacterView::SetCharageImageColor(const engine::ColorRGBA& color) {}

void CharacterView::SetNameText(const std::string& text) {}
