// The title screen, the costume change screen and the flag and option popups on the headless
// game: badges, flags, the name field, purchases and equips that reach the save file, and taps
// that come at the wrong moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/text.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_ui_characters_model.h"
#include "support/screen_harness.h"
#include "support/shipped_catalogue.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

// Ends in a slash, so that the rest of a path can be appended directly; Title() relies on this.
constexpr const char* kTitle = "Title_UIPrefab/Canvas/Title/";
// Stops before the number: a flag's three digits complete the object name, as in Image_Flag_016.
constexpr const char* kFlagImages =
    "Title_UIPrefab/Canvas/Title/Image_Input_Select/Image_Base/Button_Select_Flags/"
    "Icon_Flags_UIPrefab/Canvas/Flags/Image_Flag_";
constexpr const char* kMaskList =
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/ScrollViews/Mask Scroll View/"
    "Viewport/Content/";

std::string Title(const std::string& rest) {
  return std::string(kTitle) + rest;
}

// Tests write a save, boot a game on the same folder and read the file back through Saved().
// Calling Boot() again without writing a save is how a restart of the game is played.
class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void WriteSave(const nlohmann::ordered_json& fields) { screen_harness::WriteSave(dir, fields); }
  nlohmann::json Saved() const {
    // With exceptions turned off, a missing or broken file gives a discarded value instead of
    // throwing. Check is_discarded() before indexing where the file may not be readable.
    return nlohmann::json::parse(screen_harness::ReadSave(dir), nullptr, false);
  }
  std::unique_ptr<Game> Boot() {
    auto game = std::make_unique<Game>(dir);
    EXPECT_TRUE(game->RunUntilState(State::Title, 5));
    // One frame beyond the state change, so the title screen has run before a test looks at it or
    // taps it.
    game->Frame();
    return game;
  }
  static std::string TextAt(Game& game, const std::string& path) {
    engine::SceneObject* object = engine::Find(game.world(), path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    // The marker keeps a missing object or text component apart from a text that is there but
    // empty.
    return text ? text->text() : "<none>";
  }
  // Counts the flag images showing on the title. `which` is written only when one shows, so it
  // keeps the caller's value when the count is 0 and holds the highest number when several show;
  // it is meaningful only with a count of 1.
  int VisibleFlags(Game& game, int* which) {
    int count = 0;
    for (int n = 1; n <= 16; ++n) {
      // Three digits and the terminator need four bytes, so eight are enough for numbers up to 16.
      char name[8];
      std::snprintf(name, sizeof name, "%03d", n);
      if (game.Visible(std::string(kFlagImages) + name)) {
        ++count;
        *which = n;
      }
    }
    return count;
  }
  std::filesystem::path dir;
};

TEST_F(TitleScreenTest, StraightWinsBadgeHidesBelowTwoAndStopsAtNinetyNine) {
  struct Case {
    int wins;
    bool shown;
    const char* text;
  };
  // The cases sit on both sides of each limit: 1 hides the badge and 2 shows it, while 150 is
  // displayed as 99.
  for (const Case& c :
       {Case{0, false, ""}, Case{1, false, ""}, Case{2, true, "2"}, Case{150, true, "99"}}) {
    SCOPED_TRACE(c.wins);
    // The badge counts normal-stage wins only: three bonus wins in the streak add nothing.
    WriteSave({{"winStraight", c.wins + 3}, {"winStraightNonBonus", c.wins}});
    auto game = Boot();
    EXPECT_EQ(game->Visible(Title("StraightWins")), c.shown);
    // The text is checked only when the badge is meant to be up; the empty strings in the hidden
    // cases are placeholders.
    if (c.shown) {
      EXPECT_EQ(TextAt(*game, Title("StraightWins/Text_StraightWins")), c.text);
    }
  }
}

