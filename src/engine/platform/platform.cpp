/*
 * Builds sets of platform services and holds the one in use. Recording and Desktop each return a
 * complete set by value, and Install moves a set into the single static slot that Get hands out by
 * reference. Until something is installed, that slot holds the in-memory recording set.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/desktop_vibrator.h"

namespace engine {
namespace {

PlatformServices& Installed() {
  // Built on the first call, so Get works before Install.
  static PlatformServices services = Platform::Recording("");
  return services;
}

class DesktopUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override {
    // Allowed has already logged the refusal, so nothing more is reported here.
    if (!Allowed(url)) return;
    if (SDL_OpenURL(url.c_str()) != 0)
      Log::Error(std::string("cannot open URL: ") + SDL_GetError());
  }
};

}  // namespace

PlatformServices& Platform::Get() {
  return Installed();
}

void Platform::Install(PlatformServices services) {
  // The move destroys the previous service objects. Pointers taken from them earlier then dangle,
  // though the reference from Get stays valid and shows the new set.
  Installed() = std::move(services);
}

PlatformServices Platform::Recording(const std::string& dataDir, int screenWidth,
                                     int screenHeight) {
  PlatformServices s;
  if (dataDir.empty()) {
    // Named so that log lines cannot be taken for a folder on disk.
    s.files = std::make_unique<MemoryFileSystem>("(in-memory data folder)");
  } else {
    s.files = std::make_unique<DiskFileSystem>(dataDir);
  }
  s.device.screenWidth = screenWidth;
  s.device.screenHeight = screenHeight;
  s.vibrator = std::make_unique<RecordingVibrator>();
  s.urls = std::make_unique<RecordingUrlOpener>();
  s.analytics = std::make_unique<RecordingAnalytics>();
  return s;
}

std::string Platform::DefaultDataDir() {
  char* pref = SDL_GetPrefPath("SlideRun", "SlideRun");
  // Without a preference folder, the current directory serves as the data folder.
  if (!pref) return ".";
  std::string path(pref);
  SDL_free(pref);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

PlatformServices Platform::Desktop(const std::string& dataDir, int screenWidth, int screenHeight) {
  PlatformServices s;
  // Resolved once, so that the files and the analytics log share one folder.
  const std::string dir = dataDir.empty() ? DefaultDataDir() : dataDir;
  s.files = std::make_unique<DiskFileSystem>(dir);
  s.analytics = std::make_unique<FileAnalytics>(dir + "/analytics.jsonl");
  s.device = DesktopDeviceInfo(screenWidth, screenHeight);
  s.vibrator = std::make_unique<DesktopVibrator>();
  s.urls = std::make_unique<DesktopUrlOpener>();
  return s;
}

}  // namespace engine
