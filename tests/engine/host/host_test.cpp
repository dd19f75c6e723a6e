#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/host/host_options.h"
#include "engine/host/input_script.h"
#include "support/build_paths.h"
#include "support/executable_run.h"
#include "support/gl_test_context.h"

namespace {

TEST(InputScript, ParsesEventsByFrame) {
  const auto result = engine::ParseInputScript(
      "# a finger\n"
      "30 down 320 400\n"
      "  31 move 300.5 380\r\n"
      "\n"
      "31 up 300 380\n"
      "90 tap Canvas/Title/Button_Start\n"
      "91 tap Popup/Mask Scroll View/Viewport  \n"
      "92 text Popup/Name Field  \"Mika\"\n");
  ASSERT_TRUE(result.ok()) << result.error;
  const auto& frames = result.script.byFrame;
  ASSERT_EQ(frames.size(), 5u);
  // Object names may hold spaces: a tap's path is the rest of its line, a text's runs to the quote.
  EXPECT_EQ(std::get<engine::ScriptedTap>(frames.at(91)[0]).path,
            "Popup/Mask Scroll View/Viewport");
  EXPECT_EQ(std::get<engine::ScriptedText>(frames.at(92)[0]).path, "Popup/Name Field");
  EXPECT_EQ(std::get<engine::ScriptedText>(frames.at(92)[0]).text, "Mika");
  EXPECT_EQ(std::get<engine::ScriptedText>(frames.at(92)[0]).line, 8);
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
      {"5 move nan 1\n", "coordinates"},       {"5 screen 0 640\n", "screen needs"},
      {"5 screen 360\n", "screen needs"},      {"5 screen 360 640 1\n", "unexpected text"},
      {"5 back now\n", "unexpected text"},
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

  const char* shots[] = {"sliderun",     "--offscreen",    "--screenshot", "1:a.png",
                         "--screenshot", "30:dir/b c.png", "--record",     "r.txt"};
  const auto shot = engine::ParseHostOptions(8, shots);
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  EXPECT_TRUE(shot.options.offscreen);
  ASSERT_EQ(shot.options.screenshots.size(), 2u);
  EXPECT_EQ(shot.options.screenshots[1].frame, 30);
  EXPECT_EQ(shot.options.screenshots[1].path, "dir/b c.png");
  EXPECT_EQ(shot.options.recordFile, "r.txt");

  // The bot: counting races lifts the frame limit unless --frames is given too.
  const struct {
    std::vector<const char*> argv;
    bool autoplay;
    int64_t races;
    std::optional<int64_t> frameLimit;
    std::string player = "bot";
  } bots[] = {
      {{"sliderun", "--headless", "--autoplay"}, true, 0, 300},
      {{"sliderun", "--headless", "--autoplay-races", "20"}, true, 20, std::nullopt},
      {{"sliderun", "--autoplay", "--autoplay-races", "3", "--frames", "90"}, true, 3, 90},
      {{"sliderun", "--headless", "--frames", "90"}, false, 0, 90},
      {{"sliderun", "--headless", "--autoplay-player", "edge"}, true, 0, 300, "edge"},
  };
  for (const auto& bot : bots) {
    const auto parsed =
        engine::ParseHostOptions(static_cast<int>(bot.argv.size()), bot.argv.data());
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.autoplay, bot.autoplay) << bot.argv.back();
    EXPECT_EQ(parsed.options.autoplayRaces, bot.races) << bot.argv.back();
    EXPECT_EQ(engine::ReproducibleFrameLimit(parsed.options), bot.frameLimit) << bot.argv.back();
    EXPECT_EQ(parsed.options.autoplayPlayer, bot.player) << bot.argv.back();
  }

