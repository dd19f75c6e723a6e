#pragma once
// The platform services the game reaches: files, device information, vibration, URL opening,
// analytics.
// One set is installed for the run (desktop, or recording fakes for headless runs and tests).
#include <memory>
#include <string>

#include "engine/platform/analytics.h"
#include "engine/platform/device_info.h"
#include "engine/platform/file_system.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibrator.h"

namespace engine {

struct PlatformServices {
  std::unique_ptr<FileSystem> files;
  DeviceInfo device;
  std::unique_ptr<Vibrator> vibrator;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<AnalyticsReporter> analytics;
};

class Platform {
 public:
  // The installed services; recording fakes with an in-memory data folder until one is installed.
  static PlatformServices& Get();
  static void Install(PlatformServices services);

  // Fakes: files on disk under `dataDir` (in memory when empty), recorded pulses, URLs and
  // analytics.
  static PlatformServices Recording(const std::string& dataDir, int screenWidth = 640,
                                    int screenHeight = 1136);
  // The desktop: real files (the preference folder unless `dataDir` is given), SDL rumble,
  // xdg-open, analytics appended to analytics.jsonl in the data folder.
  static PlatformServices Desktop(const std::string& dataDir, int screenWidth, int screenHeight);
  // A phone's browser (the web build only): files in SDL's preference folder, kept in the
  // browser's IndexedDB after every write; navigator.vibrate; window.open.
  static PlatformServices Web(int screenWidth, int screenHeight);
  // The folder SDL gives for this application's data.
  static std::string DefaultDataDir();
};

}  // namespace engine
