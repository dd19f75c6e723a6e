// A save the game could not take as it stood is never lost: it is moved aside, byte for byte,
// before the first save replaces it, and a newer game's save is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "save/save_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

class SaveCopiesTest : public DiskSaveTest {
 protected:
  void SetUp() override {
    DiskSaveTest::SetUp();
    // Gives the stage table a row, so that stage 99999 counts as unknown in a table that is not
    // empty.
    StageInfoEntity row;
    row.SetId(1);
    ModelManager::StageInfoModel().AddEntity(row);
    // The tests write save.json directly, before any Save could create the folder, and an ofstream
    // does not create folders.
    fs::create_directories(dir() / "DataBase");
  }
  fs::path SaveFile() const { return dir() / "DataBase" / "save.json"; }
  void WriteSave(const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Load follows.
    std::ofstream(SaveFile(), std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The kept copies of one kind, oldest first.
  std::vector<fs::path> Copies(const std::string& kind) const {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir() / "DataBase")) {
      // rfind from position 0 is a prefix test: it matches "save.json.mended-..." but not
      // save.json itself.
      if (entry.path().filename().string().rfind("save.json." + kind + "-", 0) == 0) {
        copies.push_back(entry.path());
      }
    }
    // A directory is listed in no fixed order; sorting by name gives age order because the part
    // after the kind sorts by age.
    std::sort(copies.begin(), copies.end());
    return copies;
  }
};

struct CopyCase {
  const char* name;
  std::string text;
  const char* kind;  // of the copy kept
};

TEST_F(SaveCopiesTest, RefusedOrMendedSaveIsKeptBeforeTheFirstSave) {
  // The first three are refused and leave an "unreadable" copy, the older version among them
  // although its JSON is sound. The last one loads with its stage corrected, so the file differs
  // from the record and is kept as "mended".
  const CopyCase cases[] = {
      {"damaged", "{\"version\": 5, \"playNum\": 6, \"coin\": 14", "unreadable"},
      {"wrong type", R"({"version": 5, "playNum": 6, "winStraight": "6"})", "unreadable"},
      {"older version", R"({"version": 4, "playNum": 6})", "unreadable"},
      {"stage not in the table", R"({"version": 5, "playNum": 6, "nextStage": 99999})", "mended"},
  };
  for (const CopyCase& c : cases) {
    // An empty folder for each case, so the count below sees only this case's copy.
    fs::remove_all(dir() / "DataBase");
    fs::create_directories(dir() / "DataBase");
    WriteSave(c.text);
    UserDataModel store;
    store.Load();
    EXPECT_TRUE(Copies(c.kind).empty()) << c.name << ": nothing moves before a save";
    // Starts after Load, so the single error counted is the one Save writes about the copy, and it
    // must name the copy's path.
    LogCapture log;
    ASSERT_TRUE(store.Save()) << c.name;
    const auto copies = Copies(c.kind);
    ASSERT_EQ(copies.size(), 1u) << c.name;
    EXPECT_EQ(Read(copies[0]), c.text) << c.name;
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
    EXPECT_NE(log.Lines()[0].message.find(copies[0].string()), std::string::npos) << c.name;
    // The new save is the game's own, and the next save keeps no further copy.
    UserDataModel reloaded;
    EXPECT_TRUE(reloaded.Load()) << c.name;
    ASSERT_TRUE(reloaded.Save());
    EXPECT_EQ(Copies(c.kind).size(), 1u) << c.name;
  }
}

// The counterpart of the cases above: a save that loads unchanged is simply replaced.
TEST_F(SaveCopiesTest, ReadableSaveKeepsNoCopy) {
  WriteSave(R"({"version": 5, "playNum": 6})");
  UserDataModel store;
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(Copies("unreadable").empty());
  EXPECT_TRUE(Copies("mended").empty());
}

TEST_F(SaveCopiesTest, OnlyTheNewestCopiesAreKept) {
  std::vector<std::string> texts;
  // Each round puts a damaged file over the good save of the round before, so each Save has one to
  // set aside. With two more rounds than KEPT_COPIES, texts 0 and 1 must be gone and copies[i]
  // holds texts[i + 2]. The rounds follow without a pause, so copy names must stay distinct and in
  // order even then.
  for (int i = 0; i < UserDataModel::KEPT_COPIES + 2; ++i) {
    texts.push_back("{\"damaged\": " + std::to_string(i));
    WriteSave(texts.back());
    UserDataModel store;
    store.Load();
    ASSERT_TRUE(store.Save());
  }
  const auto copies = Copies("unreadable");
  ASSERT_EQ(copies.size(), static_cast<size_t>(UserDataModel::KEPT_COPIES));
  for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(Read(copies[i]), texts[i + 2]);
}

TEST_F(SaveCopiesTest, NewerVersionIsNeverWrittenOver) {
  const std::string text = R"({"version": 6, "playNum": 6, "newField": [1, 2]})";
  WriteSave(text);
  UserDataModel store;
  LogCapture log;
  // True although the file's fields are not taken: the record becomes the defaults, which is why
  // playNum ends at 1 below and not at 7.
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // said once, at load
  store.AddPlayNum(1);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(store.GetPlayNum(), 1) << "plays on with the record in memory";
  EXPECT_EQ(Read(SaveFile()), text);
  // One entry in the folder: neither a copy nor a temporary file was left beside the newer save.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir() / "DataBase"), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// What Load and Save leave for the title to tell the player: each kind once a run.
TEST_F(MemorySaveTest, LoadAndSaveRaiseEachNoticeOnce) {
  struct Case {
    const char* name;
    const char* save;  // null: no save file
    bool failWrites;
    UserDataModel::Notice expected;
  };
  const Case cases[] = {
      {"first start", nullptr, false, UserDataModel::Notice::None},
      {"a good save", R"({"version": 5, "playNum": 6})", false, UserDataModel::Notice::None},
      {"damaged", R"({"version": 5, "playNum": )", false, UserDataModel::Notice::UnreadableKept},
      {"older format", R"({"version": 4})", false, UserDataModel::Notice::UnreadableKept},
      {"newer game's", R"({"version": 99})", false, UserDataModel::Notice::NewerNotSaved},
      {"writes fail", R"({"version": 5, "playNum": 6})", true, UserDataModel::Notice::CannotWrite},
  };
  for (const Case& c : cases) {
    files().Remove(SavePath());
    if (c.save) files().WriteText(SavePath(), c.save, nullptr);
    // Set only after the file is in place, so that it affects the store and not the case's own
    // preparation.
    files().failWrites = c.failWrites;
    UserDataModel store;
    // After a damaged file the second round already reads a good save, and the notice from the
    // first round must still be waiting. For the newer save, both rounds meet the same file, yet
    // one notice comes out.
    for (int twice = 0; twice < 2; ++twice) {
      store.Load();
      store.Save();
    }
    EXPECT_EQ(store.TakeNotice(), c.expected) << c.name;
    EXPECT_EQ(store.TakeNotice(), UserDataModel::Notice::None) << c.name << ": told once";
    // The next case writes its file before it sets this flag, so it must be off by then.
    files().failWrites = false;
  }
}

}  // namespace
