#pragma once
// Reads a whole file only when it is a regular file of a sane size. A FIFO would block the game at
// open, a device such as /dev/zero never ends, and a huge file would take all memory: each is
// refused with a reason instead.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

inline constexpr size_t kMiB = size_t{1} << 20;
inline constexpr size_t kMaxInputScriptBytes = 64 * kMiB;
inline constexpr size_t kMaxSaveBytes = 16 * kMiB;
// Master tables, templates, materials and other text resources.
inline constexpr size_t kMaxTextResourceBytes = 16 * kMiB;
// Models, textures and sound clips.
inline constexpr size_t kMaxBinaryResourceBytes = 256 * kMiB;

// The file's bytes, or nothing with `error` saying why ("... is a directory", "... is larger than
// 16 MiB", "cannot open ...: <system error>").
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error);

}  // namespace engine