TEST_F(TitleScreenTest, BalanceBadgesAndLogoFollowTheSave) {
  WriteSave({{"coin", 0}, {"nextStage", 5}});
  {
    // The inner block ends this game before the save is replaced, so the two games never share the
    // folder.
    auto game = Boot();
    EXPECT_EQ(TextAt(*game, "PointWindow_UIPrefab/Canvas/Image_PointBase/Text_Point"), "0 p");
    EXPECT_TRUE(game->Visible(Title("Image_Icon_BonusStage"))) << "stage 5 is a bonus stage";
    EXPECT_TRUE(game->Visible(Title("TitleLogo/Image_TitleLogo_002")));
    EXPECT_FALSE(game->Visible(Title("TitleLogo/Image_TitleLogo_001")));
  }
  WriteSave({{"coin", 1250}, {"nextStage", 1}});
  auto game = Boot();
  EXPECT_EQ(TextAt(*game, "PointWindow_UIPrefab/Canvas/Image_PointBase/Text_Point"), "1250 p");
  EXPECT_FALSE(game->Visible(Title("Image_Icon_BonusStage")));
}

TEST_F(TitleScreenTest, FlagZeroShowsNoFlagAndChoosingSixteenShowsOnlyItAndSaves) {
  WriteSave({{"flag_id", 0}});
  auto game = Boot();
  int which = 0;
  EXPECT_EQ(VisibleFlags(*game, &which), 0);
  game->Tap(Title("Image_Input_Select/Image_Base/Button_Select_Flags"));
  const std::string popup = "SelectFlagsPopup_UIPrefab/Canvas/Panel_SelectFlags/Image_Window/";
  // Must hold before the loop: if the popup had not opened, the missing check marks would prove
  // nothing.
  ASSERT_TRUE(game->Visible(popup + "Flag_016"));
  for (int n = 1; n <= 16; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Flag_%03d", n);
    EXPECT_FALSE(game->Visible(popup + name + "/Image_CheckBox")) << "no check mark for flag 0";
  }
  game->Tap(popup + "Flag_016");
  game->Frame();
  EXPECT_FALSE(game->Visible(popup + "Flag_016")) << "choosing closes the popup";
  // A count of 1 together with `which` being 16 shows that no other flag image stayed on.
  EXPECT_EQ(VisibleFlags(*game, &which), 1);
  EXPECT_EQ(which, 16);
  EXPECT_EQ(Saved()["flag_id"], 16);
  // The choice has to reach the race's player model as well as the save file.
  EXPECT_EQ(ModelManager::IngamePlayerModel().GetFlagId(), 16);
}

TEST_F(TitleScreenTest, ANameThatIsNotUtf8IsRepairedAndALongOneCutAtACharacter) {
  auto game = Boot();
  const std::string field = Title("Image_Input_Select/Image_Base/InputField_Name");
  // The bytes FF and FE occur nowhere in valid UTF-8, so the name cannot be stored unchanged as
  // JSON text.
  engine::PointerInput::Of(game->world()).QueueText(field, "Ab\xff\xfe");
  game->Frames(2);
  const std::string saved = Saved()["player_name"];
  // The readable part must survive at the front; the exact replacement for the bad bytes is left
  // open.
  EXPECT_EQ(saved.rfind("Ab", 0), 0u);
  EXPECT_EQ(saved.find('\xff'), std::string::npos);
  // The parser rejects malformed UTF-8, so putting the saved name back in quotes and parsing it
  // shows that the repaired text is valid.
  EXPECT_TRUE(nlohmann::json::parse("\"" + saved + "\"", nullptr, false).is_string());

  // Ten characters at most; the cut never splits one.
  engine::PointerInput::Of(game->world()).QueueText(field, "あいうえおかきくけこさしす");
  game->Frames(2);
  EXPECT_EQ(Saved()["player_name"], "あいうえおかきくけこ");
  EXPECT_EQ(ModelManager::UserDataModel().GetPlayerName(), "あいうえおかきくけこ");
}

