/*
 * Builds the timer and finish prefabs and writes the seconds; SetTime does nothing while the text
 * widget is missing.
 */
#include "screens/bonus_stage_ui_view.h"

#include <string>

#include "engine/ui/text.h"

void BonusStageUIView::create() {
  prefabFinish.Create(world_, FINISH_PATH);
  prefabCountDown.Create(world_, COUNTDOWN_PATH);
  timeText = prefabCountDown.Widget<engine::Text>("Canvas/Countdown/Text_Count");
}

void BonusStageUIView::SetTime(int seconds) {
  if (timeText) timeText->SetText(std::to_string(seconds));
}
