/*
 * Runs the title screen and the screens opened from it: masks, options and flags. createView()
 * fills the views from the user data and connects the buttons. Each button handler then hides or
 * covers the title, opens its screen, and a matching return handler closes that screen, brings the
 * title back and saves. Starting a race takes everything down through deleteView() before the game
 * moves to Loading.
 */
#include "screens/title_ui_controller.h"

#include "data/stage_info_model.h"
#include "engine/ui/utf8.h"
#include "race/ingame_character_model.h"
#include "race/ingame_disp_coin_model.h"
#include "race/ingame_game_touch_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_ui_characters_model.h"
#include "screens/platform_bridge.h"

namespace {

UserDataModel& User() {
  return ModelManager::UserDataModel();
}
IngameUICharacterModel& Podium() {
  return ModelManager::IngameUICharactersModel().GetPlayerModel();
}

}  // namespace

void TitleUIController::createView() {
  screens::ReportLevelStart("Title");
  // Race touches stay off for as long as the title is up; deleteView() turns them on again.
  ModelManager::IngameGameTouchModel().SetActive(false);
  User().UpdateUnlock();
  uIPlayerController.createView();
  Podium().TitleUIMode();

  coinUIView.create();
  coinUIView.setCoin(User().GetCoin());
  IngameDispCoinModel& dispCoin = ModelManager::IngameDispCoinModel();
  dispCoin.InitCoin(User().GetCoin());
  // From here on the shared coin model writes into this controller's view, so deleteView() has to
  // clear the callback.
  dispCoin.DelegateUpdateDispCoin = [this](int64_t coin) { coinUIView.setCoin(coin); };

  titleUIView.create();
  titleUIView.setButtonStartAction([this] { OnStart(); });
  titleUIView.setButtonMaskChangeAction([this] { OnChange(); });
  titleUIView.setButtonOptionAction([this] { OnOption(); });
  titleUIView.setButtonSelectFlagAction([this] { OnFlag(); });
  titleUIView.SetName(User().GetPlayerName());
  titleUIView.setNumberStraightWins(User().GetWinStraightNonBonus());
  titleUIView.addEndEditName(&TitleUIController::OnNameEntered);
  titleUIView.setActiveFlagID(User().GetFlagID());
  const StageInfoEntity* stage = ModelManager::StageInfoModel().GetEntity(User().GetNextStage());
  // A stage the table does not have counts as an ordinary one.
  titleUIView.setActiveBonus(stage && stage->IsBonus());
}

void TitleUIController::update() {
  uIPlayerController.update();
  ShowSaveNotice();
}

void TitleUIController::ShowSaveNotice() {
  // Checked before TakeNotice(), so a notice is not taken while there is no canvas to show it on.
  if (!titleUIView.root.exists()) return;
  const UserDataModel::Notice notice = User().TakeNotice();
  if (notice != UserDataModel::Notice::None) {
    saveNoticeView.Show(world_, titleUIView.root.Find("Canvas"), notice);
  }
  // Runs on frames without a new notice too, as this is what counts down the one on screen.
  saveNoticeView.Update();
}

void TitleUIController::deleteView() {
  ModelManager::IngameGameTouchModel().SetActive(true);
  // Cleared before the coin view goes, so a late coin change cannot reach a deleted view.
  ModelManager::IngameDispCoinModel().DelegateUpdateDispCoin = nullptr;
  uIPlayerController.deleteView();
  coinUIView.delete_();
  saveNoticeView.Delete();
  titleUIView.delete_();
  changeMaskUIView.delete_();
  selectFlagUIView.delete_();
  // Closes the "Title" level that createView() opened and opens the next one; with 7 as the next
  // stage it is reported as "Stage ID 7".
  screens::ReportLevelFinish("", true, 0);
  screens::ReportLevelStart("Stage ID " + std::to_string(User().GetNextStage()));
}

void TitleUIController::OnStart() {
  // A second tap in the same frame finds the screen gone.
  if (!titleUIView.root.exists()) return;
  screens::PlayTapFeedback();
  deleteView();
  ModelManager::IngameModel().SetIngameState(IngameModel::State::Loading);
  User().ClearNewBody();
  User().ClearNewHead();
  User().ClearNewSliding();
}

void TitleUIController::OnChange() {
  screens::PlayTapFeedback();
  titleUIView.setActive(false);
  // The coins stay visible beside the mask list, while the options screen hides them.
  coinUIView.setActive(true);
  Podium().ChangeUIMode();
  changeMaskUIView.create();
  changeMaskUIView.setButtonReturn([this] { OnChangeReturn(); });
}

void TitleUIController::OnChangeReturn() {
  screens::PlayTapFeedback();
  titleUIView.setActive(true);
  coinUIView.setActive(true);
  changeMaskUIView.delete_();
  Podium().TitleUIMode();
  // Leaving the list counts as having seen what is new, so the marks go and the save below keeps
  // it that way.
  User().ClearNewBody();
  User().ClearNewHead();
  User().ClearNewSliding();
  User().Save();
}

void TitleUIController::OnOption() {
  screens::PlayTapFeedback();
  titleUIView.setActive(false);
  coinUIView.setActive(false);
  optionUIView.create();
  optionUIView.setButtonReturn([this] { OnOptionReturn(); });
}

void TitleUIController::OnOptionReturn() {
  screens::PlayTapFeedback();
  titleUIView.setActive(true);
  coinUIView.setActive(true);
  optionUIView.delete_();
  User().Save();
}

// The title is not hidden here: the flag popup opens over it, and so OnFlagChosen() has nothing to
// show again.
void TitleUIController::OnFlag() {
  screens::PlayTapFeedback();
  selectFlagUIView.create();
  selectFlagUIView.SetId(User().GetFlagID());
  selectFlagUIView.DelegateChangeFlagId = [this](int flagId) { OnFlagChosen(flagId); };
}

void TitleUIController::OnFlagChosen(int flagId) {
  screens::PlayTapFeedback();
  // The flag is held in several places: the save, the player model, the podium character and the
  // title's icon. A change has to reach all four.
  User().SetFlagID(flagId);
  ModelManager::IngamePlayerModel().SetFlagId(flagId);
  Podium().SetFlagId(flagId);
  // Reads the flag back from the user data, so the icon shows what is stored there, not what was
  // asked for.
  titleUIView.setActiveFlagID(User().GetFlagID());
  selectFlagUIView.delete_();
  User().Save();
}

void TitleUIController::OnNameEntered(const std::string& name) {
  // Whatever the field passed on, the save only ever holds valid UTF-8.
  User().SetPlayerName(engine::utf8::Repair(name));
  // Written at once, so the name does not depend on another screen's save.
  User().Save();
}
