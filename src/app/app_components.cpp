/*
 * Connects the application's start and its frame loop to the engine's component callbacks. Adding
 * a BootApp runs the whole start-up through AppMain, which registers the game's components and
 * creates the persistent object carrying GameSceneController. From then on that controller's
 * Update drives the scene model, while BootApp takes itself out at its first Update.
 */
#include "app/app_components.h"

#include "app/app_main.h"
#include "app/game_scene_model.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "presentation/bill_board_component.h"
#include "presentation/camera_framing.h"
#include "presentation/drag_checker.h"
#include "presentation/exec_effect_component.h"
#include "presentation/link_postion.h"
#include "presentation/nav_mesh_dir_component.h"
#include "presentation/player_component.h"
#include "presentation/player_state_display.h"
#include "presentation/touch_panel_component.h"
#include "registry/model_manager.h"
#include "screens/controls_hint.h"
#include "screens/goal_ui_component.h"

void BootApp::Awake() {
  AppMain::initialize(gameObject().world(), seedOverride);
}

void BootApp::Update() {
  // Destroys the object that holds this component, not the component alone, so nothing lasting
  // should share that object.
  engine::Destroy(gameObject().world(), &gameObject());
}

void GameSceneController::Update() {
  // Relies on ModelManager being initialized, which AppMain does before it adds this component.
  ModelManager::GameSceneModel().update();
}

// The string is the key a class is registered under, separate from the class name, so LinkPostion
// has to keep its spelling wherever it is looked up by name.
void RegisterGameComponents() {
  engine::ComponentRegistry::Register<BootApp>("BootApp");
  engine::ComponentRegistry::Register<GameSceneController>("GameSceneController");
  engine::ComponentRegistry::Register<AppQuitDelegate>("AppQuitDelegate");
  engine::ComponentRegistry::Register<TouchPanelComponent>("TouchPanelComponent");
  engine::ComponentRegistry::Register<GoalUIComponent>("GoalUIComponent");
  engine::ComponentRegistry::Register<ControlsHint>("ControlsHint");
  engine::ComponentRegistry::Register<ResultUIComponent>("ResultUIComponent");
  engine::ComponentRegistry::Register<DragChecker>("DragChecker");
  engine::ComponentRegistry::Register<PlayerComponent>("PlayerComponent");
  engine::ComponentRegistry::Register<NavMeshDirComponent>("NavMeshDirComponent");
  engine::ComponentRegistry::Register<LinkPostion>("LinkPostion");
  engine::ComponentRegistry::Register<CameraFraming>("CameraFraming");
  engine::ComponentRegistry::Register<BillBoardComponent>("BillBoardComponent");
  engine::ComponentRegistry::Register<PlayerStateDisplay>("PlayerStateDisplay");
  engine::ComponentRegistry::Register<ExecEffectComponent>("ExecEffectComponent");
}
