// The game in a real window on a virtual X display, driven with real X input (xdotool).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/game_components.h"
#include "app/game_scene_model.h"
#include "engine/core/world_services.h"
#include "engine/host/windowed_host.h"
#include "engine/input/pointer_input.h"
#include "race/ingame_touch_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "xvfb_display.h"

namespace {

// The game scene ends first (its views let go of their models), then start-up's objects go,
// while the host's world still exists.
void EndGame() {
  if (ModelManager::initialized()) {
    if (GameSceneBase* scene = ModelManager::GameSceneModel().currentScene()) scene->end();
  }
  AppMain::reset();
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::OnPath("Xvfb") || !test::OnPath("xdotool")) {
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/packages.txt lists both)";
    }
    display_ = std::make_unique<test::XvfbDisplay>();
    ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
    dir_ = std::filesystem::temp_directory_path() /
           ("sliderun_window_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    display_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<test::XvfbDisplay> display_;
  std::filesystem::path dir_;
};

// The game as the executable boots it: the boot object and the touch panel of the game scene.
void BootGame(engine::World& world) {
  PlaceBootObject(world, 5, true);
}

constexpr const char* kStartButton = "Title_UIPrefab/Canvas/Title/Button_Start";

// Steps of real X input, each run once the game has seen what the step before caused; an empty
// step taps the title's start button by its path.
struct InputStep {
  std::string xdotool;            // arguments after "xdotool"
  std::function<bool()> arrived;  // what the game must see before the next
};

// Runs the steps one after the other from the third frame on, each once the step before has
// arrived, and ends the session after the last; `seen` collects the game's pointer events.
void PlaySteps(engine::WindowedHost& host, const std::vector<InputStep>& steps,
               std::vector<engine::PointerEvent>& seen) {
  auto next = std::make_shared<size_t>(0);
  auto waiting = std::make_shared<bool>(false);
  host.SetFrameObserver([&host, &steps, &seen, next, waiting](int64_t frame) {
    if (frame == 1) {
      engine::PointerInput::Of(host.world()).AddListener([&seen](const engine::PointerEvent& e) {
        seen.push_back(e);
      });
    }
    if (*waiting && steps[*next - 1].arrived()) *waiting = false;
    if (*waiting || frame < 3) return false;
    if (*next == steps.size()) return true;
    const std::string& command = steps[(*next)++].xdotool;
    if (command.empty()) {
      engine::PointerInput::Of(host.world()).QueueTap(kStartButton);
    } else {
      std::system(("xdotool " + command).c_str());
    }
    *waiting = true;
    return false;
  });
}

std::string FindWindow() {
  const std::string found = test::Capture("xdotool search --sync --name '^SlideRun$' | head -1");
  return found.substr(0, found.find('\n'));
}

// Opens the host's window and prepares the game without drawing it: where input or the
// window's size is what is tested, the game then keeps pace even in the sanitizer build.
testing::AssertionResult OpenUndrawnWindow(engine::WindowedHost& host) {
  host.SetRendererFactory([] { return nullptr; });
  std::string error;
  if (host.OpenWindow(&error) != engine::GlWindow::Failure::None) {
    return testing::AssertionFailure() << "no window: " << error;
  }
  if (!host.Prepare(SLIDERUN_ASSETS_DIR, &error)) {
    return testing::AssertionFailure() << "not prepared: " << error;
  }
  return testing::AssertionSuccess();
}

