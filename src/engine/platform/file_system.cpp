/*
 * Two stores sit behind one file interface: one works on the real disk, the other on a map from
 * path to text. Failures come back as false or an empty optional, with a message for callers that
 * passed an error string. On disk a durable replacement takes two calls in order: WriteText puts
 * the bytes into a fresh file and flushes them, then Rename moves that file over the old one and
 * syncs the folder. The in-memory store keeps the same call pattern, wants the parent folder to
 * exist before a write, and can be told to fail.
 */
#include "engine/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/bounded_read.h"

namespace engine {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Cuts at the last slash: "/data/save" gives "/data", while "/data" and a bare "save" both give an
// empty string. MemoryFileSystem::CreateDirectory relies on that empty result to stop climbing.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Trailing slashes go so that callers can append "/name"; "/data//" becomes "/data", but a lone
// "/" stays as the root.
DiskFileSystem::DiskFileSystem(std::string dataPath) : dataPath_(std::move(dataPath)) {
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
}

bool DiskFileSystem::FileExists(const std::string& path) const {
  // The error_code overload does not throw, so a missing path or a refused lookup simply reads as
  // false.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool DiskFileSystem::Exists(const std::string& path) const {
  struct stat info {};
  // lstat looks at the link itself, not its target, so a dangling link counts as present here
  // although FileExists says false for it.
  return ::lstat(path.c_str(), &info) == 0;
}

bool DiskFileSystem::DirectoryExists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool DiskFileSystem::CreateDirectory(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // An error matters only if the folder is still absent afterwards, which keeps the promise that
  // true means it exists.
  if (ec && !DirectoryExists(path)) {
    SetError(error, "cannot create folder " + path + ": " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> DiskFileSystem::ReadText(const std::string& path,
                                                    std::string* error) const {
  // The only file read from the data folder is the save.
  return ReadRegularFile(path, kMaxSaveBytes, error);
}

bool DiskFileSystem::WriteText(const std::string& path, const std::string& text,
                               std::string* error) {
  // A new file every time: whatever is in its place (a leftover from a crash, or a symbolic link
  // someone planted to have the save written elsewhere) is removed, never followed or reused.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    SetError(error, std::string("cannot replace ") + path + ": " + std::strerror(errno));
    return false;
  }
  // O_EXCL makes the open fail if something reappears at the path after the unlink, so the
  // descriptor always belongs to a newly created file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, std::string("cannot open ") + path + ": " + std::strerror(errno));
    return false;
  }
  size_t written = 0;
  // write may take fewer bytes than asked. With 10 bytes and 6 accepted, the next round starts at
  // offset 6 and asks for 4. Empty text skips the loop and leaves an empty file.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      // A signal arrived before any byte was taken, so the same range is tried again.
      if (errno == EINTR) continue;
      // The message is built before close, which may overwrite errno.
      SetError(error, std::string("cannot write ") + path + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // On the device before anyone renames it over the old file.
  if (::fsync(fd) != 0) {
    SetError(error, std::string("cannot flush ") + path + ": " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  // Some file systems report a delayed write error only at close, so success waits for this result
  // too.
  if (::close(fd) != 0) {
    SetError(error, std::string("cannot close ") + path + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool DiskFileSystem::Rename(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    SetError(error, std::string("cannot rename ") + from + ": " + std::strerror(errno));
    return false;
  }
  // Make the rename itself durable.
  const std::string folder = ParentOf(to);
  // A bare file name has an empty parent, which means the current directory. The sync below is
  // best effort: the rename has already happened, so its outcome does not change the result.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool DiskFileSystem::Remove(const std::string& path) {
  std::error_code ec;
  // True only when something was removed; a missing path and an error both give false. An empty
  // folder is removed as well.
  return std::filesystem::remove(path, ec);
}

bool MemoryFileSystem::DirectoryExists(const std::string& path) const {
  // The data folder counts as existing without ever being created, so a fresh store accepts writes
  // directly in it.
  return path == dataPath_ || directories.count(path) > 0;
}

bool MemoryFileSystem::CreateDirectory(const std::string& path, std::string* error) {
  // Records the folder and each parent: "/data/a/b" adds itself, "/data/a" and "/data", then the
  // parent is empty and the loop ends.
  for (std::string p = path; !p.empty(); p = ParentOf(p)) directories.insert(p);
  return true;
}

std::optional<std::string> MemoryFileSystem::ReadText(const std::string& path,
                                                      std::string* error) const {
  auto it = files.find(path);
  if (it == files.end()) {
    SetError(error, "no such file: " + path);
    return std::nullopt;
  }
  return it->second;
}

bool MemoryFileSystem::WriteText(const std::string& path, const std::string& text,
                                 std::string* error) {
  if (!DirectoryExists(ParentOf(path))) {
    SetError(error, "no such folder: " + ParentOf(path));
    return false;
  }
  if (failWrites) {
    // Mimics a write cut short: the old content is already lost and only a prefix remains. The
    // minimum caps the length, so a limit of 100 on a 5-byte text keeps all 5.
    files[path] = text.substr(0, std::min(partialWriteBytes, text.size()));
    SetError(error, "disk full");
    return false;
  }
  files[path] = text;
  return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to, std::string* error) {
  auto it = files.find(from);
  if (it == files.end() || failRenames) {
    SetError(error, "cannot rename " + from);
    return false;
  }
  // Inserting into a std::map leaves its iterators valid, so `it` still holds when `to` is a new
  // key. An existing `to` is overwritten, as on disk.
  files[to] = std::move(it->second);
  files.erase(from);
  return true;
}

std::vector<std::string> DiskFileSystem::ListFiles(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields the end iterator, so the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  }
  return names;
}

std::vector<std::string> MemoryFileSystem::ListFiles(const std::string& folder) const {
  std::vector<std::string> names;
  // The slash keeps "/database/x" from matching "/data". Of the matches, "/data/a.txt" is listed
  // as "a.txt", while "/data/sub/b" has another slash after the prefix and is left out.
  const std::string prefix = folder + "/";
  for (const auto& [path, text] : files) {
    if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  return names;
}

}  // namespace engine
