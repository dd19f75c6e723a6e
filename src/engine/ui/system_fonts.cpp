/*
 * Looks for a font file by name in a list of folders separated by colons, and returns the first
 * match.
 */
#include "engine/ui/system_fonts.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#ifndef SLIDERUN_SYSTEM_FONT_DIRS
#define SLIDERUN_SYSTEM_FONT_DIRS ""
#endif

namespace engine {

std::optional<std::string> FindSystemFont(const std::string& resourcePath,
                                          const std::vector<std::string>& extensions) {
  constexpr const char* kPrefix = "Fonts/";
  if (resourcePath.rfind(kPrefix, 0) != 0) return std::nullopt;
  const std::string name = resourcePath.substr(std::char_traits<char>::length(kPrefix));
  // Just a plain file name is accepted, such as "Comfortaa-Bold"; a slash or ".." could lead out
  // of the listed folders.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    return std::nullopt;
  }
  std::istringstream dirs(SLIDERUN_SYSTEM_FONT_DIRS);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    for (const std::string& extension : extensions) {
      const std::filesystem::path file = std::filesystem::path(dir) / (name + extension);
      // With an error code, a folder that is missing or unreadable counts as no match instead of
      // throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
  }
  return std::nullopt;
}

}  // namespace engine
