// The racer view's pieces that other engine subsystems draw: the animator, the particle
// effects, the renderers' materials and shadows, and the UI widgets of gauge and name plate.
// Each subsystem is used where the build has it; without it the piece is left alone.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "presentation/character_view.h"

#if __has_include("engine/anim/animator.h")
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#define SLIDERUN_HAS_ANIM 1
#endif
#if __has_include("engine/fx/particle_system.h")
#include "engine/fx/particle_system.h"
#define SLIDERUN_HAS_FX 1
#endif
#if __has_include("engine/render/mesh_renderer.h")
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#define SLIDERUN_HAS_RENDER 1
#endif
#if __has_include("engine/ui/slider.h")
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#define SLIDERUN_HAS_UI 1
#endif

namespace {

void Show(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

#if SLIDERUN_HAS_FX
engine::ParticleSystem* EffectOf(engine::SceneObject* object) {
  if (!object) return nullptr;
  if (auto* fx = object->GetComponent<engine::ParticleSystem>()) return fx;
  return object->GetComponentInChildren<engine::ParticleSystem>(true);
}
#endif

}  // namespace

void CharacterView::BindAnimator(engine::SceneObject& body) {
#if SLIDERUN_HAS_ANIM
  _Animator = body.GetComponent<engine::Animator>();
  if (!_Animator) _Animator = body.GetComponentInChildren<engine::Animator>(true);
  if (!_Animator) {
    engine::Log::Error("Body model \"" + std::string(PLAYER_MODEL_PATH) + "\" has no Animator");
    return;
  }
  _AnimatorController = engine::AnimatorController::Load(ANIMATOR_CONTROLLER_PATH);
  // This racer's own parameters and state; a controller that did not load leaves the pose.
  if (_AnimatorController) _Animator->SetController(_AnimatorController);
#else
  (void)body;
#endif
}

void CharacterView::FindEffects(engine::SceneObject& root) {
  engine::SceneObject* run = FindPart(root, "Eff_Dash_001/Eff_Ripples_001");
  engine::SceneObject* wave = FindPart(root, "Eff_Wave_001");
  goalEffectObject_ = FindPart(root, "Eff_Goal_001");
  victoryEffectObject_ = FindPart(root, "Eff_Victory_001");
#if SLIDERUN_HAS_FX
  _RunEffect = EffectOf(run);
  _SlidingEffect = EffectOf(wave);
  _GoalEffect = EffectOf(goalEffectObject_);
  _VictoryEffect = EffectOf(victoryEffectObject_);
#else
  (void)run;
  (void)wave;
#endif
  EnableSlidingEffect(false);
  DispOffVictoryEffect();
}

void CharacterView::FindGauge() {
#if SLIDERUN_HAS_UI
  if (!arrowTop) return;
  if (engine::SceneObject* slider = FindPart(*arrowTop, "Canvas/Slider")) {
    chargeSlider = slider->GetComponent<engine::Slider>();
  }
  if (engine::SceneObject* fill = FindPart(*arrowTop, "Canvas/Slider/Fill Area/Fill")) {
    chargeColorImage = fill->GetComponent<engine::Image>();
  }
#endif
}

void CharacterView::FindNameText() {
#if SLIDERUN_HAS_UI
  if (nameTextTop) nameText = nameTextTop->GetComponentInChildren<engine::Text>(true);
#endif
}

void CharacterView::CollectRenderers() {
  allMeshs.clear();
  allSkinMeshs.clear();
#if SLIDERUN_HAS_RENDER
  engine::SceneObject* root = player();
  if (!root) return;
  std::vector<engine::MeshRenderer*> renderers;
  root->GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
      allSkinMeshs.push_back(skinned);
    } else {
      allMeshs.push_back(r);
    }
  }
#endif
}

