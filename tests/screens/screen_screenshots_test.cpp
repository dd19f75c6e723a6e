// Every screen and popup drawn by the real renderer into an offscreen window, one session from a
// save that is one race before the bonus stage: title, costumes, flags, options, matching,
// countdown, race, goal, unlock popup, review, result, victory, the bonus stage's banner, timer
// and finish. Each picture must show more than a flat colour. With SLIDERUN_SCREENSHOT_DIR set
// the pictures are kept there (docs/screenshots/ is made this way).
// Needs the windowed and offscreen host; without it the file holds no test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/game_components.h"
#include "app/game_scene_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/host/windowed_host.h"
#include "engine/input/pointer_input.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_result_ui_model.h"
#include "stb_image.h"
#include "support/build_paths.h"

namespace {

using State = IngameModel::State;
using ResultState = IngameResultUIModel::State;

struct Shot {
  std::string name;                          // file name without .png
  std::function<bool()> ready;               // what must hold before the picture
  int settle = 10;                           // frames to wait once it holds (animations, counters)
  std::function<void(engine::World&)> then;  // what to do after the picture
};

State Phase() {
  return ModelManager::IngameModel().IngameState();
}
ResultState ResultPhase() {
  return ModelManager::IngameResultUIModel().GetState();
}
void Tap(engine::World& world, const std::string& path) {
  engine::PointerInput::Of(world).QueueTap(path);
}
bool Shown(engine::World& world, const std::string& path) {
  const engine::SceneObject* object = engine::Find(world, path);
  return object && object->activeInHierarchy();
}

// Whether the picture shows more than a flat colour: many distinct colours.
bool LooksLikeAPicture(const std::filesystem::path& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  if (!pixels) return false;
  std::set<uint32_t> colours;
  for (int i = 0; i < w * h; i += 97) {
    const unsigned char* p = pixels + 3 * i;
    colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
  }
  stbi_image_free(pixels);
  return colours.size() > 50;
}

TEST(ScreenScreenshots, EveryScreenAndPopupIsDrawnOffscreen) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the pictures are drawn by the release build (llvmpipe is slow under ASan)";
#endif
  // It makes the gallery on request only: an offscreen SDL video driver stays in the process and
  // would take the real-window tests' display away.
  const char* keep = std::getenv("SLIDERUN_SCREENSHOT_DIR");
  if (!keep) GTEST_SKIP() << "set SLIDERUN_SCREENSHOT_DIR to draw the screenshots";
  const std::filesystem::path tmp =
      std::filesystem::temp_directory_path() / ("sliderun_shots_" + std::to_string(getpid()));
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : tmp / "shots";
  std::filesystem::create_directories(out);
  std::filesystem::create_directories(tmp / "data" / "DataBase");
  // One race before the bonus stage, with points to spend and a review not yet asked.
  const nlohmann::json save{
      {"version", 5}, {"player_name", "Mika"},   {"coin", 1250}, {"playNum", 3}, {"winNum", 0},
      {"loseNum", 3}, {"cource_consecutive", 3}, {"npc_num", 4}, {"flag_id", 1}};

