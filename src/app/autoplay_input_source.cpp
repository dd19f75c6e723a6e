/*
 * Turns the state of the screen into planned finger events, one frame at a time. Feed reads the
 * current screen, handles a change of screen first, then lets either the racing finger or the menu
 * player plan, checks whether the bot is stuck and finally delivers the events due in this frame.
 * The race record is opened on entering a race, completed on the result screen and logged on
 * leaving it. Once done_ is set, later calls of Feed do nothing.
 */
#include "app/autoplay_input_source.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/ui/ui_system.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

using autoplay::Screen;
using autoplay::ScreenView;

namespace {

// Press compares chosen paths with these two, so they have to equal the strings in
// autoplay_menus.cpp; otherwise the balance and the reward mark are silently missed.
constexpr const char* kResultTitle = "Result_UIPrefab/Canvas/Result/Button_Title";
constexpr const char* kReward = "Result_UIPrefab/Canvas/Result/Button_Reward";

// A person's pause before the next tap: a few tenths of a second to two seconds.
constexpr int kPauseMin = 9, kPauseMax = 60;
// How long a tap holds the finger down, and a scroll takes to slide.
constexpr int kHoldMin = 2, kHoldMax = 6;
constexpr int kDragFramesMin = 5, kDragFramesMax = 10;
// When the plan waits for a widget that does not come while others are shown, the bot tries
// one of those after this long, as a person would.
constexpr int64_t kPlanPatience = 10 * 30;

std::string Seconds(int64_t frames) {
  return std::to_string(frames / 30);
}

engine::Vec2 ScreenSize(engine::World& world) {
  if (auto* ui = engine::UiSystem::Find(world)) return ui->screenSize();
  return {640, 1136};
}

}  // namespace

// random_ is declared before menus_ and racer_, so it is ready when their constructors receive it.
AutoplayInputSource::AutoplayInputSource(engine::World& world, uint32_t seed, int64_t races,
                                         Limits limits, autoplay::RacingStyle style)
    : world_(world),
      racesToPlay_(races),
      limits_(limits),
      random_(seed),
      menus_(random_),
      racer_(random_, style) {}

void AutoplayInputSource::Feed(int64_t frame, engine::InputSink& sink) {
  if (done_) return;
  const ScreenView view = autoplay::CurrentScreen(world_);
  if (!(view == screen_)) ChangeScreen(frame, view);
  if (done_) return;
  if (view.screen == Screen::Race && view.popup.empty()) {
    racer_.Step(frame, finger_);
  } else {
    // A race paused under the finger: it lets go before it reaches for the panel.
    if (view.screen == Screen::Race && finger_.down()) finger_.Lift(frame);
    PressMenus(frame, view);
  }
  CheckStuck(frame, view);
  finger_.Feed(frame, sink);
}

void AutoplayInputSource::ChangeScreen(int64_t frame, const ScreenView& now) {
  const ScreenView before = screen_;
  screen_ = now;
  screenSince_ = idleSince_ = frame;
  // Keeps a longer pause that is already running: with nextPress_ at 150, a change at frame 100
  // and a pause of 20 leave it at 150.
  nextPress_ = std::max(nextPress_, frame + random_.Range(kPauseMin, kPauseMax));
  // Pausing changes the popup but not the screen, so it neither restarts nor ends the race.
  if (now.screen == Screen::Race && before.screen != Screen::Race) StartRace(frame);
  if (before.screen == Screen::Race && now.screen != Screen::Race) {
    racer_.End(frame, finger_);
    race_.time = static_cast<double>(frame - raceStart_) / 30.0;
    race_.slides = racer_.slides();
  }
  if (now.screen == Screen::Result && before.screen != Screen::Result) {
    const int goalIndex = ModelManager::IngamePlayerModel().GetGoalIndex();
    // The goal index counts from 0, so index 2 is place 3. Without an index a bonus race counts as
    // place 1 and another race as 0.
    race_.place = goalIndex >= 0 ? goalIndex + 1 : (race_.bonus ? 1 : 0);
  }
  if (before.screen == Screen::Result && now.screen != Screen::Result) {
    // The points are what the balance gained since the title button was pressed: 500 then and 620
    // now give 120.
    race_.points = ModelManager::UserDataModel().GetCoin() - coinBeforeTitle_;
    log_.Add(race_);
    if (racesToPlay_ > 0 && static_cast<int64_t>(log_.races().size()) >= racesToPlay_) {
      done_ = true;
      return;
    }
  }
  menus_.Enter(before, now);
}

