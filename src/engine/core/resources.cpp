/*
 * Turns extensionless resource paths into files under one root and reads them within a size cap.
 * ReadBytes checks the path, lets FindFile pick the extension and counts the read. RememberFailure
 * stores a stamp of a file that did not parse, and FailedBefore compares it with the file as it is
 * now, so an edited file gets another try. The root, the counter and the failure map live in one
 * state shared by the whole process.
 */
#include "engine/core/resources.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/bounded_read.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A file as it was when it failed to load.
struct FileStamp {
  uintmax_t size = 0;
  int64_t modified = 0;  // nanoseconds
  uintmax_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

struct ResourceState {
  std::string root = SLIDERUN_ASSETS_DIR;
  int fileLoads = 0;
  std::map<std::string, FileStamp> failed;  // by "<file>|<asset kind>"
};

std::optional<FileStamp> StampOf(const std::string& file) {
  struct stat info {};
  // A file that cannot be examined has no stamp, so it is neither remembered as failed nor matched
  // with an earlier failure.
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<uintmax_t>(info.st_size),
                   int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec,
                   static_cast<uintmax_t>(info.st_ino)};
}

// Built on first use, so it is ready even when a static initializer elsewhere asks for it.
ResourceState& State() {
  static ResourceState state;
  return state;
}

}  // namespace

const std::vector<std::string>& TextAsset::Extensions() {
  static const std::vector<std::string> extensions{".json", ".txt"};
  return extensions;
}

std::shared_ptr<TextAsset> TextAsset::FromBytes(std::string bytes, std::string_view path) {
  auto asset = std::make_shared<TextAsset>();
  asset->text = std::move(bytes);
  return asset;
}

void Resources::SetRoot(std::string root) {
  State().root = std::move(root);
  // Even setting the same root again gives each remembered file a fresh try.
  State().failed.clear();
}

bool Resources::FailedBefore(std::string_view kind, std::string_view path,
                             const std::vector<std::string>& extensions) {
  const auto file = FindFile(path, extensions);
  if (!file) return false;
  const auto it = State().failed.find(*file + "|" + std::string(kind));
  // An empty optional never equals a stamp, so a file that vanished after FindFile counts as not
  // failed before.
  return it != State().failed.end() && StampOf(*file) == it->second;
}

void Resources::RememberFailure(std::string_view kind, std::string_view path,
                                const std::vector<std::string>& extensions) {
  const auto file = FindFile(path, extensions);
  const auto stamp = file ? StampOf(*file) : std::nullopt;
  // Assigning replaces an older stamp, so only the latest failure of a file and kind is kept.
  if (stamp) State().failed[*file + "|" + std::string(kind)] = *stamp;
}
const std::string& Resources::Root() {
  return State().root;
}
int Resources::fileLoads() {
  return State().fileLoads;
}

namespace {

// Texts (tables, templates, materials) are small; models, images and sounds may be larger.
size_t MaxBytesOf(const std::string& file) {
  const bool text = file.ends_with(".json") || file.ends_with(".txt") || file.ends_with(".gltf");
  return text ? kMaxTextResourceBytes : kMaxBinaryResourceBytes;
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
  // A colon could name a drive ("C:"), and a NUL would end the path early once it is passed as a C
  // string.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" start becomes 2, the size, and the empty last
  // segment is refused.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::string> Resources::FindFile(std::string_view path,
                                               const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) return std::nullopt;
  std::error_code ec;
  for (const std::string& ext : extensions) {
    std::string file = State().root + "/" + std::string(path) + ext;
    // With the error code a failed check does not throw; the next extension is tried, so their
    // order sets the priority.
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadBytes(std::string_view path,
                                                const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) {
    Log::Error("Resources: refused path \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  auto file = FindFile(path, extensions);
  if (!file) {
    Log::Error("Resources: no resource at \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  // Counted before reading, so a failed read counts too, while a refused or missing path does not.
  ++State().fileLoads;
  std::string error;
  auto bytes = ReadRegularFile(*file, MaxBytesOf(*file), &error);
  if (!bytes) {
    Log::Error("Resources: cannot read \"" + std::string(path) + "\"");
    Log::Error(error);
  }
  return bytes;
}

}  // namespace engine
