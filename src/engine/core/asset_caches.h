#pragma once
// The World's loaded assets: one cache per kind (animation clips and controllers, materials,
// models, primitives, textures, sprites, fonts), each kept here by the library that loads it and
// made on first use. Two Worlds never share a loaded asset, and a new World loads afresh.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class AssetCaches {
 public:
  AssetCaches() = default;
  AssetCaches(const AssetCaches&) = delete;
  AssetCaches& operator=(const AssetCaches&) = delete;

  // The cache of type T, made (default-constructed) on first use.
  template <class T>
  T& Get() {
    const std::type_index type(typeid(T));
    for (auto& [kind, part] : parts_) {
      if (kind == type) return static_cast<Holder<T>&>(*part).value;
    }
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    parts_.emplace_back(type, std::move(holder));
    return value;
  }
  // Forgets every loaded asset (a tool switching resource roots).
  void Clear() { parts_.clear(); }

 private:
  struct PartBase {
    virtual ~PartBase() = default;
  };
  template <class T>
  struct Holder : PartBase {
    T value;
  };
  std::vector<std::pair<std::type_index, std::unique_ptr<PartBase>>> parts_;
};

}  // namespace engine
