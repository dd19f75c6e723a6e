/*
 * Maps screen-pixel vectors to course directions: with radius 50, 25 pixels right gives (0, 0,
 * 0.5).
 */
#include "race/ingame_touch_model.h"

engine::Vec3 IngameTouchModel::GetStickPower() const {
  const engine::Vec2 d = (StickPos - CircleCenterPos) / StickDistanceMax;
  return {-d.y, 0, d.x};
}

engine::Vec3 IngameTouchModel::GetFlickPower() const {
  const engine::Vec2 n = engine::Normalize(FlickVector);
  return {-n.y, 0, n.x};
}
