/*
 * Each request runs its callback at once if one is set, and is not kept for later if none is.
 * Impact and hammer positions are stored first, so their callbacks already find the new value in
 * the field.
 */
#include "race/ingame_effect_model.h"

void IngameEffectModel::ExecImpactEffect(const engine::Vec3& pos) {
  ImpactEffectPos = pos;
  if (ImpactEffectDelegate) ImpactEffectDelegate(pos);
}

void IngameEffectModel::ExecGetCoinEffect(const engine::Vec3& pos) {
  if (GetCoinEffectDelegate) GetCoinEffectDelegate(pos);
}

void IngameEffectModel::ExecHammerEffect(const engine::Vec3& pos) {
  HammerEffectPos = pos;
  if (HammerEffectDelegate) HammerEffectDelegate(pos);
}

void IngameEffectModel::Startup() {
  if (StartDelegate) StartDelegate();
}

void IngameEffectModel::ClearDelegate() {
  ImpactEffectDelegate = nullptr;
  GetCoinEffectDelegate = nullptr;
  HammerEffectDelegate = nullptr;
  StartDelegate = nullptr;
}
