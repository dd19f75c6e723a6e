// Save values checked against the tables on load: every value the game cannot race, draw or
// count is mended to the nearest sound one with one error line naming the save and the field.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "save/save_test_support.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Stages 2, 3 and 1 normal in that order, 7 a bonus (so the first normal stage is 2, not the
// default 1); masks, tights and slides 1 to 3; rivals 1 to 25.
class SaveValuesTest : public MemorySaveTest {
 protected:
  // The base SetUp comes first because it resets the registry; rows added before it would be lost.
  void SetUp() override {
    MemorySaveTest::SetUp();
    // The order of the rows matters: a stage that is not sound falls back to the first normal row,
    // here 2, and not to the lowest id.
    for (auto [id, bonus] : {std::pair{2, false}, {7, true}, {3, false}, {1, false}}) {
      StageInfoEntity row;
      row.SetId(id);
      row.SetIsBonus(bonus);
      ModelManager::StageInfoModel().AddEntity(row);
    }
    for (int id = 1; id <= 3; ++id) {
      HeadPrefabEntity head;
      head.SetId(id);
      ModelManager::HeadPrefabModel().AddEntity(head);
      BodyPrefabEntity body;
      body.SetId(id);
      ModelManager::BodyPrefabModel().AddEntity(body);
      SlidingListEntity sliding;
      sliding.SetId(id);
      ModelManager::SlidingListModel().AddEntity(sliding);
    }
    // There are 25 rivals but a save lists 20, so the tests can place a full list on either side
    // of the edge: Rivals(6) is 6 to 25 and fits, Rivals(10) is 10 to 29 and runs past it.
    for (int id = 1; id <= 25; ++id) {
      NPCNameListEntity row;
      row.SetId(id);
      ModelManager::NPCNameListModel().AddEntity(row);
    }
  }
};

// The fields pointer is not owned, so a text built at run time must outlive the case that uses it.
struct MendCase {
  const char* fields;  // the save's keys besides "version"
  const char* key;     // the field the one error line names
  std::function<bool(const UserDataParam&)> sound;
};

// Makes a list of the full length a save needs, with consecutive ids from first. The length is
// right, so a test can put just the ids in or out of range.
std::vector<int> Rivals(int first) {
  std::vector<int> ids;
  for (int i = 0; i < UserDataModel::NPC_NAME_NUM; ++i) ids.push_back(first + i);
  return ids;
}

TEST_F(SaveValuesTest, EachValueOutsideTheTablesIsMendedWithOneLine) {
  using P = const UserDataParam&;
  // Kept in a named string because its case stores just c_str(). The newcomer list has the
  // matching 20 entries, which leaves the ids 26 to 29 as the one thing wrong.
  const std::string rivalsOff = R"("npc_names": )" + nlohmann::json(Rivals(10)).dump() +
                                R"(, "npc_new_commer": )" +
                                nlohmann::json(std::vector<bool>(20, true)).dump();
  // Some limits depend on another field: cource_consecutive is cut to 4 when nextStage is the
  // bonus stage 7, but to 3 when it is the normal stage 2. Counts below zero become 0, and npc_num
  // 30 becomes 4. Names are cut to ten characters, not bytes: the last case has ten characters of
  // three bytes and an eleventh of two, so 30 bytes remain.
  const MendCase cases[] = {
      {R"("nextStage": 99999)", "nextStage", [](P p) { return p.NextStage() == 2; }},
      {R"("nextStage": 0)", "nextStage", [](P p) { return p.NextStage() == 2; }},
      {R"("nextStage": -3)", "nextStage", [](P p) { return p.NextStage() == 2; }},
      {R"("lastNormalStage": 99999, "nextStage": 3)", "lastNormalStage",
       [](P p) { return p.LastNormalStage() == 2 && p.NextStage() == 3; }},
      {R"("lastNormalStage": 7, "nextStage": 2)", "lastNormalStage",  // a bonus stage
       [](P p) { return p.LastNormalStage() == 2; }},
      {R"("creard_stages": [2, 8, 3])", "creard_stages",
       [](P p) {
         // An id list loses just the ids that are not in the table and keeps the order of the
         // rest. The rival lists differ: one bad id or a wrong length empties both.
         return p.CreardStages() == std::vector<int>{2, 3};
       }},
      {R"("current_head": 40)", "current_head", [](P p) { return p.CurrentHead() == 1; }},
      {R"("current_body": -1)", "current_body", [](P p) { return p.CurrentBody() == 1; }},
      {R"("current_sliding": 4)", "current_sliding", [](P p) { return p.CurrentSliding() == 1; }},
      {R"("unlock_head_ids": [1, 12, 2])", "unlock_head_ids",
       [](P p) {
         return p.UnlockHeadIds() == std::vector<int>{1, 2};
       }},
      {R"("own_body_ids": [0, 3])", "own_body_ids",
       [](P p) { return p.OwnBodyIds() == std::vector<int>{3}; }},
      {R"("new_sliding_ids": [9])", "new_sliding_ids",
       [](P p) { return p.NewSlidingIds().empty(); }},
      {rivalsOff.c_str(), "npc_names",
       [](P p) { return p.NPCNames().empty() && p.IsNPCNewCommers().empty(); }},
      {R"("npc_names": [1, 2], "npc_new_commer": [true, true])", "npc_names",
       [](P p) { return p.NPCNames().empty(); }},
      {R"("playNum": -1)", "playNum", [](P p) { return p.PlayNum() == 0; }},
      {R"("winNum": -2147483648)", "winNum", [](P p) { return p.WinNum() == 0; }},
      {R"("loseNum": -5)", "loseNum", [](P p) { return p.LoseNum() == 0; }},
      {R"("winStraight": -1)", "winStraight", [](P p) { return p.WinStraight() == 0; }},
      {R"("maxWinStraight": -9)", "maxWinStraight", [](P p) { return p.MaxWinStraight() == 0; }},
      {R"("cource_consecutive": 99, "nextStage": 7)", "cource_consecutive",
       [](P p) { return p.CourceConsecutive() == 4; }},
      {R"("cource_consecutive": 4, "nextStage": 2)", "cource_consecutive",
       [](P p) { return p.CourceConsecutive() == 3; }},
      {R"("cource_consecutive": -1)", "cource_consecutive",
       [](P p) { return p.CourceConsecutive() == 0; }},
      {R"("npc_num": 30)", "npc_num", [](P p) { return p.NpcNum() == 4; }},
      {R"("npc_num": -2)", "npc_num", [](P p) { return p.NpcNum() == 0; }},
      {R"("coin": -1)", "coin", [](P p) { return p.Coin() == 0; }},
      {R"("player_name": "ABCDEFGHIJKLMNOP")", "player_name",
       [](P p) { return p.PlayerName() == "ABCDEFGHIJ"; }},
      // Cut by characters, never inside one.
      {"\"player_name\": \"\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xC3\xA9\"",
       "player_name", [](P p) { return p.PlayerName().size() == 30; }},
  };
  for (const MendCase& c : cases) {
    UserDataModel store;
    LogCapture log;
    // The version is put in front of each case's fields, as in {"version": 5, "coin": -1}.
    // LoadText returns true because a mended record still counts as loaded.
    ASSERT_TRUE(store.LoadText(std::string(R"({"version": 5, )") + c.fields + "}")) << c.fields;
    EXPECT_TRUE(c.sound(store.getUserDataParam())) << c.fields;
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.fields;
    const std::string& line = log.Lines()[0].message;
    EXPECT_NE(line.find(SavePath()), std::string::npos) << line;
    // The quotes are part of the search, so a line about "winStraightNonBonus" would not pass for
    // "winStraight".
    EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
  }
}

