#pragma once
// How many game steps a drawn frame runs. Every step is 1/30 s of game time; a host draws when it
// can (a browser's animation frames, a window's swaps). When a drawn frame comes late, the steps
// that real time asks for run before the next draw so that game time keeps up with the wall
// clock, up to a cap: past it the backlog is dropped and the game slows for a moment rather than
// spending ever more steps on catching up (a spiral no slow machine gets out of).
namespace engine {

class StepSchedule {
 public:
  static constexpr int kMaxStepsPerDraw = 4;

  // `earlySeconds`: how early a step may run and still count as on time (a 60 Hz display's
  // frames fall on either side of the 30 Hz step; without it a step would wait a whole display
  // frame now and then).
  explicit StepSchedule(double stepSeconds, double earlySeconds = 0,
                        int maxStepsPerDraw = kMaxStepsPerDraw);

  // The steps to run now, `now` in seconds on any steady clock: 0 when the next step is not due
  // yet, else 1 up to the cap. The first call runs one step and starts the schedule.
  int Due(double now);
  // When the next step falls due (seconds, the same clock); meaningless before the first Due.
  double nextDue() const { return next_; }
  // The next Due starts the schedule afresh: time spent away (a hidden page) is not caught up.
  void Restart() { started_ = false; }

 private:
  double step_;
  double early_;
  int cap_;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace engine
