/*
 * Builds the matching screen from its prefab and shows the pedestal that fits the number of
 * racers. create has to run before the other methods, because it fills the references they use.
 * DispMatching and DispOK each set both messages, so one replaces the other whatever was shown
 * before.
 */
#include "screens/loading_ui_view.h"

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_loading_ui_model.h"

using screens::SetActive;

void LoadingUIView::create() {
  root.Create(world_, PATH);
  screens::BindCanvasToMainCamera(root, "Canvas", 0.5f);
  screens::BindCanvasToMainCamera(root, "CanvasBG", IngameLoadingUIModel::PLANE_DISTANCE_UI_BG);
  matchingText = root.Find("Canvas/Loading/Text_matching");
  okText = root.Find("Canvas/Loading/Text_OK");
  slider = root.Widget<engine::Slider>("Canvas/Loading/Slider");
  const int n = ModelManager::UserDataModel().GetNpcNum();
  // One pedestal for the number of characters standing on it.
  const bool shown[5] = {n == 0, n == 1, n == 2, n == 3, n > 3};
  for (int i = 0; i < 5; ++i) {
    // The object names count from 1: with two rivals only index 2 is shown, which is Chara3, for
    // three characters. Four or more rivals show Chara5.
    engine::SceneObject* pedestal = root.Find("CanvasBG/Pedesta/Chara" + std::to_string(i + 1));
    SetActive(pedestal, shown[i]);
    // The factor multiplies the current position, so it may be applied only once per created
    // prefab; a second pass would spread the discs again.
    if (pedestal) WidenDiscs(*pedestal);
  }
}

// The discs sit under the racers' feet on a phone; the racers' row widens with the screen
// (IngameUICharactersModel.GetLoadingRandomPosList), and so do the discs.
void LoadingUIView::WidenDiscs(engine::SceneObject& pedestal) {
  const auto& device = engine::Platform::Get().device;
  // Without a valid screen size the ratio would divide by zero, so the discs keep their prefab
  // positions.
  if (device.screenWidth <= 0 || device.screenHeight <= 0) return;
  const float widen = 1.7777778f / (static_cast<float>(device.screenHeight) /
                                    static_cast<float>(device.screenWidth));
  for (const auto& disc : pedestal.children()) {
    auto* rect = disc->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::Vec2 at = rect->anchoredPosition();
    // Only x changes. On a 1536 x 2048 screen the factor is 1.3333 and an x of 90 becomes 120; at
    // 1080 x 1920 it stays 90.
    rect->SetAnchoredPosition({at.x * widen, at.y});
  }
}

void LoadingUIView::DispMatching() {
  SetActive(matchingText, true);
  SetActive(okText, false);
}

void LoadingUIView::DispOK() {
  SetActive(matchingText, false);
  SetActive(okText, true);
}

void LoadingUIView::SetSliderValue(float value) {
  // A value that arrives while the prefab does not exist is dropped.
  if (slider && root.exists()) slider->SetValue(value);
}
