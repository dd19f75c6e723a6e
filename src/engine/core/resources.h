#pragma once
// Loads assets by resource path without extension ("GameData/StageList", "Prefab/Player/Player")
// from the assets folder. Absolute paths and ".." are refused: a path names something inside the
// game's own resource tree, nothing else.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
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
  // `static std::shared_ptr<T> FromBytes(std::string, std::string_view path, more...)`, `more`
  // being what the kind needs beside its bytes (the World whose caches it loads through).
  // Null (and an error line) when the path is refused, missing, or does not parse.
  // A file that did not load is remembered: while it stays as it is (its size, time and inode)
  // it is not read, parsed or complained about again, however many objects ask for it.
  template <class T, class... More>
  static std::shared_ptr<T> Load(std::string_view path, More&&... more) {
    if (FailedBefore(typeid(T).name(), path, T::Extensions())) return nullptr;
    auto bytes = ReadBytes(path, T::Extensions());
    if (!bytes) return nullptr;
    auto asset = T::FromBytes(std::move(*bytes), path, std::forward<More>(more)...);
    if (!asset) {
      RememberFailure(typeid(T).name(), path, T::Extensions());
      return nullptr;
    }
    asset->path = std::string(path);
    return asset;
  }
  // Whether the resource's file, as it is now, failed to load as `kind` before (in this resource
  // tree: SetRoot forgets). One file may be two kinds of asset, one of which fails.
  static bool FailedBefore(std::string_view kind, std::string_view path,
                           const std::vector<std::string>& extensions);
  static void RememberFailure(std::string_view kind, std::string_view path,
                              const std::vector<std::string>& extensions);
  // Counts loads that reached the file system (tests of caches).
  static int fileLoads();
};

}  // namespace engine
