/*
 * Reads a file whole under a size cap. The descriptor is opened first, then its kind and size are
 * checked, then it is read to the end while counting, since the size may change meanwhile.
 * Failures return nothing and give the reason if the caller passed an error string.
 */
#include "engine/core/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// 16777216 becomes "16 MiB", 1000 stays "1000 bytes".
std::string SizeText(size_t bytes) {
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                           : std::to_string(bytes) + " bytes";
}

// Closes the descriptor whatever way the read ends.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error) {
  // Non-blocking, so that opening a FIFO without a writer returns instead of waiting forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  FileCloser closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // path is replaced.
  if (::fstat(fd, &info) != 0) {
    SetError(error, "cannot read " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    SetError(error, path + " is " + KindOf(info.st_mode) + ", not a file");
    return std::nullopt;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    SetError(error, path + " is larger than " + SizeText(maxBytes));
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  // One byte more than the cap is allowed in, to notice a file that grows while it is read.
  for (;;) {
    // A full buffer does not prove the end, only a read of 0 does. With a cap of 100 and a
    // 100-byte file the buffer grows to 101: a read of 0 accepts the file, one more byte refuses
    // it.
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 64 * 1024));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    // A read interrupted by a signal has failed at nothing, so it is tried again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      SetError(error, "cannot read " + path + ": " + std::strerror(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) {
    SetError(error, path + " is larger than " + SizeText(maxBytes));
    return std::nullopt;
  }
  // Cuts the unused room, also when the file shrank after fstat.
  bytes.resize(done);
  return bytes;
}

}  // namespace engine
