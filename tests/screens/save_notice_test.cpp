// What the player is told on the title about the save: a save that could not be read (kept as a
// copy), a newer game's save, a save folder that cannot be written; each once a run, and the
// game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/text.h"
#include "save/save_test_support.h"
#include "screens/save_notice_view.h"
#include "support/screen_harness.h"

namespace {

namespace fs = std::filesystem;
using screen_harness::Game;
using Notice = UserDataModel::Notice;

constexpr const char* kNotice = "Title_UIPrefab/Canvas/SaveNotice/Text";
constexpr const char* kFlagButton =
    "Title_UIPrefab/Canvas/Title/Image_Input_Select/Image_Base/Button_Select_Flags";
constexpr const char* kFlagPopup =
    "SelectFlagsPopup_UIPrefab/Canvas/Panel_SelectFlags/Image_Window/";

std::string Shown(Game& game) {
  engine::SceneObject* object = engine::Find(game.world(), kNotice);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : "";
}

class SaveNoticeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<Game> Boot() {
    auto game = std::make_unique<Game>(dir);
    EXPECT_TRUE(game->RunUntilState(IngameModel::State::Title, 5));
    game->Frame();
    return game;
  }
  void ChooseFlag(Game& game, const char* flag) {
    game.Tap(kFlagButton);
    game.Frames(2);
    game.Tap(std::string(kFlagPopup) + flag);
    game.Frames(2);
  }
  fs::path dir;
};

TEST_F(SaveNoticeScreenTest, AnUnreadableSaveIsToldOnTheTitleUntilTheLineTimesOut) {
  fs::create_directories(dir / "DataBase");
  std::ofstream(dir / "DataBase" / "save.json") << R"({"version": 5, "coin": )";
  auto game = Boot();
  EXPECT_EQ(Shown(*game), SaveNoticeView::Wording(Notice::UnreadableKept));
  game->Frames(static_cast<int>(SaveNoticeView::kShownSeconds * 30) + 2);
  EXPECT_EQ(Shown(*game), "");
  EXPECT_EQ(ModelManager::UserDataModel().TakeNotice(), Notice::None) << "told once";
}

TEST_F(SaveNoticeScreenTest, AFolderThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
  // The save's folder is a file: every save fails.
  std::ofstream(dir / "DataBase") << "not a folder";
  auto game = Boot();
  EXPECT_EQ(Shown(*game), "") << "nothing is wrong before a save";
  ChooseFlag(*game, "Flag_003");
  EXPECT_EQ(Shown(*game), SaveNoticeView::Wording(Notice::CannotWrite));
  game->Frames(static_cast<int>(SaveNoticeView::kShownSeconds * 30) + 2);
  ChooseFlag(*game, "Flag_004");
  EXPECT_EQ(Shown(*game), "") << "said once a run";
  EXPECT_EQ(ModelManager::UserDataModel().GetFlagID(), 4) << "the game plays on";
}

}  // namespace
