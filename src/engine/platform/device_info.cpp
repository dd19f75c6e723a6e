/*
 * Describes the desktop machine by overwriting the defaults in DeviceInfo with whatever SDL and
 * uname can tell.
 */
#include "engine/platform/device_info.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <map>

namespace engine {

std::string LanguageName(const std::string& localeCode) {
  static const std::map<std::string, std::string> names{
      {"en", "English"},    {"ja", "Japanese"}, {"fr", "French"}, {"de", "German"},
      {"es", "Spanish"},    {"it", "Italian"},  {"ko", "Korean"}, {"zh", "Chinese"},
      {"pt", "Portuguese"}, {"ru", "Russian"},  {"nl", "Dutch"}};
  // Only the first two letters count, so "ja_JP" finds "ja"; an empty code finds nothing and
  // yields English.
  auto it = names.find(localeCode.substr(0, 2));
  return it == names.end() ? "English" : it->second;
}

DeviceInfo DesktopDeviceInfo(int screenWidth, int screenHeight) {
  DeviceInfo info;
  info.screenWidth = screenWidth;
  info.screenHeight = screenHeight;
  // SDL returns the list as one allocation, so a single free releases it, after the language has
  // been copied.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) info.systemLanguage = LanguageName(locales[0].language);
    SDL_free(locales);
  }
  utsname u{};
  // On failure the default system and model names stay.
  if (uname(&u) == 0) {
    info.operatingSystem = std::string(u.sysname) + " " + u.release;
    info.deviceModel = std::string("PC ") + u.machine;
  }
  return info;
}

}  // namespace engine
