// The save file: format, round trip, damaged and foreign files, and saves that fail half-way.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// A record with every field away from its default.
UserDataParam Played() {
  // A field left at its default would survive a round trip even if it were never saved, so a new
  // field needs a value here too.
  UserDataParam p;
  p.SetTutorial(1);
  p.SetLastLoginDay(20240131);
  p.SetSEOn(false);
  p.SetVibOn(false);
  // Characters of one, two and three bytes, and quotes that JSON has to escape: 9 characters in 12
  // bytes.
  p.SetPlayerName("R\xC3\xA9\xE3\x81\x82 \"q\" x");  // as long as the name field takes
  p.SetCurrentHead(5);
  p.SetCurrentBody(3);
  p.SetCurrentSliding(2);
  // The largest amount Load accepts without clamping. Both coin amounts exceed 32 bits, and they
  // differ, so mixing up the two keys would show.
  p.SetCoin(9999999999);
  p.SetTotalCoin(8589934592);  // 2^33
  p.SetPlayNum(42);
  p.SetWinNum(17);
  p.SetLoseNum(25);
  p.SetNextStage(5);
  p.SetWinStraight(3);
  p.SetWinStraightNonbonus(2);
  p.SetMaxWinStraight(6);
  p.SetIsFinishedReview(true);
  p.SetFlagID(16);
  p.SetTopCount(9);
  p.SetCourceConsecutive(4);
  p.SetIsWorstCourceConsecutive(true);
  p.SetNpcNum(0);
  p.SetLastNormalStage(3);
  p.SetPlayNumForBonus(7);
  p.UnlockHeadIds() = {1, 2, 4};
  p.UnlockBodyIds() = {1, 3};
  p.UnlockSlidingIds() = {1, 2};
  p.OwnHeadIds() = {1, 2};
  p.OwnBodyIds() = {1};
  p.OwnSlidingIds() = {1, 2};
  p.NewHeadIds() = {4};
  p.NewBodyIds() = {3};
  p.NewSlidingIds() = {2};
  p.CreardStages() = {1, 3};
  // Load empties both rival lists unless each has the full length, so both are filled together.
  // The names run from 20 down to 1, and the first three flags are false so that both values
  // occur.
  for (int i = 0; i < UserDataModel::NPC_NAME_NUM; ++i) {
    p.NPCNames().push_back(20 - i);
    p.IsNPCNewCommers().push_back(i >= 3);
  }
  return p;
}

using SaveFileTest = MemorySaveTest;

TEST_F(SaveFileTest, WritesEveryKeyInOrderIndentedByFourSpaces) {
  UserDataModel store;
  store.getUserDataParam() = Played();
  ASSERT_TRUE(store.Save());
  const std::string& text = files().files.at(SavePath());

  // The ordered variant keeps the keys as they stand in the file; plain nlohmann::json would sort
  // them by name and hide a wrong order.
  const auto parsed = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& item : parsed.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, test::SaveKeysInOrder());

  // Starts with the object itself: no byte-order mark.
  EXPECT_EQ(text.rfind("{\n    \"version\": 5,\n    \"tutorial\": 1,\n", 0), 0u);
  // The newline, indent and comma pin the whole line, so an amount written as a string or with an
  // exponent would fail.
  EXPECT_NE(text.find("\n    \"coin\": 9999999999,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    \"totalCoin\": 8589934592,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    \"se_on\": false,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    \"unlock_head_ids\": [\n        1,\n        2,\n        4\n    ],"),
            std::string::npos);
  EXPECT_NE(text.find("\n    \"creard_stages\": [\n"), std::string::npos);
  // The temporary file is renamed to the save, so nothing may remain under its name.
  EXPECT_EQ(files().files.count(SavePath() + ".tmp"), 0u);
}

TEST_F(SaveFileTest, RoundTripKeepsEveryField) {
  UserDataModel store;
  store.getUserDataParam() = Played();
  ASSERT_TRUE(store.Save());
  // A fresh model, so whatever matches Played() can only have come from the file.
  UserDataModel loaded;
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.getUserDataParam(), Played());
}

