#pragma once
// What every screen view is: the instances of its templates, made by `create` and destroyed by
// `delete`, the first one shown, hidden and re-parented as the view. Its widgets are `WidgetRef`s
// into those instances, so deleting them leaves nothing to reset by hand.
#include <initializer_list>
#include <vector>

#include "screens/view_instance.h"
#include "screens/widget_ref.h"

namespace screens {

class ScreenView {
 public:
  // `instances`: members of the view itself, the main one first.
  ScreenView(engine::World& world, std::initializer_list<ViewInstance*> instances)
      : world_(world), instances_(instances) {}
  virtual ~ScreenView() = default;
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  // Destroys every instance; harmless without them.
  virtual void delete_() {
    for (ViewInstance* instance : instances_) instance->Destroy();
  }
  void setActive(bool active) { instances_.front()->SetActive(active); }
  // Keeps the world placement; nothing happens without a parent or an instance.
  void setParent(engine::SceneObject* parent) { instances_.front()->SetParent(parent); }

 protected:
  engine::World& world_;

 private:
  std::vector<ViewInstance*> instances_;
};

}  // namespace screens