TEST_F(RealWindow, ClicksAndDragsReachTheGameAsTheFingerAndMoveTheTouchStick) {
  engine::HostOptions options;
  options.dataDir = Path("data");
  options.frames = 900;  // a cap: the steps end the session long before
  options.framesGiven = true;
  engine::WindowedHost host(options);
  ASSERT_TRUE(OpenUndrawnWindow(host));

  // The title and size a player sees.
  const std::string wid = FindWindow();
  ASSERT_FALSE(wid.empty());
  EXPECT_EQ(test::Capture("xdotool getwindowname " + wid), "SlideRun\n");
  EXPECT_NE(test::Capture("xdotool getwindowgeometry " + wid).find("Geometry: 720x1280"),
            std::string::npos);

  // Into a race (the title's start button, tapped by its path as a script would), where the
  // touch panel steers; then real X input.
  auto racing = [] {
    return ModelManager::initialized() &&
           ModelManager::IngameModel().IngameState() == IngameModel::State::Playing;
  };
  std::vector<engine::PointerEvent> seen;
  const std::vector<InputStep> steps = {
      {"", racing},
      {"mousemove --window " + wid + " 180 320 mousedown 1", [&] { return !seen.empty(); }},
      {"mousemove --window " + wid + " 260 240", [&] { return seen.size() >= 2; }},
      {"mouseup 1", [&] { return seen.size() >= 3; }},
  };
  PlaySteps(host, steps, seen);
  const engine::RunSummary summary = host.Run(BootGame);
  ASSERT_LT(summary.frames, 900) << "the game never saw all of the X input";

  // Window pixels from the top-left become the game's from the bottom-left.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].phase, engine::PointerPhase::Down);
  EXPECT_EQ(seen[0].position, engine::Vec2(180, 960));
  EXPECT_EQ(seen[1].phase, engine::PointerPhase::Move);
  EXPECT_EQ(seen[1].position, engine::Vec2(260, 1040));
  EXPECT_EQ(seen[2].phase, engine::PointerPhase::Up);
  // The touch panel put its circle where the finger came down and pushed the stick towards the
  // drag, as far as the stick goes.
  const IngameTouchModel& touch = ModelManager::IngameTouchModel();
  EXPECT_EQ(touch.CircleCenterPos, engine::Vec2(180, 960));
  const engine::Vec2 offset = touch.StickPos - touch.CircleCenterPos;
  EXPECT_NEAR(glm::length(offset), touch.StickDistanceMax, 1e-3);
  EXPECT_GT(offset.x, 0);
  EXPECT_GT(offset.y, 0);
  EndGame();
}

// The game's screen follows the window: the pointer's pixels, the device's screen size; a window
// squeezed to one pixel keeps running.
TEST_F(RealWindow, AResizedWindowKeepsThePointerInTheGamesPixels) {
  engine::HostOptions options;
  options.dataDir = Path("data");
  options.recordFile = Path("session.txt");
  options.frames = 600;
  options.framesGiven = true;
  engine::WindowedHost host(options);
  ASSERT_TRUE(OpenUndrawnWindow(host));
  const std::string wid = FindWindow();
  ASSERT_FALSE(wid.empty());
  auto screenIs = [&](int w, int h) { return host.screen() == engine::WindowSize{w, h}; };

  std::vector<engine::PointerEvent> seen;
  const std::vector<InputStep> steps = {
      {"windowsize " + wid + " 360 640", [&] { return screenIs(360, 640); }},
      {"mousemove --window " + wid + " 90 160 click 1", [&] { return seen.size() >= 2; }},
      {"windowsize " + wid + " 1 1", [&] { return screenIs(1, 1); }},
      {"mousemove --window " + wid + " 0 0 click 1", [&] { return seen.size() >= 4; }},
  };
  PlaySteps(host, steps, seen);
  const engine::RunSummary summary = host.Run(BootGame);
  ASSERT_LT(summary.frames, 600) << "the game never saw all of the X input";
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].position, engine::Vec2(90, 480));
  EXPECT_EQ(engine::Platform::Get().device.screenWidth, 1);
  EXPECT_EQ(seen[2].phase, engine::PointerPhase::Down);
  EXPECT_EQ(seen[2].position, engine::Vec2(0, 1));
  // The recording has the sizes, so a replay lays the screen out as the player saw it.
  const std::string script = Read(Path("session.txt"));
  EXPECT_NE(script.find(" screen 360 640\n"), std::string::npos) << script;
  EXPECT_LT(script.find(" screen 360 640\n"), script.find(" down 90 480\n")) << script;
  EXPECT_NE(script.find(" screen 1 1\n"), std::string::npos) << script;
  EndGame();
}