TEST_F(TitleScreenTest, ADoubleTapOnStartOpensTheMatchingScreenOnce) {
  auto game = Boot();
  engine::PointerInput& input = engine::PointerInput::Of(game->world());
  // The taps are queued on the input directly, so that all three are waiting before the next frame
  // runs. Game::Tap in between could let the screen change first.
  input.QueueTap(Title("Button_Start"));
  input.QueueTap(Title("Button_Start"));
  input.QueueTap(Title("Button_Change"));  // a tap on a screen that is going away
  game->Frames(2);
  EXPECT_EQ(Game::State(), State::Loading);
  int loadings = 0;
  // Adds 1 for each entry into Loading, so a second start shows up even though the final state
  // would look the same.
  for (const auto& event : game->trace().OfType("state")) loadings += event["state"] == "Loading";
  EXPECT_EQ(loadings, 1);
  EXPECT_FALSE(game->Visible("ChangePopup_UIPrefab/Canvas"));
  EXPECT_TRUE(ModelManager::UserDataModel().GetNewHeads().empty()) << "cleared after Start";
}

class CostumeScreenTest : public TitleScreenTest {
 protected:
  // Opens the costume screen with masks 1 and 4 unlocked and only mask 1 listed as owned, so mask
  // 4 is the one to buy. Fields in `more` replace or extend these defaults.
  std::unique_ptr<Game> OpenCostumes(int64_t coin, const nlohmann::ordered_json& more = {}) {
    nlohmann::ordered_json save = {{"coin", coin},          {"unlock_head_ids", {1, 4}},
                                   {"own_head_ids", {1}},   {"unlock_body_ids", {1, 3}},
                                   {"own_body_ids", {1}},   {"unlock_sliding_ids", {1}},
                                   {"own_sliding_ids", {1}}};
    // The default argument is a null value, not an empty object, and update() throws on anything
    // but an object.
    if (more.is_object()) save.update(more);
    WriteSave(save);
    auto game = Boot();
    game->Tap(Title("Button_Change"));
    // Seeing mask 4 proves both that the screen is open and that the mask list is the tab it opens
    // on.
    EXPECT_TRUE(game->Visible(std::string(kMaskList) + "Button_Icon_Mask_004"));
    return game;
  }
  // Gives the path of a mask's button or, with `child`, of an object below it: Mask(4,
  // "Image_New") ends in Button_Icon_Mask_004/Image_New.
  static std::string Mask(int id, const std::string& child = "") {
    char name[32];
    std::snprintf(name, sizeof name, "Button_Icon_Mask_%03d", id);
    return std::string(kMaskList) + name + (child.empty() ? "" : "/" + child);
  }
  // Leaving by this button is what writes purchases and cleared marks to the save, so tests call
  // it before they read the costume fields from the file.
  void Return(Game& game) {
    game.Tap("ChangePopup_UIPrefab/Canvas/Panel_Change/Button_Return");
    game.Frame();
  }
};

TEST_F(CostumeScreenTest, APurchaseWithTooFewPointsBuysNothing) {
  auto game = OpenCostumes(299);  // mask 4 costs 300
  // Opening the screen has already made sounds, so only the change from this count says something
  // about the purchase.
  const auto before = game->trace().OfType("se").size();
  game->Tap(Mask(4));
  EXPECT_EQ(ModelManager::UserDataModel().GetCoin(), 299);
  EXPECT_FALSE(ModelManager::UserDataModel().IsOwnHead(4));
  EXPECT_EQ(ModelManager::UserDataModel().GetCurrentHeadId(), 1);
  EXPECT_EQ(game->trace().OfType("se").size(), before) << "no tap sound for a failed purchase";
  EXPECT_TRUE(game->Visible(Mask(4, "Text_AmountPoint")));
  EXPECT_TRUE(game->Visible(Mask(1, "Image_CheckBox")));
  // The file is checked after the return, since an earlier look would find the starting balance
  // whatever the purchase had done.
  Return(*game);
  EXPECT_EQ(Saved()["coin"], 299);
}

