#pragma once
// The template cache: every view gets its object templates through it, so each template is read
// from storage at most once per run. A path that did not load is remembered as missing.
#include <map>
#include <memory>
#include <string>

namespace engine {
struct Template;
}

// A template by resource path, an imported one (a glTF model) through the game's World's asset
// caches when the game context runs in one; uncached (each call reads the file).
std::shared_ptr<engine::Template> LoadGameTemplate(const std::string& path);

class PreLoadResourceManager {
 public:
  // The cached template, loading it on first use; null (also remembered) when it does not load.
  std::shared_ptr<engine::Template> Load(const std::string& path);
  // The five templates the game shows first, so they appear without a stall.
  void preLoadAssets();
  void delete_();  // empties the cache
  size_t size() const { return cache_.size(); }

 private:
  std::map<std::string, std::shared_ptr<engine::Template>> cache_;
};

class ResourceManager {
 public:
  static void initialize();
  static PreLoadResourceManager* preLoadResourceManager() { return Cache().get(); }
  static void reset() { Cache().reset(); }

 private:
  static std::unique_ptr<PreLoadResourceManager>& Cache();
};
