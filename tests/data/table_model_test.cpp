// Loading the master tables: the shared document shape, its failures, lookups and write-out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/parameter_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "support/build_paths.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct StageCase {
  const char* name;
  const char* text;
  size_t rows;      // rows appended
  bool parseError;  // "ERROR json parse StageInfoEntity" and a second line
};

class StageDocumentTest : public testing::TestWithParam<StageCase> {};

// Loading is all or nothing: one bad row leaves the model without any of the document's rows.
TEST_P(StageDocumentTest, LoadsAllRowsOrNone) {
  const StageCase& c = GetParam();
  StageInfoModel model;
  LogCapture log;
  model.AddJsonText(c.text);
  EXPECT_EQ(model.GetEntitys().size(), c.rows);
  if (c.parseError) {
    // The first line names the row class and is checked word for word. The second only has to hold
    // some text, so its wording is free to change.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].message, "ERROR json parse StageInfoEntity");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_FALSE(log.Lines()[1].message.empty());
  } else {
    EXPECT_TRUE(log.Lines().empty());
  }
}

// Empty text or a missing list key gives no rows and no error, though AddJsonData reports an empty
// file as one it cannot load. Values of the wrong type are refused, not converted: 3.7 is not cut
// to 3, "1" is not read as a number, and 1 does not stand for true.
INSTANTIATE_TEST_SUITE_P(
    Documents, StageDocumentTest,
    testing::Values(
        StageCase{"EmptyList", R"({"list": []})", 0, false}, StageCase{"EmptyText", "", 0, false},
        StageCase{"WhiteSpaceAndByteOrderMark", "\xEF\xBB\xBF \n", 0, false},
        StageCase{"NoListKey", R"({"rows": [{"id": 1}]})", 0, false},
        StageCase{"UnknownKeysIgnored",
                  R"({"version": 2, "list": [{"id": 1, "colour": "red", "is_bonus": true}]})", 1,
                  false},
        StageCase{"TwoRows", R"({"list": [{"id": 1}, {"id": 2, "is_bonus": false}]})", 2, false},
        StageCase{"SyntaxError", R"({"list": [{"id": 1},)", 0, true},
        StageCase{"NotAnObject", R"([{"id": 1}])", 0, true},
        StageCase{"ListNotAnArray", R"({"list": {"id": 1}})", 0, true},
        StageCase{"RowNotAnObject", R"({"list": [{"id": 1}, 2]})", 0, true},
        StageCase{"IdAsText", R"({"list": [{"id": "1"}]})", 0, true},
        StageCase{"IdFraction", R"({"list": [{"id": 3.7}]})", 0, true},
        StageCase{"IdBeyond32Bits", R"({"list": [{"id": 9999999999}]})", 0, true},
        StageCase{"BonusAsNumber", R"({"list": [{"id": 1, "is_bonus": 1}]})", 0, true},
        StageCase{"PathNull", R"({"list": [{"id": 1, "prefab_path": null}]})", 0, true},
        StageCase{"OneBadRowSpoilsAll",
                  R"({"list": [{"id": 1}, {"id": 2}, {"id": 3, "prefab_path": 7}]})", 0, true}),
    [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

TEST(TableModel, AbsentKeysKeepDefaults) {
  StageInfoModel stages;
  stages.AddJsonText(R"({"list": [{"id": 4}]})");
  ASSERT_EQ(stages.GetEntitys().size(), 1u);
  EXPECT_EQ(stages.GetEntitys()[0].PrefabPath(), "");
  EXPECT_FALSE(stages.GetEntitys()[0].IsBonus());

  ParameterListModel parameters;
  // The second row has no id and must still be kept, with the id 0.
  parameters.AddJsonText(R"({"list": [{"id": 14}, {"param": "x"}]})");
  ASSERT_EQ(parameters.GetEntitys().size(), 2u);
  EXPECT_EQ(parameters.GetEntitys()[0].Param(), "");
  EXPECT_EQ(parameters.GetEntitys()[1].Id(), 0);

  HeadPrefabModel heads;
  heads.AddJsonText(R"({"list": [{"fbx_path": "Prefab/Head"}]})");
  // at() throws if no row was loaded, where plain indexing would be undefined.
  const HeadPrefabEntity& head = heads.GetEntitys().at(0);
  EXPECT_EQ(head.Id(), 0);
  EXPECT_EQ(head.SpritePath(), "");
  EXPECT_EQ(head.UnlockType(), 0);
  EXPECT_EQ(head.UnlockValue(), 0);
  EXPECT_EQ(head.Coin(), 0);
}

// Id 7 appears twice, and both lookups settle on the earlier row at index 1. An unknown id gives
// null from GetEntity and -1 from GetIndex.
TEST(TableModel, LookupsTakeTheFirstMatchingRow) {
  NPCNameListModel names;
  names.AddJsonText(
      R"({"list": [{"id": 3, "name": "A"}, {"id": 7, "name": "B"}, {"id": 7, "name": "C"}]})");
  ASSERT_NE(names.GetEntity(7), nullptr);
  EXPECT_EQ(names.GetEntity(7)->Name(), "B");
  EXPECT_EQ(names.GetIndex(7), 1);
  EXPECT_EQ(names.GetEntity(8), nullptr);
  EXPECT_EQ(names.GetIndex(8), -1);
}

TEST(TableModel, LoadsAppendAndAFailedLoadKeepsEarlierRows) {
  StageInfoModel stages;
  stages.AddJsonText(R"({"list": [{"id": 1, "prefab_path": "first"}]})");
  stages.AddJsonText(R"({"list": [{"id": 1, "prefab_path": "second"}]})");
  // The broken document adds nothing and leaves the two rows already loaded in place. Both have id
  // 1, so the lookup still finds "first".
  stages.AddJsonText(R"({"list": [{"id": "broken"}]})");
  ASSERT_EQ(stages.GetEntitys().size(), 2u);
  EXPECT_EQ(stages.GetEntity(1)->PrefabPath(), "first");
}

TEST(TableModel, ParseFailureNamesTheRowClass) {
  // A boolean id is wrong for every table, so one text serves all six models.
  const std::string bad = R"({"list": [{"id": true}]})";
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"ParameterEntity", [&] { ParameterListModel().AddJsonText(bad); }},
      {"StageInfoEntity", [&] { StageInfoModel().AddJsonText(bad); }},
      {"HeadPrefabEntity", [&] { HeadPrefabModel().AddJsonText(bad); }},
      {"BodyPrefabEntity", [&] { BodyPrefabModel().AddJsonText(bad); }},
      {"SlidingListEntity", [&] { SlidingListModel().AddJsonText(bad); }},
      {"NPCNameListEntity", [&] { NPCNameListModel().AddJsonText(bad); }},
  };
  // Each load works on a temporary model and has its own capture, so the two lines belong to that
  // class alone.
  for (const auto& [className, load] : cases) {
    LogCapture log;
    load();
    ASSERT_EQ(log.Lines().size(), 2u) << className;
    EXPECT_EQ(log.Lines()[0].message, "ERROR json parse " + className);
  }
}

