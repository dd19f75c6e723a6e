#pragma once
// The costume change screen: three tabbed lists (masks, tights, sliding motions) with one button
// per unlocked costume. A press buys the costume when needed and equips it on the race player
// and on the podium character at once; nothing is saved here (the title saves on return).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "screens/costume_kind.h"
#include "screens/screen_view.h"

namespace engine {
class Button;
class Text;
class Toggle;
struct Template;
}  // namespace engine

class HeadBodyListUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/ChangePopup_UIPrefab";
  static constexpr const char* BUTTON_PATH = "Prefab/UI/Button_Change_UIPrefab";
  using IdBroadcast = std::vector<std::function<void(int)>>;
  using CoinBroadcast = std::vector<std::function<void(int64_t)>>;

  explicit HeadBodyListUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  void delete_() override;
  void setButtonReturn(std::function<void()> action);
  void SetupButton(engine::SceneObject* button, const CostumeEntry& entry, const CostumeKind& kind,
                   IdBroadcast& broadcast);
  void UpdateButtonView(engine::SceneObject* button, bool showNew, bool showPrice, int price);

  screens::ViewInstance root;
  screens::WidgetRef<engine::Button> buttonReturn;
  screens::WidgetRef<engine::Toggle> toggleMask;
  screens::WidgetRef<engine::Toggle> toggleTights;
  screens::WidgetRef<engine::Toggle> toggleMotion;
  screens::WidgetRef<engine::SceneObject> topMask;
  screens::WidgetRef<engine::SceneObject> topTights;
  screens::WidgetRef<engine::SceneObject> topMotion;
  IdBroadcast headUpdateDelegate, bodyUpdateDelegate, motionUpdateDelegate;
  CoinBroadcast coinUpdateDelegate;

  // The price colour when the balance is short.
  static constexpr float SHORT_R = 0.909f, SHORT_G = 0.301f, SHORT_B = 0.458f;

 private:
  void BindTab(engine::Toggle* toggle, engine::SceneObject* own, engine::SceneObject* other1,
               engine::SceneObject* other2);
  void BuildList(const CostumeKind& kind, engine::SceneObject* content, IdBroadcast& broadcast,
                 const engine::Template& buttonTemplate);
  void OnCostumeClick(engine::SceneObject* button, const CostumeEntry& entry,
                      const CostumeKind& kind);
  // All three current ids, then the balance.
  void BroadcastCurrent();
};
