#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/host/host_options.h"
#include "engine/host/input_script.h"

namespace {

TEST(InputScript, ParsesEventsByFrame) {
  const auto result = engine::ParseInputScript(
      "# a finger\n"
      "30 down 320 400\n"
      "  31 move 300.5 380\r\n"
      "\n"
      "31 up 300 380\n"
      "90 tap Canvas/Title/Button_Start\n");
  ASSERT_TRUE(result.ok()) << result.error;
  const auto& frames = result.script.byFrame;
  ASSERT_EQ(frames.size(), 3u);
  ASSERT_EQ(frames.at(31).size(), 2u);
  const auto& move = std::get<engine::PointerEvent>(frames.at(31)[0]);
  EXPECT_EQ(move.phase, engine::PointerPhase::Move);
  EXPECT_FLOAT_EQ(move.position.x, 300.5f);
  EXPECT_EQ(std::get<engine::ScriptedTap>(frames.at(90)[0]).path, "Canvas/Title/Button_Start");
}

TEST(InputScript, RejectsMalformedLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 down 1 1\nx down 1 1\n", "line 2:"}, {"0 down 1 1\n", "line 1:"},
      {"5 press 1 1\n", "unknown event"},      {"5 down 1\n", "two pixel coordinates"},
      {"5 down 1 2 3\n", "unexpected text"},   {"\n\n5 tap\n", "line 3: tap needs"},
      {"5 move nan 1\n", "coordinates"},
  };
  for (const Case& c : cases) {
    const auto result = engine::ParseInputScript(c.text);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << " -> " << result.error;
    EXPECT_TRUE(result.script.byFrame.empty());
  }
}

TEST(HostOptions, ParsesAndRejects) {
  const char* good[] = {"sliderun", "--headless", "--frames", "60",      "--seed",     "7",
                        "--screen", "720x1280",   "--trace",  "t.jsonl", "--data-dir", "d"};
  const auto ok = engine::ParseHostOptions(12, good);
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.frames, 60);
  EXPECT_EQ(ok.options.seed, 7u);
  EXPECT_EQ(ok.options.screenWidth, 720);
  EXPECT_EQ(ok.options.traceFile, "t.jsonl");

  const std::vector<std::vector<const char*>> bad = {
      {"sliderun", "--frames"},
      {"sliderun", "--frames", "-1"},
      {"sliderun", "--seed", "99999999999"},
      {"sliderun", "--screen", "640"},
      {"sliderun", "--bogus"},
      {"sliderun", "--trace", ""},
  };
  for (const auto& argv : bad) {
    EXPECT_FALSE(engine::ParseHostOptions(static_cast<int>(argv.size()), argv.data()).error.empty())
        << argv.back();
  }
}

// The real executable, as a player or CI would start it.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sliderun_host_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(const std::string& args) {
    const std::string cmd =
        std::string(SLIDERUN_BINARY) + " " + args + " >" + (dir_ / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(HeadlessRun, SameSeedAndInputGiveTheSameTrace) {
  std::ofstream(Path("input.txt")) << "10 down 320 400\n40 up 320 500\n";
  const std::string common =
      "--headless --frames 60 --input " + Path("input.txt") + " --data-dir " + dir_.string();
  ASSERT_EQ(Run(common + " --seed 7 --trace " + Path("a.jsonl")), 0) << Read("out.txt");
  ASSERT_EQ(Run(common + " --seed 7 --trace " + Path("b.jsonl")), 0);
  const std::string a = Read("a.jsonl");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, Read("b.jsonl"));
  // The first frame after start-up enters the title.
  EXPECT_NE(a.find("{\"frame\":1,\"type\":\"state\",\"state\":\"Title\"}"), std::string::npos) << a;
}

// The summary's states are the game's race-flow states, in the order entered.
TEST_F(HeadlessRun, SummaryListsTheStatesEntered) {
  ASSERT_EQ(Run("--headless --frames 3 --summary"), 0) << Read("out.txt");
  EXPECT_NE(Read("out.txt").find("frames: 3 (0.1 s of game time)\nstates: Title\n"),
            std::string::npos)
      << Read("out.txt");
}

TEST_F(HeadlessRun, BadCommandLinesExitWithUsage) {
  EXPECT_EQ(Run("--headless --frames many"), 2);
  EXPECT_NE(Read("out.txt").find("Usage:"), std::string::npos);
  std::ofstream(Path("bad.txt")) << "1 down 1 1\n2 jump\n";
  EXPECT_EQ(Run("--headless --input " + Path("bad.txt")), 2);
  EXPECT_NE(Read("out.txt").find("line 2"), std::string::npos);
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(Read("out.txt").find("--input FILE"), std::string::npos);
}

}  // namespace