// The drawable never grows past what the GL driver draws nor past the game's own maximum; a
// larger request keeps its aspect at the limit.
TEST(WindowLimit, DrawablesFitTheDriversLimitsWithTheirAspectKept) {
  using engine::WindowSize;
  const int most = engine::kMaxDrawableSide;
  EXPECT_EQ(engine::DrawableLimit(16384, 16384, 16384), (WindowSize{most, most}));
  EXPECT_EQ(engine::DrawableLimit(2048, 4096, 8192), (WindowSize{2048, most}));
  EXPECT_EQ(engine::DrawableLimit(16384, 16384, 1024), (WindowSize{1024, 1024}));
  EXPECT_EQ(engine::DrawableLimit(0, -1, 0), (WindowSize{most, most}));  // not reported
  struct Fit {
    WindowSize size, limit, fitted;
  };
  const Fit fits[] = {
      {{720, 1280}, {4096, 4096}, {720, 1280}},
      {{16000, 16000}, {4096, 4096}, {4096, 4096}},
      {{9000, 16000}, {4096, 4096}, {2304, 4096}},
      {{16000, 100}, {4096, 2048}, {4096, 25}},
      {{100000, 1}, {4096, 4096}, {4096, 1}},
      {{0, -5}, {4096, 4096}, {1, 1}},
      {{2147483647, 2147483647}, {4096, 4096}, {4096, 4096}},
  };
  for (const Fit& f : fits) {
    EXPECT_EQ(engine::FitWithin(f.size, f.limit), f.fitted) << f.size.width << "x" << f.size.height;
  }
}

// A window pulled to 16000 x 16000 is set back within the limit before the driver draws it.
TEST_F(RealWindow, AHugeWindowIsSetBackWithinTheDrawableLimit) {
  engine::HostOptions options;
  options.dataDir = Path("data");
  options.frames = 300;
  options.framesGiven = true;
  engine::WindowedHost host(options);
  ASSERT_TRUE(OpenUndrawnWindow(host));
  const std::string wid = FindWindow();
  ASSERT_FALSE(wid.empty());
  const int most = engine::kMaxDrawableSide;
  std::vector<engine::PointerEvent> seen;
  const std::vector<InputStep> steps = {
      {"windowsize " + wid + " 16000 16000",
       [&] {
         // The X window itself is set back too, not only what the game draws.
         const std::string geometry = test::Capture("xdotool getwindowgeometry " + wid);
         return host.screen() == engine::WindowSize{most, most} &&
                geometry.find("Geometry: " + std::to_string(most) + "x" + std::to_string(most)) !=
                    std::string::npos;
       }},
      {"windowsize " + wid + " 360 640", [&] { return host.screen().width == 360; }},
  };
  PlaySteps(host, steps, seen);
  const engine::RunSummary summary = host.Run(BootGame);
  EXPECT_LT(summary.frames, 300) << "the game never saw both sizes";
  EXPECT_EQ(host.screen(), (engine::WindowSize{360, 640}));
  EndGame();
}

}  // namespace

namespace {

// The executable itself, as a player starts it.
// `env`: settings for the run's environment ("VAR=value ...").
int RunBinary(const std::string& args, const std::string& output, const std::string& env = "") {
  const std::string cmd = (env.empty() ? "" : "env " + env + " ") + SLIDERUN_BINARY + " " + args +
                          " >" + output + " 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The trace's lines of the given types ("state", "se", ...), in order with their frames.
std::vector<std::string> LinesOfTypes(const std::string& trace,
                                      const std::vector<std::string>& types) {
  std::vector<std::string> kept;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    for (const std::string& type : types) {
      if (line.find("\"type\":\"" + type + "\"") != std::string::npos) kept.push_back(line);
    }
  }
  return kept;
}

// A player's windowed session, recorded, replays headless with the same states, sounds and
// pulses: a bug report becomes a reproducible run.
TEST_F(RealWindow, ARecordedSessionReplaysHeadlessExactly) {
  const std::string record = Path("session.txt");
  // The session: the game runs in the window while xdotool clicks and drags in it.
  const std::string session =
      "(" + std::string(SLIDERUN_BINARY) + " --seed 77 --frames 150 --record " + record +
      " --trace " + Path("window.jsonl") + " --data-dir " + Path("window_data") + " >" +
      Path("window.txt") +
      " 2>&1 & P=$!; W=$(xdotool search --sync --name '^SlideRun$' | head -1);"
      " xdotool mousemove --window $W 200 300 click 1 sleep 0.3"
      " mousemove --window $W 360 900 mousedown 1 sleep 0.2 mousemove --window $W 420 800"
      " sleep 0.2 mousemove --window $W 300 700 sleep 0.2 mouseup 1; wait $P)";
  ASSERT_EQ(std::system(session.c_str()), 0) << Read(Path("window.txt"));
  const std::string script = Read(record);
  ASSERT_NE(script.find("# SlideRun session, seed 77, screen 720x1280"), std::string::npos)
      << script;
  ASSERT_NE(script.find(" down 360 380\n"), std::string::npos) << script;
  ASSERT_NE(script.find("# 150 frames"), std::string::npos) << script;

  ASSERT_EQ(RunBinary("--headless --seed 77 --screen 720x1280 --frames 150 --input " + record +
                          " --trace " + Path("replay.jsonl") + " --data-dir " + Path("replay_data"),
                      Path("replay.txt")),
            0)
      << Read(Path("replay.txt"));
  const std::vector<std::string> types = {"state", "se", "audio_play", "vibrate", "tap", "save"};
  const auto windowed = LinesOfTypes(Read(Path("window.jsonl")), types);
  EXPECT_FALSE(windowed.empty());
  EXPECT_EQ(windowed, LinesOfTypes(Read(Path("replay.jsonl")), types));
}

}  // namespace

