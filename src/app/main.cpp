// The game executable: parses the command line and runs the game in a window, offscreen or
// headless; in the web build, in the page's canvas.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/app_main.h"
#include "app/autoplay_input_source.h"
#include "app/boot_scene.h"
#include "app/game_scene_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/host/given_folders.h"
#include "engine/host/headless_host.h"
#include "engine/host/host_options.h"
#include "engine/host/stop_signal.h"
#include "engine/host/windowed_host.h"
#if defined(__EMSCRIPTEN__)
#include "engine/host/browser_loop.h"
#endif
#include "registry/ingame_model.h"
#include "registry/model_manager.h"

namespace {

// The game scene ends first, so every view lets go of its model, then start-up's objects go;
// all while the host's world still exists.
void EndGame() {
  if (ModelManager::initialized()) {
    if (GameSceneBase* scene = ModelManager::GameSceneModel().currentScene()) scene->end();
  }
  AppMain::reset();
}

constexpr int kUsageError = 2;
constexpr int kTraceWriteError = 3;
constexpr int kAutoplayStuck = 4;
constexpr int kDisplayLost = 1;  // as any X client whose server went away

// The race-flow states the run entered, for the summary (the host counts events; which of them
// are states is the game's business). A long session enters thousands: the summary names the
// first ones and counts the rest, so the log neither grows with the session nor floods the line.
class StateLog {
 public:
  static constexpr size_t kNamed = 60;

  StateLog()
      : listener_(engine::Trace::AddListener([this](const nlohmann::ordered_json& event) {
          if (event["type"] != "state") return;
          current_ = event["state"].get<std::string>();
          if (named_.size() < kNamed) {
            named_.push_back(event["state"].get<std::string>());
          } else {
            ++unnamed_;
          }
        })) {}
  ~StateLog() { engine::Trace::RemoveListener(listener_); }
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;
  std::vector<std::string> states() const {
    std::vector<std::string> shown = named_;
    if (unnamed_ > 0) {
      shown.push_back("... and " + std::to_string(unnamed_) + " more (" +
                      std::to_string(unnamed_ + named_.size()) + " in all)");
    }
    return shown;
  }
  // The state the game is in ("Boot" before the first).
  const std::string& current() const { return current_; }

