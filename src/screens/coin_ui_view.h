#pragma once
// The points window ("1250 p"), shared by the title and the result screens.
#include <cstdint>

#include "screens/screen_view.h"

namespace engine {
class Text;
}

class CoinUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/PointWindow_UIPrefab";
  explicit CoinUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  void setCoin(int64_t coin);

  screens::ViewInstance root;
  screens::WidgetRef<engine::Text> coinText;
};
