#pragma once
// The bot that plays the game like a finger: it reads the screens and the player's racer and
// acts only through pointer presses, drags and lifts at screen positions, as a person's touches
// reach the game. It taps Start, waits out the matching and the countdown, races, taps the goal
// screen, answers the result's popups and goes round again, the bonus stage included; its
// pauses and choices come from its own generator, so one seed plays one session.
//
// It ends the run after the given number of result screens, and when it is stuck: a screen that
// offers no shown, active widget for 60 s of game time, or a race without a goal after 5 minutes
// (one error line naming the screen).
#include <cstdint>
#include <string>

#include "app/autoplay_finger.h"
#include "app/autoplay_menus.h"
#include "app/autoplay_race_log.h"
#include "app/autoplay_racer.h"
#include "app/autoplay_random.h"
#include "app/autoplay_screen.h"
#include "engine/host/input_source.h"

namespace engine {
class World;
}

// When a screen counts as stuck, in frames of 1/30 s.
struct AutoplayLimits {
  int64_t idleFrames = 60 * 30;   // a screen without a widget to press for 60 s
  int64_t raceFrames = 300 * 30;  // a race without a goal after 5 minutes
};

class AutoplayInputSource : public engine::InputSource {
 public:
  using Limits = AutoplayLimits;

  // `races`: the run ends once this many result screens were left (0: no end).
  AutoplayInputSource(engine::World& world, uint32_t seed, int64_t races, Limits limits = {},
                      autoplay::RacingStyle style = autoplay::RacingStyle::Bot);

  void Feed(int64_t frame, engine::InputSink& sink) override;
  bool quitRequested() const override { return done_; }

  // The error line of a stuck run, empty when it was not stuck.
  const std::string& stuckMessage() const { return stuck_; }
  const autoplay::RaceLog& raceLog() const { return log_; }

 private:
  void ChangeScreen(int64_t frame, const autoplay::ScreenView& now);
  void StartRace(int64_t frame);
  void PressMenus(int64_t frame, const autoplay::ScreenView& view);
  void Press(int64_t frame, const autoplay::Press& press);
  void CheckStuck(int64_t frame, const autoplay::ScreenView& view);
  void Stuck(const std::string& message);

  engine::World& world_;
  int64_t racesToPlay_;
  Limits limits_;
  AutoplayRandom random_;
  autoplay::Finger finger_;
  autoplay::MenuPlayer menus_;
  autoplay::RacingFinger racer_;
  autoplay::RaceLog log_;
  autoplay::RaceRecord race_;
  autoplay::ScreenView screen_;
  int64_t screenSince_ = 0;      // frame the screen was entered
  int64_t raceStart_ = 0;        // frame the race's start signal was seen
  int64_t nextPress_ = 0;        // no menu press before this frame (the bot's pause)
  int64_t idleSince_ = 0;        // frame since which no widget was there to press
  int64_t lastPressFrame_ = 0;   // frame of the last menu press
  int64_t coinBeforeTitle_ = 0;  // the balance as the result's title button was pressed
  bool done_ = false;
  std::string stuck_;
};