namespace {

// A window keeps its save in the persistent data folder (XDG_DATA_HOME/SlideRun/SlideRun), not in
// memory: the game looks for it there.
TEST_F(RealWindow, AWindowLooksForTheSaveInThePersistentDataFolder) {
  const std::string home = Path("xdg");
  ASSERT_EQ(
      RunBinary("--frames 3 --trace " + Path("t.jsonl"), Path("out.txt"), "XDG_DATA_HOME=" + home),
      0);
  EXPECT_NE(Read(Path("t.jsonl")).find(home + "/SlideRun/SlideRun/DataBase/save.json"),
            std::string::npos)
      << Read(Path("t.jsonl"));
}

// The summary says where the start-up went, step by step, and what each phase's frames cost:
// the background is presented before the sound card is waited for and the game's first frame.
TEST_F(RealWindow, TheSummaryListsTheStartUpStepsAndEachPhasesFrameWork) {
  ASSERT_EQ(RunBinary("--frames 3 --summary --data-dir " + Path("data"), Path("out.txt")), 0);
  const std::string out = Read(Path("out.txt"));
  size_t at = out.find("start-up: process ");
  ASSERT_NE(at, std::string::npos) << out;
  for (const char* step : {"window and GL context", "renderer", "boot", "background", "present",
                           "audio device", "first update", "first draw", "present"}) {
    const size_t next = out.find(std::string(" ") + step + " ", at + 1);
    EXPECT_NE(next, std::string::npos) << step << " in order, in\n" << out;
    if (next != std::string::npos) at = next;
  }
  // The drawn frames of the three steps: all three, or fewer when a slow first frame left a step
  // to catch up undrawn.
  EXPECT_NE(out.find("frame work, Title: median "), std::string::npos) << out;
  const size_t counted = out.find(" frames)\n");
  ASSERT_NE(counted, std::string::npos) << out;
  const int drawn = out[counted - 1] - '0';
  EXPECT_TRUE(drawn >= 1 && drawn <= 3) << out;
}

}  // namespace

namespace {

// Escape on the title is the phone's back button there: the game ends cleanly, long before its
// frame limit. Escape is pressed again until the game ends: on a loaded machine the title may
// not be up yet when the window first shows, and the back button does nothing before it.
TEST_F(RealWindow, EscapeOnTheTitleQuitsCleanly) {
  const std::string session = "(" + std::string(SLIDERUN_BINARY) +
                              " --frames 600 --summary --data-dir " + Path("data") + " >" +
                              Path("out.txt") +
                              " 2>&1 & P=$!; W=$(xdotool search --sync --name '^SlideRun$' | "
                              "head -1); while kill -0 $P 2>/dev/null; do sleep 0.3; "
                              "xdotool key --window $W Escape 2>/dev/null; done; wait $P)";
  ASSERT_EQ(std::system(session.c_str()), 0) << Read(Path("out.txt"));
  const std::string out = Read(Path("out.txt"));
  const size_t at = out.find("frames: ");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_LT(std::stoi(out.substr(at + 8)), 600) << out;
  EXPECT_NE(out.find("states: Title\n"), std::string::npos) << out;
}

}  // namespace
