/*
 * Runs races without a screen on the game's own models, controllers and views. The constructor
 * fills the global registries, then builds the course and the racers; SetupRace enters Start and
 * starts the countdown, whose end switches the state to Playing. Each Frame queues touch events
 * and runs the world, whose Driver component calls back into Step, and RecordFinishes then copies
 * new arrivals from the goal order. The models, the resource manager and the resource root are
 * shared by the whole process, so two harnesses must not be alive at once.
 */
#include "support/race_harness.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "app/app_components.h"
#include "app/race_frame.h"
#include "audio/vibrate_util.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "presentation/character_view.h"
#include "presentation/effect_controller.h"
#include "presentation/nav_mesh_dir_component.h"
#include "presentation/npc_controller.h"
#include "presentation/npc_view.h"
#include "presentation/player_component.h"
#include "presentation/player_controller.h"
#include "presentation/player_view.h"
#include "presentation/stage_controller.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_start_ui_model.h"
#include "support/build_paths.h"
#include "util/game_context.h"

namespace race_harness {

// Reads into a table of its own, not the registered stage model, and puts the resource root back
// because the caller may have set another.
std::vector<int> ShippedStageIds() {
  StageInfoModel table;
  const std::string root = engine::Resources::Root();
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  table.AddJsonData("GameData/StageList");
  engine::Resources::SetRoot(root);
  std::vector<int> ids;
  for (const StageInfoEntity& row : table.GetEntitys()) ids.push_back(row.Id());
  return ids;
}
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kCoursePath = "Prefab/Test/RaceCourse";
// The test course's row in the stage table.
constexpr int kTestStageId = 900;
constexpr const char* kTouchPanelPath = "Prefab/UI/UITouchController";

// Where the finger goes down and how far up it drags (past the stick's 50 px radius).
const Vec2 kFingerDown(320, 400);
constexpr float kFingerDrag = 60;
constexpr int kDragFrames = 10;

}  // namespace

// One cycle lasts hold_ + rest_ frames. With the defaults 36 and 60, frame 0 sends Down, 1 to 35
// Move, 36 Up, 37 to 95 nothing, and 96 is Down again. Both counts must be at least 1, or the Up
// is never reached.
std::vector<engine::PointerEvent> ScriptedFinger::NextFrame() {
  const int t = frame_++ % (hold_ + rest_);
  if (t == 0) return {{engine::PointerPhase::Down, kFingerDown}};
  // At t = 5 the drag is 60 * 5 / 10 = 30 px, and it passes 50 px at t = 9 (54 px). From t = 10 it
  // stays at 60 while Move events go on.
  const float drag = kFingerDrag * std::min(t, kDragFrames) / kDragFrames;
  const Vec2 at = kFingerDown + drag_ * drag;
  if (t < hold_) return {{engine::PointerPhase::Move, at}};
  if (t == hold_) return {{engine::PointerPhase::Up, at}};
  return {};
}

// Stands where the game's frame object stands (first in the world): runs the in-game
// controller's per-frame step before any racer's components.
class RaceHarness::Driver : public engine::Component {
 public:
  // Set straight after AddComponent, before any frame runs. Not owned: the harness destroys the
  // world, so it outlives this component.
  RaceHarness* harness = nullptr;
  void Update() override { harness->Step(); }
};

RaceHarness::RaceHarness(const RaceOptions& options)
    : options_(options), previousRoot_(engine::Resources::Root()) {
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  world_ = std::make_unique<engine::World>();
  // The models are handed the world's address, so the world has to exist first.
  ModelManager::initialize(world_.get());
  // Seeded before the course and the racers are built, so that draws from this generator during
  // the building follow the seed too.
  world_->random().InitState(options_.seed);
  ModelManager::UserDataModel().SetNpcNum(options_.npcCount);
  ModelManager::IngameModel().SetIngameState(IngameModel::State::Title);
  // The state set here is the one RunUntilGoal waits for.
  ModelManager::IngameGoalModel().DelegateGoalPlayer = [] {
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Goal);
  };

  world_->CreateObject("GameSceneController")->AddComponent<Driver>()->harness = this;
  engine::PhysicsWorld::Of(*world_);  // the project's layer matrix
  world_->Instantiate(kTouchPanelPath);
  BuildCourse();

  playerController_ = std::make_unique<PlayerController>(*world_);
  npcController_ = std::make_unique<NPCController>(*world_);
  CreateRacers();
}

RaceHarness::~RaceHarness() {
  // The racers' objects go first: their bindings let go of the models.
  playerController_->deleteView();
  // The controllers themselves are destroyed as members after this body, when the world is already
  // gone, so their views have to be deleted here first.
  npcController_->deleteView();
  effectController_->deleteView();
  stageController_->deleteView();
  world_.reset();
  ResourceManager::reset();
  ModelManager::reset();
  engine::Resources::SetRoot(previousRoot_);
}

// The in-game controller's entry into the title builds the course, and the countdown's phase the
// effects.
void RaceHarness::BuildCourse() {
  ResourceManager::initialize();
  int stage = options_.stageId;
  if (stage == 0) {
    // The test course joins the stage table, and the template cache holds it already.
    StageInfoEntity row;
    // The assignment inside the call gives `stage` the test id as well, so SetNextStage below
    // picks the row being added.
    row.SetId(stage = kTestStageId);
    row.SetPrefabPath(kCoursePath);
    ModelManager::StageInfoModel().AddEntity(row);
    engine::Resources::SetRoot(SLIDERUN_FIXTURES_DIR);
    // The test course lies under the fixtures root, so the root is switched for this one load and
    // then set back for the rest of the set-up.
    ResourceManager::preLoadResourceManager()->Load(kCoursePath);
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  }
  // The stage controller is passed no stage id, so the choice is stored before it is built.
  ModelManager::UserDataModel().SetNextStage(stage);
  stageController_ = std::make_unique<StageController>(*world_);
  stageController_->createView();
  effectController_ = std::make_unique<EffectController>(*world_);
  effectController_->createView();
}

