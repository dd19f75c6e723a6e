/*
 * Checks the folders given on the command line and returns the first problem as a line of text, or
 * an empty string when there is none.
 */
#include "engine/host/given_folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string RefuseAssets(const std::string& dir) {
  // With an error_code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return "--assets " + dir + ": no such folder";
  if (!std::filesystem::is_directory(std::filesystem::path(dir) / "GameData", ec)) {
    return "--assets " + dir + ": no game data there (it has no GameData folder)";
  }
  return "";
}

std::string RefuseDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "--data-dir " + dir + ": cannot create it: " + ec.message();
  if (!std::filesystem::is_directory(dir, ec)) return "--data-dir " + dir + ": not a folder";
  // Adding a file to a folder takes both write and search permission, so a folder with write
  // permission alone is refused.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return "--data-dir " + dir + ": cannot write there: " + std::strerror(errno);
  }
  return "";
}

}  // namespace

std::string RefuseGivenFolders(const HostOptions& options) {
  if (!options.assetsDir.empty()) {
    if (std::string error = RefuseAssets(options.assetsDir); !error.empty()) return error;
  }
  if (!options.dataDir.empty()) return RefuseDataDir(options.dataDir);
  return "";
}

}  // namespace engine
