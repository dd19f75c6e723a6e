/*
 * Answers whether writing a trace would destroy a file the run reads, with the reason as text. Two
 * names count as one file when their device and inode match; if either cannot be examined, their
 * resolved paths are compared instead. The save folder test compares resolved paths component by
 * component.
 */
#include "engine/host/trace_path_guard.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The path with symbolic links and ".." resolved as far as it exists.
fs::path Resolved(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return fs::path(path).lexically_normal();
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : resolved;
}

// Also catches a hard link or a second name for the same file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) {
    return Resolved(a) == Resolved(b);
  }
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  auto [folderEnd, pathIt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // Whole components are compared, so "DataBase2/x" is not inside "DataBase", and the folder
  // itself is not inside itself.
  return folderEnd == folder.end() && pathIt != path.end();
}

}  // namespace

std::string RefuseTracePath(const std::string& tracePath, const std::string& inputPath,
                            const std::string& dataDir) {
  if (!inputPath.empty() && SameFile(tracePath, inputPath)) {
    return "the trace " + tracePath + " would overwrite the input script";
  }
  if (!dataDir.empty()) {
    const fs::path saves = Resolved((fs::path(dataDir) / "DataBase").string());
    // A hard link to save.json may lie outside the folder, where the path test alone would miss
    // it.
    if (Inside(Resolved(tracePath), saves) || SameFile(tracePath, (saves / "save.json").string())) {
      return "the trace " + tracePath + " would overwrite the save data in " + saves.string();
    }
  }
  return "";
}

}  // namespace engine