struct VersionCase {
  const char* text;
  bool keepsFields;  // loaded as a version-5 record
  int errorLines;    // another version is said once
  bool readOnly;     // a newer game's save is never written over
};

TEST_F(SaveFileTest, AnotherVersionIsReplacedByDefaults) {
  const VersionCase cases[] = {
      {R"({"version": 4, "playNum": 12})", false, 1, false},
      {R"({"version": 6, "playNum": 12})", false, 1, true},
      {R"({"version": 0, "playNum": 12})", false, 1, false},
      // An old layout may use other types: it is still recognised by its version.
      {R"({"version": 3, "playNum": "twelve", "coin": [1]})", false, 1, false},
      {R"({"version": 5, "playNum": 12})", true, 0, false},
      {R"({"playNum": 12})", true, 0, false},  // no version key: the default, 5
  };
  for (const VersionCase& c : cases) {
    UserDataModel store;
    // Starts from a full record to show that the defaults really replace it and are not merely
    // what was there before.
    store.getUserDataParam() = Played();
    LogCapture log;
    // Another version still counts as loaded, unlike a damaged file, for which Load returns false
    // and the record stays.
    EXPECT_TRUE(store.LoadText(c.text)) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errorLines) << c.text;
    EXPECT_EQ(store.IsSaveReadOnly(), c.readOnly) << c.text;
    // Even the kept case expects defaults plus playNum 12: the other keys are absent from the
    // text, and the earlier record does not show through.
    UserDataParam expected;
    if (c.keepsFields) expected.SetPlayNum(12);
    EXPECT_EQ(store.getUserDataParam(), expected) << c.text;
    EXPECT_EQ(store.getUserDataParam().Version(), 5);
  }
}

TEST_F(SaveFileTest, DamagedFileKeepsTheCurrentRecord) {
  UserDataModel writer;
  writer.getUserDataParam() = Played();
  writer.Save();
  const std::string good = files().files.at(SavePath());
  // Four ways to be damaged: no JSON object at all, text cut short (the second cut loses only the
  // closing brace), a value of the wrong type, and bytes that are not UTF-8. Ordinary integers are
  // strict, so 1.5 and 9999999999 are refused for playNum, while the coin fields round or clamp
  // such values.
  const std::string cases[] = {
      "",
      "   \n",
      "null",
      "[]",
      "5",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 1),
      R"({"version": "5"})",
      R"({"version": 5, "coin": "lots"})",
      R"({"version": 5, "playNum": 1.5})",
      R"({"version": 5, "playNum": 9999999999})",
      R"({"version": 5, "se_on": 1})",
      R"({"version": 5, "player_name": null})",
      R"({"version": 5, "npc_new_commer": [1, 0]})",
      R"({"version": 5, "unlock_head_ids": [1, "2"]})",
      R"({"version": 5, "own_body_ids": {"0": 1}})",
      "{\"version\": 5, \"player_name\": \"\xFF\"}",
  };
  for (const std::string& text : cases) {
    // Put straight into the in-memory files, since Save could not produce such text.
    files().files[SavePath()] = text;
    UserDataModel store;
    store.SetPlayNum(3);
    // A copy taken before Load, so that a record changed half-way through reading would show.
    const UserDataParam before = store.getUserDataParam();
    LogCapture log;
    EXPECT_FALSE(store.Load()) << text;
    EXPECT_EQ(store.getUserDataParam(), before) << text;
    // Two lines for each failure: the first is a fixed message with the path, the second starts
    // with the path and adds the detail.
    ASSERT_EQ(log.Lines().size(), 2u) << text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].message, "ERROR json parse UserDataParam: " + SavePath());
    EXPECT_EQ(log.Lines()[1].message.rfind(SavePath() + ": ", 0), 0u) << log.Lines()[1].message;
  }
}

