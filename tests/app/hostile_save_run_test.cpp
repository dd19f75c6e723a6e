// The executable started on saves it cannot take as they stand: it plays a whole race from each,
// and the player's file is still on disk afterwards, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/executable_run.h"

namespace {

class HostileSaveRun : public executable_run::ExecutableTest {
 protected:
  HostileSaveRun() : ExecutableTest("sliderun_hostile_save_") {}
};

struct SaveCase {
  const char* name;
  std::string text;
  const char* keptAs;  // prefix of the file holding the original bytes afterwards
};

TEST_F(HostileSaveRun, EveryIdOutOfRangeOrANewerVersionPlaysARaceAndKeepsTheFile) {
  std::string rivals = "[";
  // Builds the JSON array text "[900,901,...,919]", twenty rival name ids. The comma goes before
  // every element but the first, so the text stays valid JSON.
  for (int i = 0; i < 20; ++i) {
    if (i) rivals += ",";
    rivals += std::to_string(900 + i);
  }
  rivals += "]";
  const SaveCase cases[] = {
      {"out of range",
       R"({"version": 5, "player_name": "A name far longer than the field", "current_head": 999,
 "current_body": -7, "current_sliding": 4242, "coin": -50, "playNum": -3, "nextStage": 99999,
 "winStraight": -2, "cource_consecutive": 77, "npc_num": 40, "lastNormalStage": -12,
 "unlock_head_ids": [1, 999], "own_body_ids": [1, 9999], "new_sliding_ids": [3000],
 "creard_stages": [4444], "npc_names": )" +
           rivals + R"(, "npc_new_commer": [true]})",
       "save.json.mended-"},
      {"newer version", R"({"version": 6, "playNum": 40, "coin": 1446, "masks": {"new": [1]}})",
       "save.json"},
  };
  // Both saves run in one test, each in a data directory named after its case. Those names contain
  // a space, hence the single quotes around the --data-dir value below.
  for (const SaveCase& c : cases) {
    const std::filesystem::path data = dir_ / c.name;
    std::filesystem::create_directories(data / "DataBase");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game starts. Binary mode keeps the newlines as written, which the byte comparison
    // below relies on.
    std::ofstream(data / "DataBase" / "save.json", std::ios::binary) << c.text;
    const std::string out = (dir_ / "out.txt").string();
    ASSERT_EQ(RunGame("",
                      "--headless --autoplay --autoplay-races 1 --summary --data-dir '" +
                          data.string() + "'",
                      ">" + out + " 2>&1"),
              0)
        << c.name << "\n"
        << Read("out.txt");
    EXPECT_NE(Read("out.txt").find("\nraces: 1 (wins "), std::string::npos) << Read("out.txt");
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "DataBase")) {
      // rfind with position 0 matches only at the start of the name, so this is a prefix test. The
      // prefix "save.json" also matches "save.json.mended-" names, so a second identical copy
      // would raise the count to 2 and fail the case.
      if (entry.path().filename().string().rfind(c.keptAs, 0) != 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      // The comparison adds 1 for an identical file and 0 for one with other bytes.
      kept += bytes == c.text;
    }
    EXPECT_EQ(kept, 1) << c.name;
  }
}

}  // namespace