void AutoplayInputSource::StartRace(int64_t frame) {
  raceStart_ = frame;
  race_ = {};
  race_.stage = ModelManager::UserDataModel().GetNextStage();
  const StageInfoEntity* stage = ModelManager::StageInfoModel().GetEntity(race_.stage);
  race_.bonus = stage && stage->IsBonus();
  race_.racers = race_.bonus ? 1 : IngameNPCModel::GetRaceNPCNum() + 1;
  racer_.Begin(frame, ScreenSize(world_));
}

void AutoplayInputSource::PressMenus(int64_t frame, const ScreenView& view) {
  if (finger_.down() || finger_.busyAfter(frame)) return;
  const std::vector<autoplay::Press> pressable = menus_.Pressable(view, world_);
  if (pressable.empty()) return;
  // Refreshed before the pause test, so waiting out a pause does not count as idle.
  idleSince_ = frame;
  if (frame < nextPress_) return;
  std::optional<autoplay::Press> choice = menus_.Choose(view, world_, pressable);
  // The 300 frames count from the later of the last press and the screen change, so a new screen
  // gets its full 10 s.
  if (!choice && frame - std::max(lastPressFrame_, screenSince_) >= kPlanPatience) {
    choice = pressable[static_cast<size_t>(random_.Range(0, static_cast<int>(pressable.size())))];
  }
  if (choice) Press(frame, *choice);
}

void AutoplayInputSource::Press(int64_t frame, const autoplay::Press& press) {
  int64_t up = frame + random_.Range(kHoldMin, kHoldMax);
  if (press.drag == engine::Vec2(0)) {
    finger_.Tap(press.at, frame, up);
  } else {
    // A scroll: the finger slides over a few frames, then lifts where it ended.
    finger_.Press(press.at, frame);
    const int steps = random_.Range(kDragFramesMin, kDragFramesMax);
    // With a drag of 300 and 5 steps, the moves reach 60, 120 and so on to 300 in the next five
    // frames, and the lift follows in the sixth.
    for (int i = 1; i <= steps; ++i) {
      finger_.Move(press.at + press.drag * (static_cast<float>(i) / static_cast<float>(steps)),
                   frame + i);
    }
    up = frame + steps + 1;
    finger_.Lift(up);
  }
  lastPressFrame_ = frame;
  // The pause runs from the lift, not from the press.
  nextPress_ = up + random_.Range(kPauseMin, kPauseMax);
  if (press.path == kResultTitle) coinBeforeTitle_ = ModelManager::UserDataModel().GetCoin();
  if (press.path == kReward) race_.reward = true;
  const bool tap = press.drag == engine::Vec2(0);
  engine::Trace::Event("autoplay", {{"action", tap ? "tap" : "scroll"}, {"path", press.path}});
}

void AutoplayInputSource::CheckStuck(int64_t frame, const ScreenView& view) {
  if (view.screen == Screen::Race) {
    // Measured from the start signal, so frames spent in the pause popup count too.
    if (frame - raceStart_ >= limits_.raceFrames) {
      Stuck("autoplay: stuck on the Race screen: no goal after " + Seconds(limits_.raceFrames) +
            " s");
    }
    return;
  }
  if (frame - idleSince_ >= limits_.idleFrames) {
    Stuck("autoplay: stuck on " + view.Describe() + " for " + Seconds(limits_.idleFrames) +
          " s: no active button");
  }
}

// done_ stops Feed from its next call on, so the error is logged once.
void AutoplayInputSource::Stuck(const std::string& message) {
  stuck_ = message;
  done_ = true;
  engine::Log::Error(message);
}