TEST_F(SaveFileTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // The record starts full, so a missing key must go back to its default and not keep the earlier
  // value.
  UserDataModel store;
  store.getUserDataParam() = Played();
  ASSERT_TRUE(store.LoadText(R"({"version": 5, "coin": 250, "future_key": {"a": 1},
      "own_head_ids": [1, 7]})"));
  UserDataParam expected;
  expected.SetCoin(250);
  expected.OwnHeadIds() = {1, 7};
  EXPECT_EQ(store.getUserDataParam(), expected);
}

TEST_F(SaveFileTest, ByteOrderMarkIsHonoured) {
  UserDataModel store;
  // The three bytes in front are the UTF-8 byte-order mark. Save writes none, but a file that has
  // one must still load.
  EXPECT_TRUE(store.LoadText("\xEF\xBB\xBF{\"version\": 5, \"winNum\": 4}"));
  EXPECT_EQ(store.GetWinNum(), 4);
}

TEST_F(SaveFileTest, CoinsOutsideTheRangeAreClampedOnLoad) {
  struct CoinCase {
    const char* value;
    int64_t expected;
  };
  // The range is 0 to 9999999999, so 10000000000 is the first value to be clamped.
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 and then 0 if it were cast to
  // int64_t before the comparison. The 23-digit value and 1e300 fit no integer type and reach the
  // record as floating point, and 1234.9 loses its fraction.
  const CoinCase cases[] = {
      {"0", 0},
      {"-1", 0},
      {"-9223372036854775808", 0},
      {"9999999999", 9999999999},
      {"10000000000", 9999999999},
      {"18446744073709551615", 9999999999},
      {"99999999999999999999999", 9999999999},
      {"1e300", 9999999999},
      {"-1e300", 0},
      {"1234.9", 1234},
  };
  for (const CoinCase& c : cases) {
    UserDataModel store;
    // The value is pasted in as text, so the parser meets it exactly as a file would hold it.
    const std::string text =
        std::string(R"({"version": 5, "coin": )") + c.value + R"(, "totalCoin": )" + c.value + "}";
    ASSERT_TRUE(store.LoadText(text)) << c.value;
    EXPECT_EQ(store.GetCoin(), c.expected) << c.value;
    EXPECT_EQ(store.GetTotalCoin(), c.expected) << c.value;
  }
}

TEST_F(SaveFileTest, RivalListsOfTheWrongLengthCountAsEmpty) {
  struct RivalCase {
    size_t names;
    size_t newcomers;
    bool kept;
  };
  // The two lists stand or fall together: with 20 names and 19 flags both are dropped, since a
  // name without its flag cannot be matched. The load itself still succeeds.
  const RivalCase cases[] = {
      {20, 20, true}, {19, 19, false}, {21, 21, false}, {20, 19, false},
      {0, 20, false}, {20, 0, false},  {0, 0, true},
  };
  for (const RivalCase& c : cases) {
    nlohmann::json file = {{"version", 5}};
    // Parentheses matter here: this is c.names copies of 3, where braces would make a list of two
    // numbers.
    file["npc_names"] = std::vector<int>(c.names, 3);
    file["npc_new_commer"] = std::vector<bool>(c.newcomers, true);
    UserDataModel store;
    ASSERT_TRUE(store.LoadText(file.dump()));
    EXPECT_EQ(store.getUserDataParam().NPCNames().size(), c.kept ? c.names : 0u);
    EXPECT_EQ(store.getUserDataParam().IsNPCNewCommers().size(), c.kept ? c.newcomers : 0u);
  }
}

TEST_F(SaveFileTest, NameThatIsNotUtf8CannotBeWrittenAndLeavesTheFile) {
  UserDataModel store;
  ASSERT_TRUE(store.Save());
  const std::string before = files().files.at(SavePath());
  // The byte FF occurs nowhere in valid UTF-8, so turning the record into JSON fails before any
  // file is touched.
  store.SetPlayerName("Bad\xFF");
  LogCapture log;
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "ERROR param to json ");
  EXPECT_EQ(files().files.at(SavePath()), before);
}