// Points the resource root at the test fixtures for each test. The old root is put back in
// TearDown, which runs even when an ASSERT has ended the test early.
class TableResourceTest : public testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(SLIDERUN_FIXTURES_DIR);
  }
  void TearDown() override { engine::Resources::SetRoot(savedRoot_); }

 private:
  std::string savedRoot_;
};

TEST_F(TableResourceTest, LoadsATextResourceByPath) {
  StageInfoModel stages;
  LogCapture log;
  stages.AddJsonData("GameData/TinyStageList");
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(stages.GetEntitys().size(), 2u);
  EXPECT_TRUE(stages.GetEntity(5)->IsBonus());
}

TEST_F(TableResourceTest, MissingOrNonTextResourceLogsCantLoad) {
  // A name that does not exist, a resource that is not text and a path that climbs out of the root
  // must all end in the same error, with the path quoted as it was given.
  for (const char* path : {"GameData/NoSuchList", "GameData/FlagIcon", "../GameData/StageList"}) {
    StageInfoModel stages;
    LogCapture log;
    stages.AddJsonData(path);
    EXPECT_TRUE(stages.GetEntitys().empty()) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("ERROR cant load ") + path)) << path;
  }
}

TEST(TableModel, ToJsonWritesTheSameShapeInFieldOrder) {
  BodyPrefabModel bodies;
  // The keys are given out of order on purpose: the output must follow the order of the fields,
  // not that of the input.
  bodies.AddJsonText(R"({"list": [{"coin": 300, "id": 2, "unlock_type": 8, "unlock_value": 5,
      "sprite_path": "Icon_Tights_002", "material_path": "Material/Tights002"}]})");
  const std::string text = bodies.ToJson();
  EXPECT_EQ(text,
            "{\n"
            "    \"list\": [\n"
            "        {\n"
            "            \"id\": 2,\n"
            "            \"material_path\": \"Material/Tights002\",\n"
            "            \"sprite_path\": \"Icon_Tights_002\",\n"
            "            \"unlock_type\": 8,\n"
            "            \"unlock_value\": 5,\n"
            "            \"coin\": 300\n"
            "        }\n"
            "    ]\n"
            "}");
  BodyPrefabModel again;
  // Reading the output back and writing it again must give the same text, so nothing is lost on
  // the way.
  again.AddJsonText(text);
  EXPECT_EQ(again.ToJson(), text);
  // An empty list stays on one line.
  EXPECT_EQ(StageInfoModel().ToJson(), "{\n    \"list\": []\n}");
}

