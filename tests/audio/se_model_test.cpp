/*
 * Covers the sound effect table without any audio: rows are read from JSON text or from a resource
 * path, looked up by id and written back as JSON. Reading is all or nothing, so a text with one
 * bad row adds none of its rows. Failures are logged rather than thrown, and the tests fix both
 * the number of error lines and the wording of the first. The model's playback calls are tried
 * with no callbacks bound.
 */
#include "audio/se_model.h"

#include <gtest/gtest.h>

#include "data/table_model_json.h"
#include "engine/core/log.h"
#include "test_support.h"

namespace {

using engine::LogLevel;

TEST(SeParamEntityTest, ParsesRowsInFileOrderWithDefaultsForMissingKeys) {
  SeParamEntity entity;
  // The second row lacks a name and a loop flag and the third lacks an id, so they show the
  // defaults: an empty name, false and 0.
  entity.addSeData(
      R"({"list": [{"id": 3, "name": "run", "loop": true}, {"id": 1}, {"name": "x"}]})");
  ASSERT_EQ(entity.list.size(), 3u);
  EXPECT_EQ(entity.list[0].id, 3);
  EXPECT_EQ(entity.list[0].name, "run");
  EXPECT_TRUE(entity.list[0].loop);
  EXPECT_EQ(entity.list[1].name, "");
  EXPECT_FALSE(entity.list[1].loop);
  EXPECT_EQ(entity.list[2].id, 0);
  // Parsing adds to the rows already there, so 3 rows and 1 more make 4. Loading the same text
  // twice would give every row twice.
  entity.addSeData(R"({"list": [{"id": 9, "name": "get_coin"}]})");
  EXPECT_EQ(entity.list.size(), 4u) << "a second text appends";
}

TEST(SeParamEntityTest, TextsThatDoNotParseLeaveTheTableAsItWas) {
  // The fourth text matters most: its first row is valid and the second is not, so a parser that
  // added rows as it went would leave two rows instead of one. The id 4294967296 is 2 to the power
  // 32, just past what 32 bits can hold.
  const char* broken[] = {
      R"({"list": [)",                               // syntax
      R"([1, 2])",                                   // not an object
      R"({"list": {"id": 1}})",                      // list not an array
      R"({"list": [{"id": 1, "name": "tap"}, 5]})",  // a row not an object
      R"({"list": [{"id": "1"}]})",                  // id not a number
      R"({"list": [{"id": 1.5}]})",                  // id not an integer
      R"({"list": [{"id": 4294967296}]})",           // id beyond 32 bits
      R"({"list": [{"id": 1, "loop": 1}]})",         // loop not a boolean
  };
  for (const char* text : broken) {
    SeParamEntity entity;
    // One row is put in first, so the size check catches both added rows and a table cleared by
    // the failure.
    entity.addParam({1, "tap", false});
    engine::LogCapture log;
    entity.addSeData(text);
    EXPECT_EQ(entity.list.size(), 1u) << text;
    // Each failure logs two lines, a fixed one and then the parser's own. The count is an ASSERT
    // because both lines are indexed next.
    ASSERT_EQ(log.Lines().size(), 2u) << text;
    EXPECT_EQ(log.Lines()[0].message, "ERROR json parse SE") << text;
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error) << text;
    EXPECT_FALSE(log.Lines()[1].message.empty()) << "the parser's message follows";
  }
}

TEST(SeParamEntityTest, TextsThatHoldNothingAddNothingQuietly) {
  // Empty or blank text, null, and a missing, null or empty list all count as no data and not as
  // errors, so nothing is logged.
  for (const char* text : {"", "  \n", "null", "{}", R"({"list": null})", R"({"list": []})"}) {
    SeParamEntity entity;
    engine::LogCapture log;
    entity.addSeData(text);
    EXPECT_TRUE(entity.list.empty()) << text;
    EXPECT_TRUE(log.Lines().empty()) << text;
  }
}

TEST(SeModelTest, LoadingByPathWithAndWithoutErrorLines) {
  test::FixtureResources root;
  struct Case {
    // A pointer to member lets one table drive both loaders, which accept the same files but word
    // their errors differently. The first line is compared exactly, so changing a message means
    // changing it here.
    void (SeModel::*load)(std::string_view);
    const char* path;
    size_t rows;
    int errorLines;         // all lines are errors
    const char* firstLine;  // when there are any
  } cases[] = {
      {&SeModel::addSeData, "GameData/SeListShort", 2, 0, ""},
      {&SeModel::addSeData, "GameData/NoSuchList", 0, 1, "ERROR cant load GameData/NoSuchList"},
      {&SeModel::addSeData, "GameData/SeListBroken", 0, 2, "ERROR json parse SE"},
      {&SeModel::addJsonData, "GameData/SeListShort", 2, 0, ""},
      {&SeModel::addJsonData, "GameData/NoSuchList", 0, 1, "ERROT cant load GameData/NoSuchList"},
      {&SeModel::addJsonData, "GameData/SeListBroken", 0, 2, "ERROR json parse SeParamEntity"},
  };
  for (const Case& c : cases) {
    SeModel model;
    engine::LogCapture log;
    (model.*c.load)(c.path);
    EXPECT_EQ(model.GetParams().size(), c.rows) << c.path;
    ASSERT_EQ(static_cast<int>(log.Lines().size()), c.errorLines) << c.path;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errorLines) << c.path;
    if (c.errorLines > 0) {
      EXPECT_EQ(log.Lines()[0].message, c.firstLine);
    }
  }
}

TEST(SeModelTest, LookupsTakeTheFirstRowAndToJsonWritesTheFileFormat) {
  SeModel model;
  // Ids need not be unique. Id 8 has two rows, and a lookup gives "goal" because that row was
  // added first.
  model.addParam({8, "goal", false});
  model.addParam({3, "run", true});
  model.addParam({8, "goal_effect", false});
  EXPECT_EQ(model.getSeName(8), "goal");
  EXPECT_EQ(model.getSeParam(3)->loop, true);
  EXPECT_EQ(model.getSeParam(99), nullptr);
  // An unknown id gives an empty name here and a null pointer from getSeParam, so callers of the
  // latter must check before using the result.
  EXPECT_EQ(model.getSeName(99), "");

  SeParamEntity copy;
  copy.addSeData(model.ToJson());
  // Writing keeps all three rows in order, including the second row of id 8 that lookups never
  // reach.
  ASSERT_EQ(copy.list.size(), 3u);
  EXPECT_EQ(copy.list[2].name, "goal_effect");
  EXPECT_EQ(copy.list[1].loop, true);
  EXPECT_NE(model.ToJson().find("\n    \"list\""), std::string::npos) << "indented by four";
}

TEST(SeModelTest, EveryCallbackIsOptional) {
  SeModel model;
  // With nothing bound, the volume and mute setters still store their values, while the stop,
  // pause and resume calls simply return.
  model.setVolume(0.5f);
  model.setMute(true);
  model.stopSE();
  model.stopLoopSE();
  model.pauseSE();
  model.resumeSE();
  EXPECT_FLOAT_EQ(model.Volume, 0.5f);
  EXPECT_TRUE(model.Mute);
}

}  // namespace