 private:
  int listener_;
  std::string current_ = "Boot";
  std::vector<std::string> named_;
  size_t unnamed_ = 0;
};

// The phone's back button: on the title it leaves the game; elsewhere the game hears it (a race
// opens or closes its pause panel; the other screens have no back step).
bool BackEndsSession() {
  return ModelManager::initialized() &&
         ModelManager::IngameModel().IngameState() == IngameModel::State::Title;
}

// The bot, when the run is played by it; owned by the host that feeds it.
std::unique_ptr<AutoplayInputSource> MakeBot(const engine::HostOptions& options,
                                             engine::World& world, AutoplayInputSource** bot) {
  if (!options.autoplay) return nullptr;
  const autoplay::RacingStyle style =
      autoplay::RacingStyleNamed(options.autoplayPlayer).value_or(autoplay::RacingStyle::Bot);
  auto source = std::make_unique<AutoplayInputSource>(world, options.seed, options.autoplayRaces,
                                                      AutoplayLimits{}, style);
  *bot = source.get();
  return source;
}

// Prints the summary when asked (a run counting races always does), with the bot's
// races, and gives the run's exit code.
int EndRun(const engine::HostOptions& options, const engine::RunSummary& summary,
           const AutoplayInputSource* bot) {
  if (options.summary || options.autoplayRaces > 0) {
    std::string text = summary.ToText();
    if (bot) text += bot->raceLog().ToText();
    std::fputs(text.c_str(), stdout);
  }
  if (summary.stopSignal) return engine::StopSignalExitCode(summary.stopSignal);
  if (summary.displayLost) return kDisplayLost;
  if (!summary.inputScriptError.empty()) return kUsageError;
  if (bot && !bot->stuckMessage().empty()) return kAutoplayStuck;
  return engine::Trace::writeFailed() ? kTraceWriteError : 0;
}

int RunHeadless(const engine::HostOptions& options, const std::string& assetsDir) {
  engine::HeadlessHost host(options);
  std::string error;
  if (!host.Prepare(assetsDir, &error)) {
    std::fprintf(stderr, "sliderun: %s\n", error.c_str());
    return kUsageError;
  }
  AutoplayInputSource* bot = nullptr;
  if (auto source = MakeBot(options, host.world(), &bot)) host.SetInputSource(std::move(source));
  StateLog stateLog;
  host.setup().SetStatesHook([&] { return stateLog.states(); });
  const engine::RunSummary summary =
      host.Run([&](engine::World& world) { PlaceBootObject(world, options.seed, false); });
  // The scene's views live in the host's world: take them down while it exists.
  EndGame();
  return EndRun(options, summary, bot);
}

// Runs in the window (or offscreen); falls back to the headless game when there is no display
// or no usable GL context. Returns the exit code.
int RunWindowed(engine::HostOptions options, const std::string& assetsDir) {
  engine::WindowedHost host(options);
  std::string error;
  switch (host.OpenWindow(&error)) {
    case engine::GlWindow::Failure::None:
      break;
    case engine::GlWindow::Failure::NoDisplay:
      if (options.offscreen) {
        std::fprintf(stderr, "sliderun: cannot render offscreen (%s); running headless\n",
                     error.c_str());
      } else {
        std::fputs("no display; running headless \xE2\x80\x94 use --headless to silence this\n",
                   stderr);
      }
      return RunHeadless(options, assetsDir);
    case engine::GlWindow::Failure::NoContext:
      std::fprintf(stderr, "sliderun: %s; running headless\n", error.c_str());
      return RunHeadless(options, assetsDir);
  }
  if (!host.Prepare(assetsDir, &error)) {
    std::fprintf(stderr, "sliderun: %s\n", error.c_str());
    return kUsageError;
  }
  StateLog stateLog;
  host.SetGameHooks({BackEndsSession, [&] { return stateLog.current(); }});
  AutoplayInputSource* bot = nullptr;
  if (auto source = MakeBot(options, host.world(), &bot)) host.SetFingerSource(std::move(source));
  host.setup().SetStatesHook([&] { return stateLog.states(); });
  const engine::RunSummary summary =
      host.Run([&](engine::World& world) { PlaceBootObject(world, options.seed, true); });
  EndGame();
  return EndRun(options, summary, bot);
}

#if defined(__EMSCRIPTEN__)
// The page's session: made in main(), which returns before the first frame, and ended after the
// last one (RunBrowserFrames).
struct BrowserSession {
  explicit BrowserSession(const engine::HostOptions& given) : options(given), host(options) {}
  ~BrowserSession() {
    if (traceListener >= 0) engine::Trace::RemoveListener(traceListener);
  }
  engine::HostOptions options;
  engine::WindowedHost host;
  AutoplayInputSource* bot = nullptr;
  StateLog stateLog;
  int traceListener = -1;
};

// The game in the page's canvas, sized to the page. `?trace=1` writes the trace's lines to the
// console, as the desktop writes them to --trace's file.
int RunInBrowser(engine::HostOptions options, const std::string& assetsDir) {
  engine::BrowserPageSize(&options.screenWidth, &options.screenHeight);
  options.screenWidth = std::max(options.screenWidth, 1);
  options.screenHeight = std::max(options.screenHeight, 1);
  options.screenGiven = true;
  options.startPixels = engine::BrowserPixelBudget();
  auto session = std::make_unique<BrowserSession>(options);
  std::string error;
  if (session->host.OpenWindow(&error) != engine::GlWindow::Failure::None) {
    std::fprintf(stderr, "sliderun: %s\n", error.c_str());
    return kUsageError;
  }
  if (engine::BrowserPageFlag("trace")) {
    session->traceListener = engine::Trace::AddListener([](const nlohmann::ordered_json& event) {
      const std::string line =
          event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
      std::fputs(line.c_str(), stdout);
    });
  }
  if (!session->host.Prepare(assetsDir, &error)) {
    std::fprintf(stderr, "sliderun: %s\n", error.c_str());
    return kUsageError;
  }
  session->host.SetGameHooks({BackEndsSession, {}});  // the page keeps no phase figures
  if (auto source = MakeBot(options, session->host.world(), &session->bot)) {
    session->host.SetFingerSource(std::move(source));
  }
  StateLog& stateLog = session->stateLog;
  session->host.setup().SetStatesHook([&stateLog] { return stateLog.states(); });
  session->host.Begin(
      [seed = options.seed](engine::World& world) { PlaceBootObject(world, seed, true); }, true);
  BrowserSession* running = session.release();
  engine::WindowedHost& host = running->host;
  engine::RunBrowserFrames({[&host](bool drawn) { return host.Step(drawn); },
                            [&host](double seconds) { host.FrameTook(seconds); },
                            [&host] { host.LoseFocus(); }, [&host] { return host.Back(); },
                            [running] {
                              std::unique_ptr<BrowserSession> ended(running);
                              const engine::RunSummary summary = ended->host.Finish();
                              EndGame();
                              EndRun(ended->options, summary, ended->bot);
                            }});
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // From the very start, so that Ctrl-C during start-up too ends the run at a frame boundary.
  engine::InstallStopSignals();
  const engine::HostOptionsResult parsed = engine::ParseHostOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sliderun: %s\n\n%s", parsed.error.c_str(), engine::HostUsage().c_str());
    return kUsageError;
  }
  engine::HostOptions options = parsed.options;
  if (options.help) {
    std::fputs(engine::HostUsage().c_str(), stdout);
    return 0;
  }
#if defined(__EMSCRIPTEN__)
  // The page's preloaded files hold the resource tree; the session seeds from the clock unless
  // the address gives ?seed=N.
  if (!options.seedGiven) options.seed = static_cast<uint32_t>(AppMain::GetUnixTime());
  return RunInBrowser(options, options.assetsDir.empty() ? "/assets" : options.assetsDir);
#endif
  if (const std::string refused = engine::RefuseGivenFolders(options); !refused.empty()) {
    std::fprintf(stderr, "sliderun: %s\n", refused.c_str());
    return kUsageError;
  }
  const std::string assetsDir = engine::FindAssetsDir(options.assetsDir, "/proc/self/exe");
  if (options.headless && !options.offscreen) return RunHeadless(options, assetsDir);
  // A player's session seeds from the clock as the game always has; the host is told the seed
  // so that a recording can name it.
  if (!options.offscreen && !options.seedGiven) {
    options.seed = static_cast<uint32_t>(AppMain::GetUnixTime());
  }
  return RunWindowed(options, assetsDir);
}
