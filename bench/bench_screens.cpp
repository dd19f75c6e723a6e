// The costume screen with every catalogue entry unlocked: its layout pass, and building it.
#include <benchmark/benchmark.h>

#include "app/game_components.h"
#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/sliding_list_model.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"
#include "screens/head_body_list_ui_view.h"

namespace {

// The registry with every mask, tights and motion unlocked.
void UnlockEverything() {
  engine::Log::SetConsoleEnabled(false);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  engine::Platform::Install(engine::Platform::Recording(""));
  ModelManager::initialize();
  ResourceManager::initialize();
  UserDataModel& user = ModelManager::UserDataModel();
  for (const auto& row : ModelManager::HeadPrefabModel().GetEntitys()) user.AddUnlockHead(row.Id());
  for (const auto& row : ModelManager::BodyPrefabModel().GetEntitys()) user.AddUnlockBody(row.Id());
  for (const auto& row : ModelManager::SlidingListModel().GetEntitys())
    user.AddUnlockSliding(row.Id());
}

// All three tabs' lists on screen at once, so the layout places every catalogue entry.
void ShowEveryList(HeadBodyListUIView& view) {
  for (const char* list : {"Mask", "Tights", "Motion"}) {
    const std::string path =
        std::string("Canvas/Panel_Change/Image_Window/ScrollViews/") + list + " Scroll View";
    if (engine::SceneObject* scroll = view.root.Find(path)) scroll->SetActive(true);
  }
  for (engine::SceneObject* content : {view.topMask, view.topTights, view.topMotion})
    if (content) content->SetActive(true);
}

void TearDown() {
  ResourceManager::reset();
  ModelManager::reset();
}

}  // namespace

// One full layout of the open costume screen (every list built), as after a window resize.
static void BM_UILayoutCostumeScreen(benchmark::State& state) {
  UnlockEverything();
  {
    engine::World world;
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    ui.SetScreenSize(720, 1280);
    HeadBodyListUIView view(world);
    view.create();
    ShowEveryList(view);
    ui.Layout();
    int width = 720;
    for (auto _ : state) {
      width = width == 720 ? 721 : 720;
      ui.SetScreenSize(width, 1280);
      ui.Layout();
      benchmark::DoNotOptimize(ui.lastLayoutCount());
    }
    state.counters["elements"] = static_cast<double>(ui.lastLayoutCount());
    view.delete_();
  }
  TearDown();
}
BENCHMARK(BM_UILayoutCostumeScreen)->Unit(benchmark::kMicrosecond);

// Opening the costume screen: instantiating its lists and the first layout.
static void BM_CostumeScreenOpen(benchmark::State& state) {
  UnlockEverything();
  {
    engine::World world;
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    ui.SetScreenSize(720, 1280);
    HeadBodyListUIView view(world);
    for (auto _ : state) {
      view.create();
      ui.Layout();
      state.PauseTiming();
      view.delete_();
      world.RunFrame(engine::Time::kHeadlessDeltaTime);  // the deferred destruction
      state.ResumeTiming();
    }
  }
  TearDown();
}
BENCHMARK(BM_CostumeScreenOpen)->Unit(benchmark::kMillisecond);