// However a save is cut short, the previous file stays whole and loads.
TEST_F(SaveFileTest, InterruptedSaveLeavesThePreviousFileIntact) {
  struct Failure {
    const char* name;
    bool failWrite;
    size_t partialBytes;
    bool failRename;
  };
  // SIZE_MAX stands for "one byte less than the whole text", whose length is known only once a
  // save exists.
  const Failure failures[] = {
      {"write fails at once", true, 0, false},
      {"write stops after 10 bytes", true, 10, false},
      {"write stops one byte short", true, SIZE_MAX, false},
      {"rename fails", false, 0, true},
  };
  for (const Failure& f : failures) {
    UserDataModel store;
    store.getUserDataParam() = Played();
    files().failWrites = false;
    files().failRenames = false;
    ASSERT_TRUE(store.Save()) << f.name;
    // A copy, since a reference would follow the map entry and the comparison after the failed
    // save would prove nothing.
    const std::string previous = files().files.at(SavePath());

    // Makes the new text differ from the old without changing its length: coin goes from
    // 9999999999 to 9999999499 and playNum from 42 to 43. That is why previous.size() - 1 below is
    // also one byte short of the new text.
    store.AddCoin(-500);
    store.AddPlayNum(1);
    files().failWrites = f.failWrite;
    files().partialWriteBytes = f.partialBytes == SIZE_MAX ? previous.size() - 1 : f.partialBytes;
    files().failRenames = f.failRename;
    LogCapture log;
    EXPECT_FALSE(store.Save()) << f.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << f.name;  // the platform's message
    EXPECT_EQ(files().files.at(SavePath()), previous) << f.name;
    // A failed save also clears away its temporary file, whether the write or the rename went
    // wrong.
    EXPECT_EQ(files().files.count(SavePath() + ".tmp"), 0u) << f.name;

    files().failWrites = false;
    files().failRenames = false;
    UserDataModel reloaded;
    ASSERT_TRUE(reloaded.Load()) << f.name;
    // Equal to Played() without the two changes, so nothing of the failed save got through.
    EXPECT_EQ(reloaded.getUserDataParam(), Played()) << f.name;
  }
}

using SaveFileOnDiskTest = DiskSaveTest;

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode, so that the comparison with the dumped JSON is byte for byte on each platform.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SaveFileOnDiskTest, FirstStartHasNoFileAndTheFirstSaveCreatesIt) {
  UserDataModel store;
  store.SetPlayNum(2);
  LogCapture log;
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(log.Lines().size(), 1u);  // the platform's file-not-found message
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(store.GetPlayNum(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir() / "DataBase")) << "Load creates nothing";

  // Save creates the DataBase folder as well as the file.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(UserDataModel::SaveFilePath(), (dir() / "DataBase" / "save.json").string());
  ASSERT_TRUE(std::filesystem::is_regular_file(dir() / "DataBase" / "save.json"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "DataBase" / "save.json.tmp"));

  // A second save replaces the first.
  store.getUserDataParam() = Played();
  ASSERT_TRUE(store.Save());
  UserDataModel loaded;
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.getUserDataParam(), Played());
  // The file is exactly the JSON text, with no newline at the end and no byte-order mark.
  EXPECT_EQ(ReadFile(dir() / "DataBase" / "save.json"), Played().ToJsonObject().dump(4));
}

TEST_F(SaveFileOnDiskTest, UnreadableSaveKeepsTheCurrentRecord) {
  // A folder where the file should be cannot be read as text.
  std::filesystem::create_directories(dir() / "DataBase" / "save.json");
  UserDataModel store;
  store.SetWinNum(4);
  LogCapture log;
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.GetWinNum(), 4);
  // The temporary file can be written, but a file cannot be renamed over a folder, so the save
  // fails at its last step and must remove what it wrote.
  EXPECT_FALSE(store.Save()) << "cannot rename over a folder";
  EXPECT_TRUE(std::filesystem::is_directory(dir() / "DataBase" / "save.json"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "DataBase" / "save.json.tmp"));
}

}  // namespace
