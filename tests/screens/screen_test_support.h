#pragma once
// A fresh registry on the shipped tables with an in-memory save, the clock at the headless frame
// time, and a helper that advances a model frame by frame.
#include "engine/core/time.h"
#include "registry/model_manager.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

class ScreenModelTest : public MemorySaveTest {
 protected:
  void SetUp() override {
    MemorySaveTest::SetUp();
    GameContext::clock().Reset();
    ModelManager::initialize();
  }
  void TearDown() override {
    GameContext::clock().Reset();
    MemorySaveTest::TearDown();
  }
  // One headless frame: the clock advances, then `step` runs.
  template <class Step>
  static void Frames(int count, Step step) {
    for (int i = 0; i < count; ++i) {
      GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
      step();
    }
  }
  static UserDataModel& user() { return ModelManager::UserDataModel(); }
  // The first stage of the shipped table with the given bonus flag.
  static int StageId(bool bonus);
};

#include "data/stage_info_model.h"

inline int ScreenModelTest::StageId(bool bonus) {
  for (const StageInfoEntity& stage : ModelManager::StageInfoModel().GetEntitys())
    if (stage.IsBonus() == bonus) return stage.Id();
  return 0;
}
