/*
 * Faces the object away from the main camera, keeping its rotation when there is none.
 */
#include "presentation/bill_board_component.h"

#include "engine/core/scene_object.h"
#include "presentation/main_camera.h"

void BillBoardComponent::LateUpdate() {
  engine::SceneObject* camera = MainCameraObject(gameObject().world());
  if (!camera) return;
  const engine::Vec3 c = camera->transform().position();
  const engine::Vec3 p = gameObject().transform().position();
  // Camera (0, 0), object (3, 4): direction (0.6, 0.8, 0).
  const engine::Vec3 away = engine::Normalize(engine::Vec3(p.x - c.x, p.y - c.y, 0));
  gameObject().transform().SetRotation(engine::LookRotation(away));
}
