// The game data that ships: complete, consistent, and holding every id the game asks for.
#include <gtest/gtest.h>

#include <set>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/parameter_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/log.h"

namespace {

using PID = ParameterListModel::PARAMETER_ID;

// Loads one table and checks what they all have in common: no log lines, at least one row and no
// id used twice. The checks are EXPECTs because an ASSERT cannot be used in a function that
// returns a value, so the model is returned even when a check fails.
template <class Model>
Model LoadShipped(const char* path) {
  engine::LogCapture log;
  Model model;
  model.AddJsonData(path);
  EXPECT_TRUE(log.Lines().empty()) << path;
  EXPECT_FALSE(model.GetEntitys().empty()) << path;
  std::set<int> ids;
  for (const auto& row : model.GetEntitys()) {
    // insert gives false in second when the id is already in the set.
    EXPECT_TRUE(ids.insert(row.Id()).second) << path << ": id " << row.Id() << " twice";
  }
  return model;
}

TEST(ShippedTables, ParametersHoldEveryIdWithUsableValues) {
  const auto params = LoadShipped<ParameterListModel>("GameData/ParameterList");
  for (int id = 1; id <= 20; ++id) EXPECT_NE(params.GetEntity(id), nullptr) << id;
  engine::LogCapture log;
  // Starts at the largest value so that the first rank passes; after that each rank must earn
  // strictly less than the one before. A missing rank gives the default of -1 and fails the check
  // above zero.
  int previous = INT32_MAX;
  for (PID rank :
       {PID::FirstRank1, PID::FirstRank2, PID::FirstRank3, PID::FirstRank4, PID::FirstRank5}) {
    const int points = params.GetIntParam(rank, -1);
    EXPECT_GT(points, 0);
    EXPECT_LT(points, previous) << "a better place earns more";
    previous = points;
  }
  // The cast keeps the fraction, which integer division would drop. First place must earn between
  // 2.75 and 3.25 times as much as last, for example 150 against 50.
  const double winOverLast = static_cast<double>(params.GetIntParam(PID::FirstRank1)) /
                             params.GetIntParam(PID::FirstRank5);
  EXPECT_NEAR(winOverLast, 3.0, 0.25);
  EXPECT_FLOAT_EQ(params.GetFloatParam(PID::RewardBonus), 2.0f);
  // The four weights must add up to between 90 and 99, so a small share is always left over.
  int weights = 0;
  for (PID w : {PID::NPC_AI_RATE_A, PID::NPC_AI_RATE_B, PID::NPC_AI_RATE_C, PID::NPC_AI_RATE_D}) {
    EXPECT_GE(params.GetIntParam(w, -1), 0);
    weights += params.GetIntParam(w);
  }
  EXPECT_LE(weights, 99);
  EXPECT_GE(weights, 90) << "almost every draw should pick a behaviour";
  // The review request opens the game's own page, never a store page of someone else's app.
  EXPECT_EQ(params.GetTextParam(PID::AndroidReviewURL), SLIDERUN_HOMEPAGE_URL "/review");
  // The path is joined to the macro as adjacent literals, so SLIDERUN_HOMEPAGE_URL has to expand
  // to a string literal.
  EXPECT_EQ(params.GetTextParam(PID::iOSReviewURL), SLIDERUN_HOMEPAGE_URL "/review");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ShippedTables, StagesGiveEveryDrawACandidate) {
  const auto stages = LoadShipped<StageInfoModel>("GameData/StageList");
  int normal = 0;
  int bonus = 0;
  // The conditional in the loop yields the counter itself, not a copy, so the addition goes to
  // whichever one matches the row.
  for (const auto& row : stages.GetEntitys()) {
    (row.IsBonus() ? bonus : normal) += 1;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(row.PrefabPath().rfind("Prefab/Stage/", 0), 0u) << row.Id();
  }
  EXPECT_GE(normal, 4);
  EXPECT_GE(bonus, 2);
  ASSERT_NE(stages.GetEntity(1), nullptr);
  EXPECT_FALSE(stages.GetEntity(1)->IsBonus()) << "a fresh save starts on a normal stage";
}

// Checks the rules that the three costume tables share. An ASSERT here leaves only this function,
// and the calling test goes on with the next catalogue.
template <class Model>
void CheckCatalogue(const Model& model, const char* what, std::initializer_list<int> needed) {
  for (int id : needed) EXPECT_NE(model.GetEntity(id), nullptr) << what << " " << id;
  ASSERT_NE(model.GetEntity(1), nullptr);
  EXPECT_EQ(model.GetEntity(1)->UnlockType(), 1) << what << " 1 is worn by a fresh save";
  int free = 0;
  int bought = 0;
  std::set<int> kinds;
  for (const auto& row : model.GetEntitys()) {
    const int type = row.UnlockType();
    ASSERT_TRUE(type >= 1 && type <= 12) << what << " " << row.Id();
    // Types 7 to 12 are the bought ones and need a price above zero; types 1 to 6 come free and
    // must have a price of zero.
    if (type >= 7) {
      ++bought;
      EXPECT_GT(row.Coin(), 0) << what << " " << row.Id() << " is bought but free";
    } else {
      ++free;
      EXPECT_EQ(row.Coin(), 0) << what << " " << row.Id() << " is free but priced";
    }
    // Folds a bought type onto the free type with the same condition, so 8 counts as 2.
    kinds.insert(type > 6 ? type - 6 : type);
    EXPECT_FALSE(row.SpritePath().empty()) << what << " " << row.Id();
  }
  EXPECT_GT(free, 0) << what;
  EXPECT_GT(bought, 0) << what;
  EXPECT_GE(kinds.size(), 3u) << what << ": a mix of conditions";
}

TEST(ShippedTables, CataloguesMixFreeAndBoughtItems) {
  const auto heads = LoadShipped<HeadPrefabModel>("GameData/HeadPrefabList");
  const auto bodies = LoadShipped<BodyPrefabModel>("GameData/BodyMaterialList");
  const auto slides = LoadShipped<SlidingListModel>("GameData/SlidingList");
  EXPECT_GE(heads.GetEntitys().size(), 20u);
  EXPECT_GE(bodies.GetEntitys().size(), 8u);
  EXPECT_EQ(slides.GetEntitys().size(), 3u);
  CheckCatalogue(heads, "mask", {1, 5, 9, 13, 17});
  CheckCatalogue(bodies, "tights", {1, 2, 3, 4, 5});
  CheckCatalogue(slides, "motion", {1, 2, 3});
  for (const auto& row : heads.GetEntitys()) EXPECT_FALSE(row.FbxPath().empty()) << row.Id();
  for (const auto& row : bodies.GetEntitys()) EXPECT_FALSE(row.MaterialPath().empty()) << row.Id();
  // Every statistic unlocks something somewhere.
  std::set<int> kinds;
  // The same folding in one formula: 1 and 7 both give 1, 6 and 12 both give 6. Only the masks
  // have to cover all six conditions.
  for (const auto& row : heads.GetEntitys()) kinds.insert((row.UnlockType() - 1) % 6 + 1);
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ShippedTables, NamesCoverEveryFlag) {
  const auto names = LoadShipped<NPCNameListModel>("GameData/NPCNameList");
  EXPECT_GE(names.GetEntitys().size(), 24u);
  std::set<int> flags;
  std::set<std::string> seen;
  for (const auto& row : names.GetEntitys()) {
    // Flag ids are held to 1 to 16, so the 16 different values required below mean that every flag
    // has a name.
    EXPECT_TRUE(row.FlagId() >= 1 && row.FlagId() <= 16) << row.Name();
    flags.insert(row.FlagId());
    EXPECT_FALSE(row.Name().empty());
    EXPECT_TRUE(seen.insert(row.Name()).second) << row.Name() << " twice";
  }
  EXPECT_EQ(flags.size(), 16u);
}

}  // namespace
