/*
 * Builds a text box over the title's canvas for a save notice and removes it when its time runs
 * out. Show() makes the box and starts the countdown, Update() has to be called every frame to run
 * it down, and Delete() ends it early. The reference to the box is the only sign that a notice is
 * up, and the other methods do nothing or return empty without it.
 */
#include "screens/save_notice_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Reference units of the 640 x 1136 title: across the screen under the name field.
constexpr float kTop = 440;
constexpr float kHeight = 120;
constexpr float kMargin = 24;

// Anchors are fractions of the parent, with y going from 0 at the bottom to 1 at the top.
engine::RectTransform* Place(engine::SceneObject& object, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax) {
  auto* rect = object.AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  return rect;
}

}  // namespace

std::string SaveNoticeView::Wording(UserDataModel::Notice notice) {
  switch (notice) {
    case UserDataModel::Notice::UnreadableKept:
      return "Your save could not be read, so a new one was started. The old save is kept "
             "as a copy in the save folder.";
    case UserDataModel::Notice::NewerNotSaved:
      return "This save is from a newer SlideRun. It is kept as it is, and progress made here "
             "is not saved.";
    case UserDataModel::Notice::CannotWrite:
      return "Your progress cannot be saved: the save folder cannot be written. "
             "You can play on, but progress will not be kept.";
    case UserDataModel::Notice::None:
      break;
  }
  // Show() takes an empty text as nothing to show.
  return "";
}

void SaveNoticeView::Show(engine::World& world, engine::SceneObject* canvas,
                          UserDataModel::Notice notice) {
  const std::string text = Wording(notice);
  // Leaves before Delete(), so a call with None or without a canvas keeps a notice that is already
  // up.
  if (!canvas || text.empty()) return;
  Delete();
  engine::SceneObject* box = engine::CreateObject(world, "SaveNotice", canvas);
  engine::RectTransform* boxRect = Place(*box, {0, 1}, {1, 1});
  boxRect->SetPivot({0.5f, 1});
  boxRect->SetAnchoredPosition({0, -kTop});
  // The box is anchored to both sides, so its width is the parent's less the margins: 640 - 48 =
  // 592. Its anchors share one height, so kHeight is its full height.
  boxRect->SetSizeDelta({-2 * kMargin, kHeight});
  auto* panel = box->AddComponent<engine::Image>();
  panel->SetColor({0.17f, 0.18f, 0.26f, 0.92f});
  panel->SetRaycastTarget(false);

  engine::SceneObject* line = engine::CreateObject(world, "Text", box);
  engine::RectTransform* lineRect = Place(*line, {0, 0}, {1, 1});
  // Measured against the box: 24 units free at each side and 8 above and below, which leaves 544 x
  // 104 for the text.
  lineRect->SetSizeDelta({-2 * kMargin, -16});
  auto* label = line->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(25);
  label->SetWrap(true);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
  label->SetRaycastTarget(false);
  box_ = box;
  left_ = kShownSeconds;
}

void SaveNoticeView::Update() {
  // The reference reads null once the box is gone, also when it went with its canvas, and the
  // countdown then stops.
  engine::SceneObject* box = box_;
  if (!box) return;
  left_ -= engine::ClockOf(box->world()).deltaTime();
  if (left_ <= 0) Delete();
}

void SaveNoticeView::Delete() {
  if (engine::SceneObject* box = box_) engine::Destroy(box->world(), box);
  box_ = nullptr;
}

std::string SaveNoticeView::shownText() const {
  engine::SceneObject* box = box_;
  if (!box) return "";
  // Looks for the name Show() gives the text object; the two must stay the same.
  engine::SceneObject* line = box->Find("Text");
  auto* label = line ? line->GetComponent<engine::Text>() : nullptr;
  return label ? label->text() : "";
}
