/*
 * Gives save tests two fixtures that replace the process-wide platform and empty the model
 * registry around each test. A derived fixture must call the base SetUp before it fills a table,
 * because that call resets the registry. Both put an in-memory platform back on teardown, so code
 * that runs later does not reach the finished test's files. The key list is the expected layout
 * that a written save is compared with.
 */
#pragma once
// Test plumbing for the save store: an in-memory data folder (with failure injection) or a
// fresh folder on disk, installed as the platform's files for the test's lifetime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace test {

// The keys of the save file, in the order the game writes them.
inline const std::vector<std::string>& SaveKeysInOrder() {
  // The spellings and the order are those of the file itself. A key added to the save, renamed or
  // moved has to change here too, or the key order test fails.
  static const std::vector<std::string> keys = {
      "version",
      "tutorial",
      "last_login_day",
      "se_on",
      "vib_on",
      "player_name",
      "current_head",
      "current_body",
      "current_sliding",
      "coin",
      "totalCoin",
      "playNum",
      "winNum",
      "loseNum",
      "nextStage",
      "winStraight",
      "winStraightNonBonus",
      "maxWinStraight",
      "isFinishedReview",
      "flag_id",
      "topCount",
      "cource_consecutive",
      "is_worst_cource_consecutive",
      "npc_num",
      "lastNormalStage",
      "playNumForBonus",
      "unlock_head_ids",
      "unlock_body_ids",
      "unlock_sliding_ids",
      "own_head_ids",
      "own_body_ids",
      "own_sliding_ids",
      "new_head_ids",
      "new_body_ids",
      "new_sliding_ids",
      "creard_stages",
      "npc_names",
      "npc_new_commer",
  };
  return keys;
}

}  // namespace test

class MemorySaveTest : public testing::Test {
 protected:
  void SetUp() override {
    ModelManager::reset();
    auto services = engine::Platform::Recording("");
    // The raw pointer is taken before the services are moved into the platform; the move hands
    // over ownership but leaves the object where it is. The cast is unchecked and relies on
    // Recording("") supplying a MemoryFileSystem.
    files_ = static_cast<engine::MemoryFileSystem*>(services.files.get());
    engine::Platform::Install(std::move(services));
  }
  void TearDown() override {
    // This replaces the platform whose files files_ points to, so files() must not be used from
    // here on.
    engine::Platform::Install(engine::Platform::Recording(""));
    ModelManager::reset();
  }
  engine::MemoryFileSystem& files() { return *files_; }
  static std::string SavePath() { return UserDataModel::SaveFilePath(); }

 private:
  engine::MemoryFileSystem* files_ = nullptr;
};

class DiskSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    ModelManager::reset();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep tests that run in parallel processes out of
    // each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("sliderun_save_") + std::to_string(::getpid()) + "_" +
            info->test_suite_name() + "_" + info->name());
    // A crashed run may have left a folder of the same name, since process ids are reused.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Platform::Install(engine::Platform::Recording(dir_.string()));
  }
  void TearDown() override {
    // The platform is switched away from the folder before the folder is deleted.
    engine::Platform::Install(engine::Platform::Recording(""));
    std::filesystem::remove_all(dir_);
    ModelManager::reset();
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
