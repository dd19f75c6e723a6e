// The browser's services for the web build.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

// The page keeps the data folder in IndexedDB (web/shell.js mounts it before the game starts):
// every finished write is pushed there, so a closed tab loses nothing that was saved.
// clang-format off (JavaScript inside)
EM_JS(void, SyncDataFolder, (), {
  if (Module.syncDataFolder) Module.syncDataFolder();
});

class WebFileSystem : public DiskFileSystem {
 public:
  using DiskFileSystem::DiskFileSystem;
  bool WriteText(const std::string& path, const std::string& text, std::string* error) override {
    const bool written = DiskFileSystem::WriteText(path, text, error);
    if (written) SyncDataFolder();
    return written;
  }
  bool Rename(const std::string& from, const std::string& to, std::string* error) override {
    const bool renamed = DiskFileSystem::Rename(from, to, error);
    if (renamed) SyncDataFolder();
    return renamed;
  }
  bool Remove(const std::string& path) override {
    const bool removed = DiskFileSystem::Remove(path);
    if (removed) SyncDataFolder();
    return removed;
  }
};

EM_JS(void, VibrateFor, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});

class WebVibrator : public Vibrator {
 public:
  void Vibrate(int64_t milliseconds) override {
    VibrateFor(static_cast<int>(std::clamp<int64_t>(milliseconds, 0, 10000)));
  }
  // The phone's system sounds have no browser counterpart.
  void PlaySystemSound(int) override {}
};

EM_JS(int, OpenWindow, (const char* url),
      { return window.open(UTF8ToString(url), "_blank") ? 1 : 0; });

class WebUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override {
    if (!Allowed(url)) return;
    if (!OpenWindow(url.c_str())) Log::Error("cannot open URL: the browser refused " + url);
  }
};

EM_JS(char*, BrowserLanguage, (), { return stringToNewUTF8(navigator.language || "en"); });
// clang-format on

}  // namespace

PlatformServices Platform::Web(int screenWidth, int screenHeight) {
  PlatformServices s;
  const std::string dir = DefaultDataDir();
  s.files = std::make_unique<WebFileSystem>(dir);
  s.analytics = std::make_unique<FileAnalytics>(dir + "/analytics.jsonl");
  s.device.screenWidth = screenWidth;
  s.device.screenHeight = screenHeight;
  char* language = BrowserLanguage();
  s.device.systemLanguage = LanguageName(language);
  free(language);
  s.device.operatingSystem = "Web";
  s.device.deviceModel = "Browser";
  s.vibrator = std::make_unique<WebVibrator>();
  s.urls = std::make_unique<WebUrlOpener>();
  return s;
}

}  // namespace engine
