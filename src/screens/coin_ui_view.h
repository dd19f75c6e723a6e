#pragma once
// The points window ("1250 p"), shared by the title and the result screens.
#include <cstdint>

#include "screens/view_instance.h"

namespace engine {
class Text;
}

class CoinUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/PointWindow_UIPrefab";
  explicit CoinUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { root.SetActive(active); }
  void setParent(engine::SceneObject* parent) { root.SetParent(parent); }
  void setCoin(int64_t coin);

  screens::ViewInstance root;
  engine::Text* coinText = nullptr;

 private:
  engine::World& world_;
};