void RaceHarness::CreateRacers() {
  playerController_->createView();
  npcController_->createView();
  // The player goes in first: rig() relies on the front entry being the player's.
  AddRig(player(), playerController_->view());
  for (int i = 0; i < IngameNPCModel::GetRaceNPCNum(); ++i) {
    AddRig(npc(i), npcController_->view(i));
  }
}

RacerRig& RaceHarness::AddRig(IngameCharacterModel& model, CharacterView& view) {
  RacerRig& rig = racers_.emplace_back();
  rig.model = &model;
  rig.view = &view;
  rig.root = view.player();
  rig.body = view.playerComponent();
  rig.collider = rig.root ? rig.root->GetComponent<engine::CapsuleCollider>() : nullptr;
  // The navigation component and the sphere sit on a child object; without that child both
  // pointers stay null.
  if (engine::SceneObject* child = rig.root ? rig.root->Find("GameObject") : nullptr) {
    rig.nav = child->GetComponent<NavMeshDirComponent>();
    rig.sphere = child->GetComponent<engine::SphereCollider>();
  }
  // Watches the game's own trigger relay: every volume the racer entered, in order.
  if (rig.body) {
    // The game's handler is moved into the new one and still runs. The name is recorded first, so
    // nothing that handler does to the volume can change the record. The lambda keeps a reference
    // to the rig, which adding more racers to the deque leaves valid.
    auto relay = std::move(rig.body->DelegateOnTriggerEnter);
    rig.body->DelegateOnTriggerEnter = [&rig, relay](engine::Collider& other) {
      rig.triggers.push_back(other.gameObject().name());
      if (relay) relay(other);
    };
  }
  return rig;
}

void RaceHarness::SetupRace() {
  ModelManager::IngameModel().SetIngameState(IngameModel::State::Start);
  // The countdown screen's set-up: every race model starts, and its release enters Playing.
  IngameStartUIModel& countdown = ModelManager::IngameStartUIModel();
  countdown.DelegateEndCountDown = [] {
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Playing);
  };
  countdown.Startup();
  // The size of finishes_ is also RecordFinishes' read position in the goal order, so it goes back
  // to zero together with the frame count.
  frame_ = 0;
  finishes_.clear();
}

// Goal counts as well, so the answer stays true once the player has finished.
bool RaceHarness::started() const {
  const IngameModel::State state = ModelManager::IngameModel().IngameState();
  return state == IngameModel::State::Playing || state == IngameModel::State::Goal;
}

// The in-game controller's frame as the race phase runs it: the racers, then the countdown.
void RaceHarness::Step() {
  // No null checks are needed: the constructor makes all four controllers before a caller can run
  // a frame.
  UpdateRaceFrame({*playerController_, *npcController_, *effectController_, *stageController_});
  // A release made here comes after this frame's UpdateRaceFrame, which first sees Playing one
  // frame later.
  ModelManager::IngameStartUIModel().Update();
  VibrateUtil::Update();
}

void RaceHarness::Frame(ScriptedFinger* finger) {
  // The events are queued before the world runs, so they are there for this frame. A finger that
  // is not passed does not advance its script.
  if (finger) {
    engine::PointerInput& input = engine::PointerInput::Of(*world_);
    for (const engine::PointerEvent& e : finger->NextFrame()) input.Queue(e);
  }
  world_->RunFrame(engine::Time::kHeadlessDeltaTime);
  // Counted before the finishes are recorded, so an arrival in the first frame after SetupRace
  // gets frame 1.
  ++frame_;
  RecordFinishes();
}

// Copies just the entries added since the last call. With one finish recorded and three racers in
// the order, it adds places 1 and 2, both with the current frame; places count from 0, the winner.
void RaceHarness::RecordFinishes() {
  const std::vector<IngameCharacterModel*>& order = ModelManager::IngameGoalModel().GetGoalModels();
  for (size_t i = finishes_.size(); i < order.size(); ++i) {
    finishes_.push_back({order[i]->GetCharacterType(), static_cast<int>(i), frame_});
  }
}

// The state is checked before each frame, so a race already in Goal returns 0. A result of
// maxFrames can also mean the goal was reached in the last frame; the state tells the two apart.
int RaceHarness::RunUntilGoal(int maxFrames, ScriptedFinger* finger) {
  int frames = 0;
  while (frames < maxFrames &&
         ModelManager::IngameModel().IngameState() != IngameModel::State::Goal) {
    Frame(finger);
    ++frames;
  }
  return frames;
}

engine::SceneObject* RaceHarness::course() const {
  return stageController_ ? stageController_->view().prefab() : nullptr;
}

IngameCharacterModel& RaceHarness::player() {
  return ModelManager::IngamePlayerModel();
}

IngameNPCModelEntity& RaceHarness::npc(int index) {
  return ModelManager::IngameNPCModel().GetNPCModel(index);
}

// Matches by address, so the argument must be the registered model itself, not a copy. A model
// without a rig gets the player's.
RacerRig& RaceHarness::rig(const IngameCharacterModel& model) {
  for (RacerRig& r : racers_) {
    if (r.model == &model) return r;
  }
  return racers_.front();
}

}  // namespace race_harness