// A parameter's text and what it should give as an int and as a float, where -1 is the default
// passed in by the test.
struct ParamCase {
  const char* text;
  int asInt;
  float asFloat;
};

TEST(ParameterListModel, ConvertsTextsAndFallsBackOnBadOnes) {
  // The whole text has to be a number: "12 " fails both ways because of its last space, and "2.0"
  // is a float but no int. 99999999999 is too large for an int and gives the default, yet it still
  // reads as a float.
  const ParamCase cases[] = {
      {"150", 150, 150.0f}, {"-3", -3, -3.0f},
      {"2.0", -1, 2.0f},    {"1.25", -1, 1.25f},
      {"abc", -1, -1.0f},   {"", -1, -1.0f},
      {"12 ", -1, -1.0f},   {"99999999999", -1, 99999999999.0f},
  };
  for (const ParamCase& c : cases) {
    ParameterListModel parameters;
    ParameterEntity row;
    // 14 is the number behind RewardBonus, so the row can be found by either.
    row.SetId(14);
    row.SetParam(c.text);
    parameters.AddEntity(row);
    const auto id = ParameterListModel::PARAMETER_ID::RewardBonus;
    EXPECT_EQ(parameters.GetIntParam(id, -1), c.asInt) << c.text;
    EXPECT_FLOAT_EQ(parameters.GetFloatParam(id, -1.0f), c.asFloat) << c.text;
    // Compares addresses: lookup by enum and by plain number must return the same row.
    EXPECT_EQ(parameters.GetEntity(id), parameters.GetEntity(14));
  }
  ParameterListModel empty;
  LogCapture log;
  // Without any row the caller's default of 7 comes back and the text is empty. The two lookups
  // together log exactly one error.
  EXPECT_EQ(empty.GetIntParam(ParameterListModel::PARAMETER_ID::FirstRank1, 7), 7);
  EXPECT_EQ(empty.GetTextParam(ParameterListModel::PARAMETER_ID::AndroidReviewURL), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
