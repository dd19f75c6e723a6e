#pragma once
// Loads assets by resource path without extension ("GameData/StageList", "Prefab/Player/Player")
// from the assets folder. Absolute paths and ".." are refused: a path names something inside the
// game's own resource tree, nothing else.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base of every loadable asset kind.
struct Asset {
  virtual ~Asset() = default;
  std::string path;  // the resource path it was loaded from
};

// A text resource (master tables, texts). Extensions .json, .txt.
struct TextAsset : Asset {
  std::string text;
  static const std::vector<std::string>& Extensions();
  static std::shared_ptr<TextAsset> FromBytes(std::string bytes, std::string_view path);
};

class Resources {
 public:
  static void SetRoot(std::string root);
  static const std::string& Root();

  // A resource path is relative, has no empty, "." or ".." segments and no backslashes.
  static bool IsSafePath(std::string_view path);
  // The file of a resource: the first existing `root/path + ext` for the kind's extensions.
  static std::optional<std::string> FindFile(std::string_view path,
                                             const std::vector<std::string>& extensions);
  static std::optional<std::string> ReadBytes(std::string_view path,
                                              const std::vector<std::string>& extensions);

  // Any asset kind T with `static const std::vector<std::string>& Extensions()` and
  // `static std::shared_ptr<T> FromBytes(std::string, std::string_view path)`.
  // Null (and an error line) when the path is refused, missing, or does not parse.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    auto bytes = ReadBytes(path, T::Extensions());
    if (!bytes) return nullptr;
    auto asset = T::FromBytes(std::move(*bytes), path);
    if (asset) asset->path = std::string(path);
    return asset;
  }
  // Counts loads that reached the file system (tests of caches).
  static int fileLoads();
};

}  // namespace engine
