/*
 * Builds the pause panel and wires its two buttons; create comes before the setters, which use the
 * widget references it fills.
 */
#include "screens/pause_ui_view.h"

#include "engine/ui/button.h"

void PauseUIView::create() {
  root.Create(world_, PATH);
  resume_ = root.Widget<engine::Button>(RESUME);
  giveUp_ = root.Widget<engine::Button>(GIVE_UP);
}

void PauseUIView::SetResume(std::function<void()> action) {
  screens::OnTapped(resume_, std::move(action));
}

void PauseUIView::SetGiveUp(std::function<void()> action) {
  screens::OnTapped(giveUp_, std::move(action));
}