void CharacterView::ApplyBodyMaterial(engine::SceneObject& bodyPart,
                                      const std::string& materialPath) {
#if SLIDERUN_HAS_RENDER
  std::shared_ptr<engine::Material> material = engine::LoadMaterial(materialPath);
  if (auto* skinned = bodyPart.GetComponent<engine::SkinnedMeshRenderer>()) {
    skinned->SetMaterials(std::vector<std::shared_ptr<engine::Material>>{material});
  }
  for (const auto& component : bodyPart.components()) {
    auto* mesh = dynamic_cast<engine::MeshRenderer*>(component.get());
    if (mesh && !dynamic_cast<engine::SkinnedMeshRenderer*>(mesh)) {
      mesh->SetMaterials(std::vector<std::shared_ptr<engine::Material>>{material});
    }
  }
#else
  (void)bodyPart;
  (void)materialPath;
#endif
}

void CharacterView::SetShadowActive(bool active) {
  shadow = active;
  CollectRenderers();
#if SLIDERUN_HAS_RENDER
  for (engine::MeshRenderer* r : allMeshs) r->SetCastShadows(active);
  for (engine::SkinnedMeshRenderer* r : allSkinMeshs) r->SetCastShadows(active);
#endif
}

void CharacterView::ResetAnimatorTrigger(const std::string& trigger) {
#if SLIDERUN_HAS_ANIM
  if (_Animator) _Animator->ResetTrigger(trigger);
#else
  (void)trigger;
#endif
}

void CharacterView::SetAnimatorTrigger(const std::string& trigger) {
#if SLIDERUN_HAS_ANIM
  if (_Animator) _Animator->SetTrigger(trigger);
#else
  (void)trigger;
#endif
}

void CharacterView::SetAnimatorSpeed(float speed) {
#if SLIDERUN_HAS_ANIM
  if (_Animator) _Animator->SetSpeed(speed);
#else
  (void)speed;
#endif
}

void CharacterView::SetAnimatorSpeed(const std::string& parameter, float value) {
#if SLIDERUN_HAS_ANIM
  if (_Animator) _Animator->SetFloat(parameter, value);
#else
  (void)parameter;
  (void)value;
#endif
}

void CharacterView::SetAnimatorSlidingType(const std::string& parameter, int value) {
#if SLIDERUN_HAS_ANIM
  if (_Animator) _Animator->SetInteger(parameter, value);
#else
  (void)parameter;
  (void)value;
#endif
}

void CharacterView::SetWaitType(int type) {
  SetAnimatorSlidingType("Wait_Type", type);
}

void CharacterView::EnableSlidingEffect(bool enable) {
#if SLIDERUN_HAS_FX
  if (!_SlidingEffect) return;
  if (enable) {
    _SlidingEffect->Play(true);
  } else {
    _SlidingEffect->Stop(true);
  }
#else
  (void)enable;
#endif
}

void CharacterView::DispOnGoalEffect() {
  Show(goalEffectObject_, true);
#if SLIDERUN_HAS_FX
  if (_GoalEffect) _GoalEffect->Play(true);
#endif
}

void CharacterView::DispOffGoalEffect() {
  Show(goalEffectObject_, false);
}

void CharacterView::DispOnVictoryEffect() {
  Show(victoryEffectObject_, true);
#if SLIDERUN_HAS_FX
  if (_VictoryEffect) _VictoryEffect->Play(true);
#endif
}

void CharacterView::DispOffVictoryEffect() {
  Show(victoryEffectObject_, false);
}

void CharacterView::SetCharageSliderValue(float value) {
#if SLIDERUN_HAS_UI
  if (chargeSlider) chargeSlider->SetValue(value);
#else
  (void)value;
#endif
}

void CharacterView::SetCharageImageColor(const engine::ColorRGBA& color) {
#if SLIDERUN_HAS_UI
  if (chargeColorImage) chargeColorImage->SetColor(color);
#else
  (void)color;
#endif
}

void CharacterView::SetNameText(const std::string& text) {
#if SLIDERUN_HAS_UI
  if (nameText) nameText->SetText(text);
#else
  (void)text;
#endif
}
