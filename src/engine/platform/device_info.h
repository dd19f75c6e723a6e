#pragma once
// What the game may ask about the device and the application.
#include <string>

namespace engine {

struct DeviceInfo {
  int screenWidth = 640;  // pixels
  int screenHeight = 1136;
  std::string systemLanguage = "English";
  std::string deviceModel = "Headless";
  std::string operatingSystem = "Linux";
  std::string appVersion = SLIDERUN_VERSION;
  std::string productName = "SlideRun";
  int targetFrameRate = 30;
  int vSyncCount = 0;
};

// Fills the desktop's values (locale, OS, model) from SDL and uname.
DeviceInfo DesktopDeviceInfo(int screenWidth, int screenHeight);
// The language name for a locale code ("ja" -> "Japanese"), "English" when unknown.
std::string LanguageName(const std::string& localeCode);

}  // namespace engine
