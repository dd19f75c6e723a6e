// What stands at the save's place on disk when it is not a save file: each is refused with one
// error line saying what it is, the game keeps its current record, and nothing blocks or floods
// memory. No save at all is the first start and only an information line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "save/user_data_model.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

TEST_F(DiskSaveTest, WhatIsNotASaveFileIsRefusedAsAnError) {
  const fs::path save = dir() / "DataBase" / "save.json";
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* message;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "is a FIFO"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is a device"},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory"},
      {"too big",
       [](const fs::path& p) {
         std::ofstream(p) << "{";
         fs::resize_file(p, (size_t{16} << 20) + 1);
       },
       "larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir() / "DataBase");
    fs::create_directories(dir() / "DataBase");
    c.make(save);
    UserDataModel store;
    store.SetPlayNum(4);
    engine::LogCapture log;
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.GetPlayNum(), 4);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].message.find(c.message), std::string::npos) << log.Lines()[0].message;
  }
  fs::remove_all(dir() / "DataBase");
  UserDataModel fresh;
  engine::LogCapture log;
  EXPECT_FALSE(fresh.Load());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "no save yet is not an error";
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
}

// The save is written to a new temporary file beside it: whatever stands at that name (a link
// planted to have the save land elsewhere, a leftover file) is removed, never written through.
TEST_F(DiskSaveTest, TheTemporaryFileIsNeverWrittenThroughWhatStandsInItsPlace) {
  const fs::path save = dir() / "DataBase" / "save.json";
  const fs::path temp = dir() / "DataBase" / "save.json.tmp";
  const fs::path target = dir() / "elsewhere.json";
  for (bool link : {true, false}) {
    SCOPED_TRACE(link ? "a symbolic link" : "a leftover file");
    fs::remove_all(dir() / "DataBase");
    fs::remove(target);
    fs::create_directories(dir() / "DataBase");
    std::ofstream(target) << "untouched";
    if (link) {
      fs::create_symlink(target, temp);
    } else {
      std::ofstream(temp) << "leftover from a crash, longer than any save could be";
    }
    UserDataModel store;
    store.SetPlayNum(7);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::is_symlink(save));
    EXPECT_FALSE(fs::exists(temp));
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "untouched");
    UserDataModel again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetPlayNum(), 7);
  }
}

TEST(InMemorySave, LogLinesSayTheDataFolderIsInMemory) {
  engine::Platform::Install(engine::Platform::Recording(""));
  EXPECT_EQ(UserDataModel::SaveFilePath().rfind("(in-memory data folder)/", 0), 0u)
      << UserDataModel::SaveFilePath();
}

}  // namespace