// The values sit on the edges of what is allowed: head 3 is the last one, rivals end at 25, the
// name has ten characters, npc_num is 4, and cource_consecutive may be 4 because nextStage 7 is a
// bonus stage. The test fails if a limit is one too tight.
TEST_F(SaveValuesTest, SoundValuesAndEmptyTablesChangeNothing) {
  const std::string sound = R"({"version": 5, "nextStage": 7, "lastNormalStage": 3,
      "current_head": 3, "own_head_ids": [1, 2, 3], "npc_num": 4, "cource_consecutive": 4,
      "player_name": "ABCDEFGHIJ", "npc_names": )" +
                            nlohmann::json(Rivals(6)).dump() + R"(, "npc_new_commer": )" +
                            nlohmann::json(std::vector<bool>(20, false)).dump() + "}";
  UserDataModel store;
  LogCapture log;
  ASSERT_TRUE(store.LoadText(sound));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.getUserDataParam().NPCNames(), Rivals(6));

  // A table that did not load checks nothing: the progress is not thrown away for it.
  ModelManager::reset();
  // After the reset no table has rows, so stage 99999 and head 40 are kept as they are. The same
  // capture is still running and must stay empty for this load too.
  UserDataModel unchecked;
  ASSERT_TRUE(unchecked.LoadText(R"({"version": 5, "nextStage": 99999, "own_head_ids": [40]})"));
  EXPECT_EQ(unchecked.GetNextStage(), 99999);
  EXPECT_EQ(unchecked.getUserDataParam().OwnHeadIds(), std::vector<int>{40});
  EXPECT_TRUE(log.Lines().empty());
}

// Every field out at once: each says so once, and the race after it has a course to run.
TEST_F(SaveValuesTest, EverythingOutOfRangeStillLeavesARaceableRecord) {
  UserDataModel store;
  LogCapture log;
  ASSERT_TRUE(store.LoadText(R"({"version": 5, "nextStage": 99999, "lastNormalStage": -1,
      "current_head": 99, "current_body": 99, "current_sliding": 99, "npc_num": 99,
      "cource_consecutive": -4, "playNum": -1, "unlock_head_ids": [99], "npc_names": [99]})"));
  // Ten fields are out of range here, and each gives one line. Mending one field must therefore
  // not cause a second line for another that depends on it, such as cource_consecutive with
  // nextStage.
  EXPECT_EQ(log.Count(LogLevel::Error), 10);
  ASSERT_NE(ModelManager::StageInfoModel().GetEntity(store.GetNextStage()), nullptr);
  // The next stage is worked out from the mended record, so this also shows that the mended values
  // do not lead back out of the table.
  store.UpdateNextStage();
  EXPECT_NE(ModelManager::StageInfoModel().GetEntity(store.GetNextStage()), nullptr);
  // Called for its side effect: the list [99] was emptied on load, and asking for a rival fills it
  // with a full set of 20.
  store.GetNPCFlag(0);
  EXPECT_EQ(store.getUserDataParam().NPCNames().size(), 20u);  // new rivals drawn
}

}  // namespace