  const std::vector<std::vector<const char*>> bad = {
      {"sliderun", "--autoplay-races", "0"},
      {"sliderun", "--autoplay-races"},
      {"sliderun", "--autoplay-player", "steer"},
      {"sliderun", "--autoplay-player"},
      {"sliderun", "--headless", "--autoplay", "--input", "script.txt"},
      {"sliderun", "--offscreen", "--screenshot", "0:a.png"},
      {"sliderun", "--screenshot", "-1:a.png"},
      {"sliderun", "--screenshot", "12"},
      {"sliderun", "--screenshot", "12:"},
      {"sliderun", "--headless", "--screenshot", "1:a.png"},
      {"sliderun", "--input", "script.txt"},
      {"sliderun", "--record"},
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
class HeadlessRun : public executable_run::ExecutableTest {
 protected:
  HeadlessRun() : ExecutableTest("sliderun_host_") {}
  // `environment`: shell assignments for the game's process alone ("TZ=UTC0").
  int Run(const std::string& args, const std::string& environment = "") {
    std::string redirect = ">";
    redirect += Path("out.txt");
    redirect += " 2>&1";
    return RunGame(environment, args, redirect);
  }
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

// A player's session seeds from the clock, a given seed never does: a race with its draws (the
// rivals' behaviour types and charge times) comes out the same whatever the clock says. The time
// zone moves the local clock the game reads by nine hours between the two runs.
TEST_F(HeadlessRun, AGivenSeedIsNotOverruledByTheClock) {
  std::string script = "30 tap Title_UIPrefab/Canvas/Title/Button_Start\n";
  // Long enough for a finger that never steers to reach the first course's goal.
  for (int f = 290; f < 2400; f += 55) {
    script += std::to_string(f);
    script += " down 320 300\n";
    script += std::to_string(f + 5);
    script += " move 320 340\n";
    script += std::to_string(f + 45);
    script += " up 320 340\n";
  }
  std::ofstream(Path("input.txt")) << script;
  const std::string common = "--headless --frames 2400 --seed 5 --input " + Path("input.txt");
  ASSERT_EQ(Run(common + " --trace " + Path("utc.jsonl"), "TZ=UTC0"), 0) << Read("out.txt");
  ASSERT_EQ(Run(common + " --trace " + Path("jst.jsonl"), "TZ=JST-9"), 0);
  const std::string utc = Read("utc.jsonl");
  EXPECT_NE(utc.find("\"type\":\"race\""), std::string::npos) << "the race reached its goal";
  EXPECT_EQ(utc, Read("jst.jsonl"));
}

// The summary's states are the game's race-flow states, in the order entered.
TEST_F(HeadlessRun, SummaryListsTheStatesEntered) {
  ASSERT_EQ(Run("--headless --frames 3 --summary"), 0) << Read("out.txt");
  EXPECT_NE(Read("out.txt").find("frames: 3 (0.1 s of game time)\nstates: Title\n"),
            std::string::npos)
      << Read("out.txt");
}

// Width and height from a PNG's header; zero when the file is not a PNG.
std::pair<int, int> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

// The trace without its log lines: what the game did, as opposed to what the host said.
std::string WithoutLogLines(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line, kept;
  while (std::getline(lines, line)) {
    if (line.find("\"type\":\"log\"") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

TEST_F(HeadlessRun, OffscreenDrawsTheHeadlessGameAndWritesTheChosenFrames) {
  if (std::string why; !test::OffscreenGlAvailable(&why)) GTEST_SKIP() << why;
  std::ofstream(Path("input.txt")) << "2 down 20 30\n4 up 40 50\n";
  const std::string common = "--frames 5 --seed 3 --screen 90x160 --input " + Path("input.txt");
  ASSERT_EQ(Run("--offscreen " + common + " --screenshot 2:" + Path("a.png") +
                " --screenshot 5:" + Path("b.png") + " --screenshot 9:" + Path("late.png") +
                " --trace " + Path("offscreen.jsonl")),
            0)
      << Read("out.txt");
  EXPECT_EQ(PngSize(Read("a.png")), std::make_pair(90, 160));
  EXPECT_EQ(PngSize(Read("b.png")), std::make_pair(90, 160));
  EXPECT_FALSE(std::filesystem::exists(Path("late.png")));
  EXPECT_NE(Read("out.txt").find("late.png: the run ended before frame 9"), std::string::npos)
      << Read("out.txt");
  // Drawing changes nothing in the game: the same run headless does the same.
  ASSERT_EQ(Run("--headless " + common + " --trace " + Path("headless.jsonl")), 0);
  EXPECT_EQ(WithoutLogLines(Read("offscreen.jsonl")), WithoutLogLines(Read("headless.jsonl")));
}

// Neither a missing display nor a GL driver that cannot make a context stops the game.
TEST_F(HeadlessRun, WithoutADisplayOrAContextTheGameRunsHeadless) {
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
  ASSERT_EQ(std::system((noDisplay + SLIDERUN_BINARY + " --frames 3 --summary >" + Path("out.txt") +
                         " 2>&1")
                            .c_str()),
            0);
  const std::string out = Read("out.txt");
  EXPECT_EQ(
      out.rfind("no display; running headless \xE2\x80\x94 use --headless to silence this\n", 0),
      0u)
      << out;
  EXPECT_NE(out.find("states: Title"), std::string::npos) << out;

  // A driver that offers neither OpenGL 3.3 core nor ES 3.0. (The software driver, loaded and
  // unloaded for each failed try, leaves allocations behind that are not the game's: no leak
  // check in the sanitizer build for this run.)
  const std::string oldGl =
      "env MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLES_VERSION_OVERRIDE=2.0 "
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
  ASSERT_EQ(std::system((oldGl + SLIDERUN_BINARY + " --offscreen --frames 3 --summary >" +
                         Path("out.txt") + " 2>&1")
                            .c_str()),
            0);
  const std::string fallback = Read("out.txt");
  EXPECT_NE(fallback.find("cannot make an OpenGL 3.3 core context"), std::string::npos) << fallback;
  EXPECT_NE(fallback.find("; running headless\n"), std::string::npos) << fallback;
  EXPECT_NE(fallback.find("states: Title"), std::string::npos) << fallback;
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
