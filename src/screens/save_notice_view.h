#pragma once
// The title's line about the save (UserDataModel::Notice): a save that could not be read and was
// kept, a newer game's save this run leaves alone, a save that could not be written. No template
// has it: it is built in code over the title's canvas, below the name, and goes after a few
// seconds. It takes no touches.
#include <string>

#include "save/user_data_model.h"
#include "screens/widget_ref.h"

namespace engine {
class World;
}

class SaveNoticeView {
 public:
  static constexpr float kShownSeconds = 7;

  // What the player reads for `notice` (empty for None).
  static std::string Wording(UserDataModel::Notice notice);

  // Shows `notice` over `canvas`, in place of one shown; nothing for None.
  void Show(engine::World& world, engine::SceneObject* canvas, UserDataModel::Notice notice);
  // Counts the shown time down and removes the line when it is over.
  void Update();
  void Delete();
  // The line shown now; empty when none.
  std::string shownText() const;

 private:
  screens::WidgetRef<engine::SceneObject> box_;
  float left_ = 0;
};
