#pragma once
// A strip of the 16 flag images of which one is shown, inside another screen's object (the
// title's flag button, a result row).
#include <vector>

#include "screens/widget_ref.h"

class IconFlagsUIView {
 public:
  static constexpr int FLAG_NUM = 16;
  // Keeps `flagIcon` (not owned) and finds its flag images under "Canvas/Flags".
  void create(engine::SceneObject* flagIcon);
  void delete_() { flags.clear(); }
  void setActive(bool active);
  void setParent(engine::SceneObject* parent);
  // Shows image i exactly when i is `id` (1..16); any other id shows none.
  void setActiveFlagID(int id);

  screens::WidgetRef<engine::SceneObject> root;
  std::vector<screens::WidgetRef<engine::SceneObject>> flags;
};

namespace screens {
// The 16 flag images "Image_Flag_001".."Image_Flag_016" under `group`, flag 1 first; a missing
// one is logged and skipped.
std::vector<WidgetRef<engine::SceneObject>> FindFlagImages(engine::SceneObject* group);
// Shows image i (1-based) exactly when i equals `id`.
void ShowFlag(const std::vector<WidgetRef<engine::SceneObject>>& flags, int id);
}  // namespace screens
