#include "screens/pause_ui_view.h"

#include "engine/ui/button.h"

void PauseUIView::create() {
  root.Create(world_, PATH);
  resume_ = root.Widget<engine::Button>(RESUME);
  giveUp_ = root.Widget<engine::Button>(GIVE_UP);
}

namespace {

void Bind(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick().ReplaceListeners([action = std::move(action)] {
    screens::PlayTapFeedback();
    if (action) action();
  });
}

}  // namespace

void PauseUIView::SetResume(std::function<void()> action) {
  Bind(resume_, std::move(action));
}

void PauseUIView::SetGiveUp(std::function<void()> action) {
  Bind(giveUp_, std::move(action));
}
