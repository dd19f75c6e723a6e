// The game executable: parses the command line and runs the game headless (the window arrives
// with the renderer).
#include <cstdio>

#include "app/app_components.h"
#include "app/app_main.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/host/headless_host.h"
#include "engine/host/host_options.h"

namespace {

constexpr int kUsageError = 2;

// The first scene: the boot object, and the objects the game scene holds from the start (the
// race's touch panel, which GameTouchView finds by name).
void PlaceBootObject(engine::World& world, uint32_t seed) {
  RegisterGameComponents();
  engine::SceneObject* boot = world.CreateObject("Boot");
  auto* app = boot->AddComponent<BootApp>();
  app->seedOverride = seed;
  world.Instantiate("Prefab/UI/UITouchController");
}

// The race-flow states the run entered, for the summary (the host counts events; which of them
// are states is the game's business).
class StateLog {
 public:
  StateLog()
      : listener_(engine::Trace::AddListener([this](const nlohmann::ordered_json& event) {
          if (event["type"] == "state") states_.push_back(event["state"].get<std::string>());
        })) {}
  ~StateLog() { engine::Trace::RemoveListener(listener_); }
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;
  const std::vector<std::string>& states() const { return states_; }

 private:
  int listener_;
  std::vector<std::string> states_;
};

}  // namespace

int main(int argc, char** argv) {
  const engine::HostOptionsResult parsed = engine::ParseHostOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sliderun: %s\n\n%s", parsed.error.c_str(), engine::HostUsage().c_str());
    return kUsageError;
  }
  const engine::HostOptions& options = parsed.options;
  if (options.help) {
    std::fputs(engine::HostUsage().c_str(), stdout);
    return 0;
  }
  if (!options.headless) {
    std::fputs("sliderun: the window is not built yet; running headless.\n", stderr);
  }
  engine::HeadlessHost host(options);
  std::string error;
  if (!host.Prepare(engine::FindAssetsDir(options.assetsDir, "/proc/self/exe"), &error)) {
    std::fprintf(stderr, "sliderun: %s\n", error.c_str());
    return kUsageError;
  }
  StateLog stateLog;
  host.setup().SetStatesHook([&] { return stateLog.states(); });
  const engine::RunSummary summary =
      host.Run([&](engine::World& world) { PlaceBootObject(world, options.seed); });
  // The scene's views live in the host's world: take them down while it exists.
  AppMain::reset();
  if (options.summary || !options.headless) std::fputs(summary.ToText().c_str(), stdout);
  return 0;
}
