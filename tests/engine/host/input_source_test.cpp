/*
 * Tests the path input takes from a source through a sink to the frame loop, keyed by frame
 * number. Events are recorded as script text, parsed back and fed again frame by frame, and the
 * two streams are compared as lines of text. Small fake sources and sinks then drive the real loop
 * to pin down when it stops and what it tells the host before a step. The last test layers one
 * source over another and checks which events of each get through. Frames count from 1, and a
 * source must be fed a frame before its quit request for that frame means anything.
 */
#include "engine/host/input_source.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/host/frame_clock.h"
#include "engine/host/frame_loop.h"

namespace {

// Turns each call into one line of text in a single list, so comparing two lists checks the kinds
// of event, their values, their frames and their order together.
class CollectingSink : public engine::InputSink {
 public:
  void Pointer(int64_t frame, const engine::PointerEvent& e) override {
    lines.push_back(engine::InputScriptLine(frame, e));
  }
  void Tap(int64_t frame, const std::string& path) override {
    lines.push_back(std::to_string(frame) + " tap " + path);
  }
  void Text(int64_t frame, const std::string& path, const std::string& text) override {
    lines.push_back(std::to_string(frame) + " text " + path + " [" + text + "]");
  }
  void Screen(int64_t frame, int w, int h) override {
    lines.push_back(std::to_string(frame) + " screen " + std::to_string(w) + "x" +
                    std::to_string(h));
  }
  void Signal(int64_t frame, engine::AppSignal signal) override {
    lines.push_back(std::to_string(frame) + " signal " + engine::ToString(signal));
  }
  std::vector<std::string> lines;
};

engine::PointerEvent At(engine::PointerPhase phase, float x, float y) {
  return {phase, {x, y}};
}

// What a windowed session records must replay exactly: awkward coordinates survive the trip.
TEST(RecordingInputSink, RecordsAScriptThatReadsBackTheSameEvents) {
  // The recorder passes events on to this sink as well as writing them down, so its lines serve as
  // the expected result of the replay.
  CollectingSink direct;
  std::ostringstream script;
  script << "# seed 7\n";
  engine::RecordingInputSink recorder(direct, script);
  // Six significant digits would turn 359.99997 into 360, so the script has to carry enough digits
  // to restore the exact float.
  recorder.Pointer(3, At(engine::PointerPhase::Down, 359.99997f, 0.1f));
  recorder.Pointer(3, At(engine::PointerPhase::Move, 1e-3f, 1279.5f));
  recorder.Pointer(9, At(engine::PointerPhase::Up, 123.456789f, 640.0f));
  recorder.Screen(9, 360, 640);
  // A script holds one event a line and quotes its text, so the quote, backslash, newline and
  // control byte must be escaped to survive; the last two bytes are one UTF-8 letter.
  recorder.Text(10, "Canvas/Name/InputField", "Mika \"#1\"\\\n\x01\xc3\xa9");
  recorder.Tap(12, "Canvas/Title/Button_Start");
  recorder.Signal(12, engine::AppSignal::FocusLost);
  recorder.Signal(12, engine::AppSignal::Back);

  const auto parsed = engine::ParseInputScript(script.str());
  ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << script.str();
  CollectingSink replayed;
  engine::ScriptInputSource source(parsed.script);
  // Frames without recorded events, such as 1 and 2, are fed too and must add nothing.
  for (int64_t frame = 1; frame <= 12; ++frame) source.Feed(frame, replayed);
  EXPECT_EQ(replayed.lines, direct.lines);
  EXPECT_EQ(direct.lines.back(), "12 signal back");
  ASSERT_EQ(parsed.script.byFrame.at(3).size(), 2u);
  // Compares the float itself, since lines of text could match even if both had been rounded.
  EXPECT_EQ(std::get<engine::PointerEvent>(parsed.script.byFrame.at(3)[0]).position.x, 359.99997f);
}

// A source that quits at a chosen frame and notes which frames asked for input.
class QuittingSource : public engine::InputSource {
 public:
  explicit QuittingSource(int64_t quitAt) : quitAt_(quitAt) {}
  void Feed(int64_t frame, engine::InputSink&) override {
    fed.push_back(frame);
    // The request appears only while a frame is being fed, so the loop has to look at it after
    // Feed and before counting that frame: quitting at 4 leaves 3 frames run.
    quit_ = frame >= quitAt_;
  }
  bool quitRequested() const override { return quit_; }
  std::vector<int64_t> fed;

