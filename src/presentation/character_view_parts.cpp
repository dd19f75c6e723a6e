// The racer view's pieces that other engine subsystems draw: the animator, the particle
// effects, the renderers' materials and shadows, and the UI widgets of gauge and name plate.
// A racer without one of these pieces (a model lacking its animator, say) leaves it alone.
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "presentation/character_view.h"

namespace {

void Show(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Prefers a system on the object itself and falls back to one below it. Null in gives null out, so
// FindEffects can pass on a part that FindPart did not find.
engine::ParticleSystem* EffectOf(engine::SceneObject* object) {
  if (!object) return nullptr;
  if (auto* fx = object->GetComponent<engine::ParticleSystem>()) return fx;
  return object->GetComponentInChildren<engine::ParticleSystem>(true);
}

}  // namespace

void CharacterView::BindAnimator(engine::SceneObject& body) {
  _Animator = body.GetComponent<engine::Animator>();
  if (!_Animator) _Animator = body.GetComponentInChildren<engine::Animator>(true);
  if (!_Animator) {
    engine::Log::Error("Body model \"" + std::string(PLAYER_MODEL_PATH) + "\" has no Animator");
    return;
  }
  // Loaded only when there is an Animator to drive. The member shares ownership of the controller
  // until ForgetParts releases it.
  _AnimatorController = engine::AnimatorController::Load(world_, ANIMATOR_CONTROLLER_PATH);
  // This racer's own parameters and state; a controller that did not load leaves the pose.
  if (_AnimatorController) _Animator->SetController(_AnimatorController);
}

// Goal and victory keep their objects beside their particle systems, because showing and hiding
// acts on the object. Sliding and victory are switched off here, Create hides the goal effect
// later, and the run effect stays as the template has it.
void CharacterView::FindEffects(engine::SceneObject& root) {
  engine::SceneObject* run = FindPart(root, "Eff_Dash_001/Eff_Ripples_001");
  engine::SceneObject* wave = FindPart(root, "Eff_Wave_001");
  goalEffectObject_ = FindPart(root, "Eff_Goal_001");
  victoryEffectObject_ = FindPart(root, "Eff_Victory_001");
  _RunEffect = EffectOf(run);
  _SlidingEffect = EffectOf(wave);
  _GoalEffect = EffectOf(goalEffectObject_);
  _VictoryEffect = EffectOf(victoryEffectObject_);
  EnableSlidingEffect(false);
  DispOffVictoryEffect();
}

void CharacterView::FindGauge() {
  if (!arrowTop) return;
  if (engine::SceneObject* slider = FindPart(*arrowTop, "Canvas/Slider")) {
    chargeSlider = slider->GetComponent<engine::Slider>();
  }
  // The fill lies below the slider, so a template without "Canvas/Slider" reports both paths.
  // Value and colour are separate widgets, and either works without the other.
  if (engine::SceneObject* fill = FindPart(*arrowTop, "Canvas/Slider/Fill Area/Fill")) {
    chargeColorImage = fill->GetComponent<engine::Image>();
  }
}

void CharacterView::FindNameText() {
  if (nameTextTop) nameText = nameTextTop->GetComponentInChildren<engine::Text>(true);
}

void CharacterView::CollectRenderers() {
  // Emptied before the root is looked up, so repeated calls add no duplicates and a deleted racer
  // leaves both lists empty.
  allMeshs.clear();
  allSkinMeshs.clear();
  engine::SceneObject* root = player();
  if (!root) return;
  std::vector<engine::MeshRenderer*> renderers;
  root->GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    // A skinned renderer is also a MeshRenderer and arrives in the same list, so the cast is what
    // sorts the two kinds apart.
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
      allSkinMeshs.push_back(skinned);
    } else {
      allMeshs.push_back(r);
    }
  }
}

void CharacterView::ApplyBodyMaterial(engine::SceneObject& bodyPart,
                                      const std::string& materialPath) {
  std::shared_ptr<engine::Material> material = engine::LoadMaterial(world_, materialPath);
  if (auto* skinned = bodyPart.GetComponent<engine::SkinnedMeshRenderer>()) {
    // The list of one replaces the renderer's whole material list, and the renderers of this part
    // share the same material object.
    skinned->SetMaterials(std::vector<std::shared_ptr<engine::Material>>{material});
  }
  for (const auto& component : bodyPart.components()) {
    auto* mesh = dynamic_cast<engine::MeshRenderer*>(component.get());
    // The second cast leaves out skinned renderers, which pass the first one as well and were
    // handled above.
    if (mesh && !dynamic_cast<engine::SkinnedMeshRenderer*>(mesh)) {
      mesh->SetMaterials(std::vector<std::shared_ptr<engine::Material>>{material});
    }
  }
}

// The flag is stored even when no racer exists. ChangeHead and ChangeBodyMaterial pass it back in,
// which is why the renderers are gathered again before it is applied.
void CharacterView::SetShadowActive(bool active) {
  shadow = active;
  CollectRenderers();
  for (engine::MeshRenderer* r : allMeshs) r->SetCastShadows(active);
  for (engine::SkinnedMeshRenderer* r : allSkinMeshs) r->SetCastShadows(active);
}

void CharacterView::ResetAnimatorTrigger(const std::string& trigger) {
  if (_Animator) _Animator->ResetTrigger(trigger);
}

void CharacterView::SetAnimatorTrigger(const std::string& trigger) {
  if (_Animator) _Animator->SetTrigger(trigger);
}

// Sets the animator's overall speed; the overload with a parameter name writes a float parameter
// of the controller instead.
void CharacterView::SetAnimatorSpeed(float speed) {
  if (_Animator) _Animator->SetSpeed(speed);
}

void CharacterView::SetAnimatorSpeed(const std::string& parameter, float value) {
  if (_Animator) _Animator->SetFloat(parameter, value);
}

// Writes whichever integer parameter is named, not just a sliding one: SetWaitType goes through it
// too.
void CharacterView::SetAnimatorSlidingType(const std::string& parameter, int value) {
  if (_Animator) _Animator->SetInteger(parameter, value);
}

void CharacterView::SetWaitType(int type) {
  SetAnimatorSlidingType("Wait_Type", type);
}

void CharacterView::EnableSlidingEffect(bool enable) {
  if (!_SlidingEffect) return;
  if (enable) {
    _SlidingEffect->Play(true);
  } else {
    _SlidingEffect->Stop(true);
  }
}

void CharacterView::DispOnGoalEffect() {
  // Shown before Play, so the system starts on an object that is already active.
  Show(goalEffectObject_, true);
  if (_GoalEffect) _GoalEffect->Play(true);
}

void CharacterView::DispOffGoalEffect() {
  // Only hides the object; the particle system gets no Stop call, and DispOnGoalEffect calls Play
  // again.
  Show(goalEffectObject_, false);
}

void CharacterView::DispOnVictoryEffect() {
  Show(victoryEffectObject_, true);
  if (_VictoryEffect) _VictoryEffect->Play(true);
}

void CharacterView::DispOffVictoryEffect() {
  Show(victoryEffectObject_, false);
}

void CharacterView::SetCharageSliderValue(float value) {
  if (chargeSlider) chargeSlider->SetValue(value);
}

void CharacterView::SetCharageImageColor(const engine::ColorRGBA& color) {
  if (chargeColorImage) chargeColorImage->SetColor(color);
}

void CharacterView::SetNameText(const std::string& text) {
  if (nameText) nameText->SetText(text);
}
