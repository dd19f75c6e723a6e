/*
 * Turns the countdown model's state changes into pictures and sounds. createView() builds the view
 * and starts the model, update() drives it, and the model calls back into OnChangeState() for each
 * step. The END_UI state takes the view down from here, without the owner's call.
 */
#include "screens/start_ui_controller.h"

#include "audio/se_model.h"
#include "data/stage_info_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace {
void PlaySE(SeModel::SENumber id) {
  ModelManager::SeModel().playSE(id);
}

// The name of the course about to be raced, empty when the stage table gives none.
std::string CourseName() {
  const StageInfoEntity* stage =
      ModelManager::StageInfoModel().GetEntity(ModelManager::UserDataModel().GetNextStage());
  return stage ? stage->Title() : std::string();
}
}  // namespace

void StartUIController::createView() {
  _StartUIView.create();
  _StartUIView.SetCourseName(CourseName());
  IngameStartUIModel& model = ModelManager::IngameStartUIModel();
  // Set before Startup(), so that a state the model enters while starting already reaches the
  // view.
  model.DelegateChangeState = [this](IngameStartUIModel::State state) { OnChangeState(state); };
  model.Startup();
}

void StartUIController::update() {
  ModelManager::IngameStartUIModel().Update();
}

void StartUIController::deleteView() {
  _StartUIView.delete_();
  IngameStartUIModel& model = ModelManager::IngameStartUIModel();
  model.Exit();
  // The callback holds `this`, and the model is shared and can outlive this controller.
  model.DelegateChangeState = nullptr;
}

void StartUIController::OnChangeState(IngameStartUIModel::State state) {
  using S = IngameStartUIModel::State;
  switch (state) {
    case S::BONUS_START:
      _StartUIView.DispBonusStart();
      PlaySE(SeModel::SENumber::COUNT);
      break;
    case S::NUMBER_3:
      // Has to come before DispNumber3(): DispTutorial() hides the start canvas and DispNumber3()
      // shows it again. The other way round, the 3 would stay hidden.
      _StartUIView.DispTutorial(true);
      _StartUIView.DispNumber3();
      PlaySE(SeModel::SENumber::COUNT);
      break;
    case S::NUMBER_2:
      _StartUIView.DispNumber2();
      PlaySE(SeModel::SENumber::COUNT);
      break;
    case S::NUMBER_1:
      _StartUIView.DispNumber1();
      PlaySE(SeModel::SENumber::COUNT);
      break;
    case S::START:
      _StartUIView.DispStart();
      PlaySE(SeModel::SENumber::START);
      break;
    case S::END_UI:
      _StartUIView.setActive(false);
      deleteView();
      break;
    case S::UN_EXEC:
      break;
  }
}
