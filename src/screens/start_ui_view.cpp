/*
 * Switches between two canvases, the bonus banner and the start canvas, and between the images on
 * the latter. create() leaves everything hidden, and each Disp call then sets the state it needs,
 * so at most one countdown image is on at a time. The tutorial popup is switched apart from the
 * images and stays as it was when the number changes.
 */
#include "screens/start_ui_view.h"

#include "engine/ui/text.h"

using screens::SetActive;

namespace {
constexpr const char* kCourseNameText = "Canvas/CourseName/Text_CourseName";
}  // namespace

void StartUIView::create() {
  bonusCanvasPrefab.Create(world_, BONUS_PATH);
  startCanvasPrefab.Create(world_, START_PATH, "StartCanvasPrefab");
  start = startCanvasPrefab.Find("Canvas/Start/Image_Start");
  number1 = startCanvasPrefab.Find("Canvas/Start/Image_Number_001");
  number2 = startCanvasPrefab.Find("Canvas/Start/Image_Number_002");
  number3 = startCanvasPrefab.Find("Canvas/Start/Image_Number_003");
  tutorial = startCanvasPrefab.Find("TutorialPopup_UIPrefab");
  startCourseName = startCanvasPrefab.Widget<engine::Text>(kCourseNameText);
  bonusCourseName = bonusCanvasPrefab.Widget<engine::Text>(kCourseNameText);
  bonusCanvasPrefab.SetActive(false);
  startCanvasPrefab.SetActive(false);
  HideImages();
  SetActive(tutorial, false);
}

void StartUIView::SetCourseName(const std::string& name) {
  // A template without the text is passed over and the other still gets the name.
  for (engine::Text* text : {startCourseName.get(), bonusCourseName.get()}) {
    if (!text) continue;
    text->SetText(name);
    if (engine::SceneObject* plate = text->gameObject().parent()) plate->SetActive(!name.empty());
  }
}

void StartUIView::HideImages() {
  for (engine::SceneObject* image : {start, number1, number2, number3}) SetActive(image, false);
}

void StartUIView::DispBonusStart() {
  bonusCanvasPrefab.SetActive(true);
  startCanvasPrefab.SetActive(false);
  HideImages();
}

void StartUIView::DispTutorial(bool show) {
  // Hides the popup's own parent too, so the popup is seen only after a DispOnly() call shows the
  // canvas again.
  startCanvasPrefab.SetActive(false);
  SetActive(tutorial, show);
}

void StartUIView::DispOnly(engine::SceneObject* image) {
  bonusCanvasPrefab.SetActive(false);
  startCanvasPrefab.SetActive(true);
  HideImages();
  SetActive(image, true);
}
