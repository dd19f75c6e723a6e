#pragma once
// Tests that start the real game executable, as a player, CI or the soak would: each test gets
// its own folder for the run's files (named after the process, shuffle seed and test, so
// repeated and parallel runs never share one), removed afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/build_paths.h"

namespace executable_run {

class ExecutableTest : public ::testing::Test {
 protected:
  explicit ExecutableTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + "_" + std::to_string(unit.random_seed()) + "_" +
            unit.current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the game with `args`; `environment` holds shell assignments for its process alone
  // ("TZ=UTC0"); `redirect` says where its output goes. Returns the exit code, −1 if it died.
  int RunGame(const std::string& environment, const std::string& args,
              const std::string& redirect) {
    std::string cmd = environment;
    cmd += " ";
    cmd += SLIDERUN_BINARY;
    cmd += " ";
    cmd += args;
    cmd += " ";
    cmd += redirect;
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace executable_run
