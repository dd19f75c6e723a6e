/*
 * Lays out JSON by recursion, trying each value on one line first and breaking only what would
 * pass the width limit, then saves the text to a file.
 */
#include "json_out.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace courses {

namespace {

constexpr int kWidth = 100;

// `column` is where the value starts on its line; nested lines are indented from `indent`.
std::string PrintAt(const J& value, int indent, int column) {
  const std::string compact = value.dump();
  // Scalars and empty containers have nothing to break, so they stay whole at any width. Otherwise
  // a value starting at column 20 fits with 80 characters and is split with 81.
  if (!value.is_structured() || value.empty() ||
      column + static_cast<int>(compact.size()) <= kWidth) {
    return compact;
  }
  const std::string pad(indent + 2, ' ');
  std::string out = value.is_object() ? "{\n" : "[\n";
  bool first = true;
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      // Dumping the key as JSON quotes and escapes it; its length then counts towards the member's
      // starting column.
      const std::string head = J(key).dump() + ": ";
      out += pad + head + PrintAt(member, indent + 2, indent + 2 + static_cast<int>(head.size()));
    }
  } else {
    for (const J& element : value) {
      if (!first) out += ",\n";
      first = false;
      out += pad + PrintAt(element, indent + 2, indent + 2);
    }
  }
  out += "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
  return out;
}

}  // namespace

std::string Print(const J& value) {
  return PrintAt(value, 0, 0);
}

void WriteJson(const std::string& path, const J& value) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps line ends as "\n" on every platform.
  std::ofstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot write " + path);
  file << Print(value) << "\n";
}

}  // namespace courses
