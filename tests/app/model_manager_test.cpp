// Start-up of the registry: the shipped tables are loaded and the default record holds the
// first unlocks, before anything has read the save file.
#include "registry/model_manager.h"

#include <gtest/gtest.h>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/parameter_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "support/build_paths.h"

namespace {

// Collects the row ids in the order the rows come, so comparing two results checks order as well
// as content.
template <class Rows>
std::vector<int> Ids(const Rows& rows) {
  std::vector<int> ids;
  for (const auto& row : rows) ids.push_back(row.Id());
  return ids;
}

using ModelManagerStartupTest = MemorySaveTest;

TEST_F(ModelManagerStartupTest, HoldsFilledTablesAndTheDefaultRecordWithFirstUnlocks) {
  // The row counts below hold for the shipped tables only, so the test stops at once if another
  // root is set.
  ASSERT_EQ(engine::Resources::Root(), SLIDERUN_ASSETS_DIR);
  // A save on disk must not be read yet: the game scene loads it later.
  files().directories.insert("/data/DataBase");
  // The values differ from the defaults on purpose: had start-up read this file, PlayNum would be
  // 99 and Coin 12345 instead of the zeros checked below.
  files().files[SavePath()] = R"({"version": 5, "playNum": 99, "coin": 12345})";

  engine::LogCapture log;
  ModelManager::initialize();
  // The streamed message is evaluated only when the check fails, which means there is at least one
  // line, so front() is never called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
  ASSERT_TRUE(ModelManager::initialized());

  // Four tables are held to a minimum, so rows can be added without touching this test. The
  // sliding and parameter tables must have exactly 3 and 20 rows, and a new row there means
  // changing the number here.
  EXPECT_GE(ModelManager::HeadPrefabModel().GetEntitys().size(), 20u);
  EXPECT_GE(ModelManager::BodyPrefabModel().GetEntitys().size(), 8u);
  EXPECT_GE(ModelManager::StageInfoModel().GetEntitys().size(), 6u);
  EXPECT_EQ(ModelManager::SlidingListModel().GetEntitys().size(), 3u);
  EXPECT_GE(ModelManager::NPCNameListModel().GetEntitys().size(), 24u);
  EXPECT_EQ(ModelManager::ParameterListModel().GetEntitys().size(), 20u);

  const UserDataParam& p = ModelManager::UserDataModel().getUserDataParam();
  EXPECT_EQ(p.PlayNum(), 0);
  EXPECT_EQ(p.Coin(), 0);
  EXPECT_EQ(p.NextStage(), UserDataParam::DEFAULT_STAGE_ID);
  EXPECT_TRUE(p.NPCNames().empty()) << "rivals are drawn on first use";

  // Exactly what UpdateUnlock grants a fresh record.
  const auto& heads = ModelManager::HeadPrefabModel();
  const auto& bodies = ModelManager::BodyPrefabModel();
  const auto& slides = ModelManager::SlidingListModel();
  // The expected ids are asked from the same tables with all five arguments at zero, matching a
  // fresh record. Changes to the shipped unlock conditions therefore need no edit here.
  EXPECT_EQ(p.OwnHeadIds(), Ids(heads.GetOwnEntitys(0, 0, 0, 0, 0)));
  EXPECT_EQ(p.UnlockHeadIds(), Ids(heads.GetUnlockEntitys(0, 0, 0, 0, 0)));
  // On a fresh record each unlocked head also counts as new, so the two lists are equal, order
  // included.
  EXPECT_EQ(p.NewHeadIds(), p.UnlockHeadIds());
  EXPECT_EQ(p.OwnBodyIds(), Ids(bodies.GetOwnEntitys(0, 0, 0, 0, 0)));
  EXPECT_EQ(p.UnlockBodyIds(), Ids(bodies.GetUnlockEntitys(0, 0, 0, 0, 0)));
  EXPECT_EQ(p.OwnSlidingIds(), Ids(slides.GetOwnEntitys(0, 0, 0, 0, 0)));
  EXPECT_EQ(p.UnlockSlidingIds(), Ids(slides.GetUnlockEntitys(0, 0, 0, 0, 0)));
  // The default costumes are wearable from the start.
  EXPECT_TRUE(ModelManager::UserDataModel().IsOwnHead(p.CurrentHead()));
  EXPECT_TRUE(ModelManager::UserDataModel().IsOwnBody(p.CurrentBody()));
  EXPECT_TRUE(ModelManager::UserDataModel().IsOwnSliding(p.CurrentSliding()));
}

TEST_F(ModelManagerStartupTest, AMissingTableLeavesItEmptyAndStartUpContinues) {
  // The root is static and shared by all tests in the process. It is put back right after
  // initialize, before any check, so later tests find the shipped assets again.
  const std::string root = engine::Resources::Root();
  engine::Resources::SetRoot(SLIDERUN_FIXTURES_DIR);
  engine::LogCapture log;
  ModelManager::initialize();
  engine::Resources::SetRoot(root);
  // Two different tables are looked for in the log, which shows that loading went on after a
  // failure instead of stopping at the first missing file.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR cant load GameData/HeadPrefabList"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR cant load GameData/ParameterList"));
  EXPECT_TRUE(ModelManager::HeadPrefabModel().GetEntitys().empty());
  // First unlocks are drawn from the table rows, so an empty head table grants no heads.
  EXPECT_TRUE(ModelManager::UserDataModel().getUserDataParam().OwnHeadIds().empty());
}

}  // namespace