  // The session is deterministic: a first pass finds the frame of each picture, a second pass
  // has the host write those frames (before they are presented).
  std::vector<int64_t> frames;
  std::vector<std::string> names;
  for (int pass = 0; pass < 2; ++pass) {
    std::ofstream(tmp / "data" / "DataBase" / "save.json") << save.dump(4);
    std::filesystem::remove(tmp / "data" / "analytics.jsonl");
    engine::HostOptions options;
    options.offscreen = true;
    options.dataDir = (tmp / "data").string();
    options.frames = 30 * 200;
    options.framesGiven = true;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    options.screenGiven = true;
    if (pass == 1) {
      for (size_t i = 0; i < frames.size(); ++i)
        options.screenshots.push_back({frames[i], (out / (names[i] + ".png")).string()});
    }
    engine::WindowedHost host(options);
    std::string error;
    if (host.OpenWindow(&error) != engine::GlWindow::Failure::None)
      GTEST_SKIP() << "no offscreen GL context here: " << error;
    ASSERT_TRUE(host.Prepare(SLIDERUN_ASSETS_DIR, &error)) << error;

    const std::string title = "Title_UIPrefab/Canvas/Title/";
    const std::string popupWindow = "GetPopup_UIPrefab/Canvas/Panel_Get/Image_Window/";
    engine::SceneObject* goalLine = nullptr;
    std::vector<Shot> shots = {
        {"title", [] { return Phase() == State::Title; }, 20,
         [&](engine::World& w) { Tap(w, title + "Button_Change"); }},
        {"costume", [&] { return Shown(host.world(), "ChangePopup_UIPrefab/Canvas"); }, 10,
         [](engine::World& w) {
           Tap(w, "ChangePopup_UIPrefab/Canvas/Panel_Change/Button_Return");
         }},
        {"title_flag_button", [&] { return Shown(host.world(), title + "Button_Start"); }, 3,
         [&](engine::World& w) {
           Tap(w, title + "Image_Input_Select/Image_Base/Button_Select_Flags");
         }},
        {"flags", [&] { return Shown(host.world(), "SelectFlagsPopup_UIPrefab/Canvas"); }, 5,
         [](engine::World& w) {
           Tap(w, "SelectFlagsPopup_UIPrefab/Canvas/Panel_SelectFlags/Image_Window/Flag_009");
         }},
        {"title_flag_chosen", [&] { return !Shown(host.world(), "SelectFlagsPopup_UIPrefab"); }, 3,
         [&](engine::World& w) { Tap(w, title + "Button_Option"); }},
        {"options", [&] { return Shown(host.world(), "OptionPopup_UIPrefab/Canvas"); }, 5,
         [](engine::World& w) {
           Tap(w, "OptionPopup_UIPrefab/Canvas/Panel_Option/Button_Return");
         }},
        {"title_again", [&] { return Shown(host.world(), title + "Button_Start"); }, 3,
         [&](engine::World& w) { Tap(w, title + "Button_Start"); }},
        {"matching", [] { return Phase() == State::Loading; }, 125, nullptr},
        {"countdown", [] { return Phase() == State::Start; }, 12, nullptr},
        {"race", [] { return Phase() == State::Playing; }, 30,
         [&](engine::World& w) {
           goalLine = engine::CreateObject(w, "GoalCollider");
           ModelManager::IngameGoalModel().CheckGoalIn(ModelManager::IngamePlayerModel(),
                                                       *goalLine);
         }},
        {"goal", [] { return Phase() == State::Goal; }, 40,
         [](engine::World& w) {
           engine::PointerInput& input = engine::PointerInput::Of(w);
           input.Queue({engine::PointerPhase::Down, {360, 640}});
           input.Queue({engine::PointerPhase::Up, {360, 640}});
         }},
        {"unlock_popup", [] { return ResultPhase() == ResultState::GETPOPUP; }, 8,
         [&](engine::World& w) { Tap(w, popupWindow + "Button_Cancel"); }},
        {"review", [] { return ResultPhase() == ResultState::REVIEW; }, 8,
         [](engine::World& w) {
           Tap(w, "ReviewPopup_UIPrefab/Canvas/Panel_Review/Image_Window/Button_No");
         }},
        {"result",
         [&] {
           // Any further unlock popups are declined on the way.
           if (ResultPhase() == ResultState::GETPOPUP)
             Tap(host.world(), popupWindow + "Button_Cancel");
           return Shown(host.world(), "Result_UIPrefab/Canvas/Result/Button_Title");
         },
         10, [](engine::World& w) { Tap(w, "Result_UIPrefab/Canvas/Result/Button_Title"); }},
        {"victory", [] { return Phase() == State::Evaluation; }, 45, nullptr},
        {"title_bonus", [] { return Phase() == State::Title; }, 15,
         [&](engine::World& w) { Tap(w, title + "Button_Start"); }},
        {"bonus_banner", [] { return Phase() == State::Start; }, 12, nullptr},
        {"bonus_countdown", [] { return Phase() == State::Start; }, 70, nullptr},
        {"bonus_timer", [] { return Phase() == State::Playing; }, 60, nullptr},
        {"bonus_finish",
         [] {
           return ModelManager::IngameBonusStageUIModel().GetState() ==
                  IngameBonusStageUIModel::State::FINISH;
         },
         8, nullptr},
    };

    size_t next = 0;
    int settled = 0;
    host.SetFrameObserver([&](int64_t frame) {
      if (next == shots.size()) return true;
      if (!ModelManager::initialized() || !shots[next].ready()) {
        settled = 0;
        return false;
      }
      if (++settled < shots[next].settle) return false;
      if (pass == 0) {
        frames.push_back(frame);
        names.push_back(shots[next].name);
      }
      if (shots[next].then) shots[next].then(host.world());
      settled = 0;
      ++next;
      return false;
    });
    host.Run([](engine::World& world) { PlaceBootObject(world, 11, true); });
    if (GameSceneBase* scene = ModelManager::GameSceneModel().currentScene()) scene->end();
    AppMain::reset();
    ASSERT_EQ(next, shots.size()) << "stopped before " << shots[next].name;
  }
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names)
    EXPECT_TRUE(LooksLikeAPicture(out / (name + ".png"))) << name;
  std::filesystem::remove_all(tmp);
}

}  // namespace
