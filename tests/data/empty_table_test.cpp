// A master table that holds nothing (no bytes, only white space, or null) is as good as missing:
// one error line names it, and the table stays empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "audio/se_model.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

namespace fs = std::filesystem;

TEST(EmptyTables, AreNamedInOneErrorLine) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("sliderun_empty_" + std::to_string(getpid()));
  fs::create_directories(root / "GameData");
  // The resource root is shared by the whole process, so it is kept here and put back at the end
  // for later tests.
  const std::string previous = engine::Resources::Root();
  engine::Resources::SetRoot(root.string());
  for (const char* text : {"", "  \n\t ", "null", "\xEF\xBB\xBF null \n"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // model loads it.
    std::ofstream(root / "GameData" / "StageList.json") << text;
    std::ofstream(root / "GameData" / "SeList.json") << text;
    {
      // Each model has its own block and log capture, so the count of one line covers a single
      // load.
      StageInfoModel stages;
      engine::LogCapture log;
      stages.AddJsonData("GameData/StageList");
      EXPECT_TRUE(stages.GetEntitys().empty());
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
      EXPECT_EQ(log.Lines()[0].message, "ERROR cant load GameData/StageList");
    }
    {
      // The effect table has its own loader, which must report an empty file in the same words as
      // the shared one.
      SeModel sounds;
      engine::LogCapture log;
      sounds.addSeData("GameData/SeList");
      EXPECT_TRUE(sounds.GetParams().empty());
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].message, "ERROR cant load GameData/SeList");
    }
  }
  engine::Resources::SetRoot(previous);
  fs::remove_all(root);
}

}  // namespace