// Mask 4 costs 300: its price turns pink only when the balance is short of it, and its new mark
// goes with the return from the screen, for this run and the next.
TEST_F(CostumeScreenTest, APriceIsPinkOnlyBelowItAndNewMarksGoOnReturn) {
  // One point short and exactly enough, the two sides of the price. Each pass writes the save
  // again, which brings the new mark back for the second.
  for (const int64_t coin : {299, 300}) {
    SCOPED_TRACE(coin);
    auto game = OpenCostumes(coin, {{"new_head_ids", {4}}});
    engine::SceneObject* price = engine::Find(game->world(), Mask(4, "Text_AmountPoint"));
    ASSERT_NE(price, nullptr);
    const engine::ColorRGBA color = price->GetComponent<engine::Text>()->color();
    // Only white or not white is told apart here; the exact pink is not checked.
    const bool white = color.r == 1 && color.g == 1 && color.b == 1;
    EXPECT_EQ(white, coin >= 300);
    EXPECT_TRUE(game->Visible(Mask(4, "Image_New")));
    Return(*game);
    EXPECT_EQ(Saved()["new_head_ids"], nlohmann::json::array());
    // Opens the screen again in the same run, to show that the mark is gone from the list and not
    // only from the file.
    game->Tap(Title("Button_Change"));
    EXPECT_FALSE(game->Visible(Mask(4, "Image_New")));
  }
}

TEST_F(CostumeScreenTest, BuyingWithTheWholeBalanceEquipsItOnceAndReachesTheSave) {
  auto game = OpenCostumes(300);
  // What the save owns besides the bought mask: the free masks, whichever the catalogue holds.
  nlohmann::json owned = nlohmann::json::array();
  // IsOwnHead also answers true for masks the save does not list, so the expected list is gathered
  // from the catalogue rather than written out as {1}.
  for (const int id : test::ShippedIds("HeadPrefabList")) {
    if (ModelManager::UserDataModel().IsOwnHead(id)) owned.push_back(id);
  }
  // If mask 4 were owned from the start, the tap would buy nothing and the list would hold it
  // twice.
  ASSERT_EQ(std::count(owned.begin(), owned.end(), 4), 0);
  // Added last because the saved array is compared in order, with the purchase after the masks
  // already owned.
  owned.push_back(4);
  const size_t before = game->trace().OfType("se").size();
  game->Tap(Mask(4));
  game->Tap(Mask(4));  // already owned: equips again, pays nothing
  std::vector<int> sounds;
  const auto played = game->trace().OfType("se");
  // Starts at the earlier count to skip the sounds made while the screen was opening.
  for (size_t i = before; i < played.size(); ++i) sounds.push_back(played[i]["id"].get<int>());
  // The second tap sounds like an ordinary choice, not a purchase. With the balance already at 0,
  // paying again would also show in the coin check below.
  EXPECT_EQ(sounds, (std::vector<int>{static_cast<int>(SeModel::SENumber::PURCHASE),
                                      static_cast<int>(SeModel::SENumber::TAP)}));
  UserDataModel& user = ModelManager::UserDataModel();
  EXPECT_EQ(user.GetCoin(), 0);
  EXPECT_TRUE(user.IsOwnHead(4));
  EXPECT_EQ(user.GetCurrentHeadId(), 4);
  EXPECT_FALSE(game->Visible(Mask(4, "Text_AmountPoint")));
  EXPECT_TRUE(game->Visible(Mask(4, "Image_CheckBox")));
  EXPECT_FALSE(game->Visible(Mask(1, "Image_CheckBox")));
  // The race and the menu each have their own player model, and both must wear the new mask at
  // once.
  EXPECT_EQ(ModelManager::IngamePlayerModel().GetHeadPrefabId(), 4);
  EXPECT_EQ(ModelManager::IngameUICharactersModel().GetPlayerModel().GetHeadPrefabId(), 4);
  // The discarded check comes first because indexing a discarded value would throw. A readable
  // file must still hold the old balance of 300.
  EXPECT_TRUE(Saved().is_discarded() || Saved()["coin"] != 0) << "nothing is saved before return";
  Return(*game);
  const nlohmann::json save = Saved();
  EXPECT_EQ(save["coin"], 0);
  EXPECT_EQ(save["current_head"], 4);
  EXPECT_EQ(save["own_head_ids"], owned);
}