 private:
  int64_t quitAt_;
  bool quit_ = false;
};

TEST(FrameLoop, RunsUntilTheLimitOrUntilTheSourceQuits) {
  struct Case {
    std::optional<int64_t> limit;
    int64_t quitAt;
    int64_t expectedFrames;
  };
  // No limit and a limit of 0 differ: the first runs until the source quits, the second runs
  // nothing.
  const Case cases[] = {{5, 100, 5}, {std::nullopt, 4, 3}, {10, 1, 0}, {0, 100, 0}};
  for (const Case& c : cases) {
    engine::World world;
    engine::HeadlessClock clock;
    QuittingSource source(c.quitAt);
    CollectingSink sink;
    std::vector<int64_t> presented;
    const int64_t ran = engine::RunFrames({world, clock, source, sink, c.limit,
                                           [&](int64_t f) {
                                             presented.push_back(f);
                                             // False lets the run go on.
                                             return false;
                                           },
                                           nullptr});
    EXPECT_EQ(ran, c.expectedFrames) << c.quitAt;
    EXPECT_EQ(static_cast<int64_t>(presented.size()), c.expectedFrames);
  }
}

// The host hears, before each step, whether the clock draws its frame; undrawn frames still run
// the step and reach afterFrame.
TEST(FrameLoop, TellsTheHostWhichFramesAreDrawnBeforeTheyStep) {
  engine::World world;
  engine::ToldClock clock;
  clock.Tell(false);
  QuittingSource source(100);
  CollectingSink sink;
  std::vector<std::pair<int64_t, bool>> told;
  int64_t after = 0;
  const int64_t ran = engine::RunFrames({world, clock, source, sink, 3,
                                         [&](int64_t f) {
                                           after = f;
                                           return false;
                                         },
                                         [&](int64_t f, bool drawn) {
                                           told.emplace_back(f, drawn);
                                           // The clock has already answered for frame 2 by now, so
                                           // the change first shows at frame 3.
                                           if (f == 2) clock.Tell(true);
                                         }});
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(after, 3);
  const std::vector<std::pair<int64_t, bool>> expected{{1, false}, {2, false}, {3, true}};
  EXPECT_EQ(told, expected);
}

}  // namespace

// In a window played by another source, the devices still run the window (its size, its focus,
// quitting) but no longer move the finger.
TEST(FingerOverrideInputSource, DropsTheWindowsFingerAndKeepsItsSizeAndQuit) {
  engine::InputScript window;
  window.byFrame[1] = {At(engine::PointerPhase::Down, 1, 2), engine::ScriptedTap{"Canvas/A"},
                       engine::ScriptedText{"Canvas/Field", "x"}, engine::ScriptedScreen{360, 640},
                       engine::AppSignal::FocusLost};
  engine::InputScript finger;
  finger.byFrame[1] = {At(engine::PointerPhase::Down, 5, 6)};
  finger.byFrame[2] = {At(engine::PointerPhase::Up, 5, 6)};
  class QuitAfterOne : public engine::ScriptInputSource {
   public:
    using ScriptInputSource::ScriptInputSource;
    void Feed(int64_t frame, engine::InputSink& sink) override {
      ScriptInputSource::Feed(frame, sink);
      fed = frame;
    }
    // Turns true once frame 2 has been fed, although the window's script holds events for frame 1
    // alone; the combined source must therefore keep feeding the window on frames where it has
    // nothing to say.
    bool quitRequested() const override { return fed >= 2; }
    int64_t fed = 0;
  };
  engine::FingerOverrideInputSource source(std::make_unique<QuitAfterOne>(window),
                                           std::make_unique<engine::ScriptInputSource>(finger));
  CollectingSink sink;
  source.Feed(1, sink);
  EXPECT_FALSE(source.quitRequested());
  source.Feed(2, sink);
  // Within a frame the window's remaining events come before the finger's.
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"1 screen 360x640", "1 signal focus_lost",
                                                  "1 down 5 6", "2 up 5 6"}));
  EXPECT_TRUE(source.quitRequested()) << "closing the window still ends the session";
}
