/*
 * Looks up the numbered flag images once, keeps them in order, and shows one by comparing its
 * position with the wanted id. create() has to find the images first; until then,
 * setActiveFlagID() has nothing to switch.
 */
#include "screens/icon_flags_ui_view.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "screens/view_instance.h"
#include "util/string_util.h"

namespace screens {

std::vector<WidgetRef<engine::SceneObject>> FindFlagImages(engine::SceneObject* group) {
  std::vector<WidgetRef<engine::SceneObject>> flags;
  if (!group) return flags;
  for (int n = 1; n <= IconFlagsUIView::FLAG_NUM; ++n) {
    // The number is padded to three digits, so n = 7 looks for "Image_Flag_007".
    const std::string name = StringUtil::Format("Image_Flag_{0:000}", n);
    if (engine::SceneObject* image = group->Find(name)) {
      flags.push_back(image);
    } else {
      engine::Log::Error("ERROR object not found: " + group->Path() + "/" + name);
    }
  }
  return flags;
}

void ShowFlag(const std::vector<WidgetRef<engine::SceneObject>>& flags, int id) {
  // Ids count from 1 and the vector from 0: id 5 shows index 4 and hides the rest.
  for (size_t i = 0; i < flags.size(); ++i) SetActive(flags[i], static_cast<int>(i) + 1 == id);
}

}  // namespace screens

void IconFlagsUIView::create(engine::SceneObject* flagIcon) {
  root = flagIcon;
  // Cleared before the checks, so a failed create() keeps no images of an earlier icon.
  flags.clear();
  if (!root) return;
  engine::SceneObject* group = root->Find("Canvas/Flags");
  if (!group) {
    engine::Log::Error("ERROR object not found: " + root->Path() + "/Canvas/Flags");
    return;
  }
  flags = screens::FindFlagImages(group);
}

void IconFlagsUIView::setActive(bool active) {
  if (root) root->SetActive(active);
}

void IconFlagsUIView::setParent(engine::SceneObject* parent) {
  if (root && parent) root->SetParent(parent, true);
}

void IconFlagsUIView::setActiveFlagID(int id) {
  screens::ShowFlag(flags, id);
}