TEST_F(CostumeScreenTest, ABoughtCostumeIsWornInTheNextRaceAndAfterARestart) {
  {
    // This game ends with the block, so the restart below can take the costume only from the save.
    auto game = OpenCostumes(1000);
    game->Tap(Mask(4));
    Return(*game);
    game->Tap(Title("Button_Start"));
    ASSERT_TRUE(game->RunUntilState(State::Start, 400));
    game->Frame();
    EXPECT_EQ(ModelManager::IngamePlayerModel().GetHeadPrefabId(), 4);
  }
  auto game = Boot();  // a new run on the same save
  // The menu model is checked before Start, so the mask must come from loading the save and not
  // from preparing the race.
  EXPECT_EQ(ModelManager::UserDataModel().GetCurrentHeadId(), 4);
  EXPECT_EQ(ModelManager::IngameUICharactersModel().GetPlayerModel().GetHeadPrefabId(), 4);
  game->Tap(Title("Button_Start"));
  ASSERT_TRUE(game->RunUntilState(State::Start, 400));
  game->Frame();
  EXPECT_EQ(ModelManager::IngamePlayerModel().GetHeadPrefabId(), 4);
}

TEST_F(CostumeScreenTest, SwitchingTabsLeavesOneListAndTapsTwice) {
  auto game = OpenCostumes(0);
  const std::string window = "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/";
  // Counts over the whole trace so far, so a caller has to take the difference around the action
  // it tests.
  const auto taps = [&] {
    int n = 0;
    for (const auto& e : game->trace().OfType("se")) n += e["id"] == 1;
    return n;
  };
  const int before = taps();
  game->Tap(window + "Toggle_Change/Toggle_ChangeTights");
  EXPECT_EQ(taps() - before, 2) << "the old tab's off and the new tab's on";
  // The new list must show and both others must be hidden; checking only the new one would miss
  // lists lying on top of each other.
  EXPECT_TRUE(game->Visible(window + "ScrollViews/Tights Scroll View/Viewport/Content"));
  EXPECT_FALSE(game->Visible(window + "ScrollViews/Mask Scroll View/Viewport/Content"));
  EXPECT_FALSE(game->Visible(window + "ScrollViews/Motion Scroll View/Viewport/Content"));
}

TEST_F(TitleScreenTest, OptionSwitchesTakeEffectAtOnceAndAreSavedOnReturn) {
  auto game = Boot();
  game->Tap(Title("Button_Option"));
  const std::string window = "OptionPopup_UIPrefab/Canvas/Panel_Option/Image_Window/";
  ASSERT_TRUE(game->Visible(window + "Toggle_Se_Switch"));
  // The count is taken with the popup already open, so the sound of opening it is not charged to
  // the switch.
  const auto se = game->trace().OfType("se").size();
  game->Tap(window + "Toggle_Se_Switch");  // off: silent
  EXPECT_FALSE(ModelManager::UserDataModel().GetSEOn());
  EXPECT_EQ(game->trace().OfType("se").size(), se);
  const auto pulses = game->trace().OfType("vibrate").size();
  game->Tap(window + "Toggle_Vibration_Switch");  // off: no pulse
  EXPECT_EQ(game->trace().OfType("vibrate").size(), pulses);
  game->Tap(window + "Toggle_Vibration_Switch");  // on: one pulse
  // Turning vibration back on must be felt straight away, which shows that the switch takes effect
  // before the popup is closed.
  EXPECT_GT(game->trace().OfType("vibrate").size(), pulses);
  game->Tap("OptionPopup_UIPrefab/Canvas/Panel_Option/Button_Return");
  game->Frame();
  // Sound was switched once and stays off; vibration was switched twice and ends on, so the file
  // must hold the final positions.
  EXPECT_EQ(Saved()["se_on"], false);
  EXPECT_EQ(Saved()["vib_on"], true);
  EXPECT_TRUE(game->Visible(Title("Button_Start")));
}

}  // namespace
