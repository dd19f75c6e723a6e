// The World runs its subsystems' hooks by their places in the frame, whatever order they were
// added in, and hands the post-frame step the frame's time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::FramePlace;
using engine::FrameTime;

// Journals "name:Hook" for each hook; the post frame also keeps the frame time it was given.
class JournalSubsystem : public engine::Subsystem {
 public:
  JournalSubsystem(std::vector<std::string>& journal, std::string name, FramePlace place,
                   FramePlace postFramePlace)
      : journal_(journal), name_(std::move(name)), place_(place), postFramePlace_(postFramePlace) {}
  FramePlace place() const override { return place_; }
  FramePlace postFramePlace() const override { return postFramePlace_; }
  void BeginFrame(engine::World&) override { journal_.push_back(name_ + ":Begin"); }
  void FixedStep(engine::World&, float) override { journal_.push_back(name_ + ":Fixed"); }
  void EndFrame(engine::World&) override { journal_.push_back(name_ + ":End"); }
  void PostFrame(engine::World&, const FrameTime& time) override {
    journal_.push_back(name_ + ":Post");
    times.push_back(time);
  }
  std::vector<FrameTime> times;

 private:
  std::vector<std::string>& journal_;
  std::string name_;
  FramePlace place_;
  FramePlace postFramePlace_;
};

// Distinct types, so the World holds one of each.
template <int N>
class Journal : public JournalSubsystem {
  using JournalSubsystem::JournalSubsystem;
};

class SubsystemOrderTest : public ::testing::Test {
 protected:
  template <int N>
  JournalSubsystem* Add(engine::World& world, const char* name, FramePlace place) {
    return Add<N>(world, name, place, place);
  }
  template <int N>
  JournalSubsystem* Add(engine::World& world, const char* name, FramePlace place,
                        FramePlace postFramePlace) {
    return world.AddSubsystem(std::make_unique<Journal<N>>(journal, name, place, postFramePlace));
  }
  std::vector<std::string> Hooks(const std::string& hook) const {
    std::vector<std::string> names;
    for (const std::string& entry : journal) {
      const size_t colon = entry.find(':');
      if (entry.substr(colon + 1) == hook) names.push_back(entry.substr(0, colon));
    }
    return names;
  }
  std::vector<std::string> journal;
};

TEST_F(SubsystemOrderTest, HooksRunByPlaceNotByTheOrderAdded) {
  engine::World world;
  // Added backwards, the UI with a second place for its layers.
  Add<0>(world, "render", FramePlace::kRender);
  Add<1>(world, "audio", FramePlace::kAudio);
  Add<2>(world, "particles", FramePlace::kParticles);
  Add<3>(world, "animation", FramePlace::kAnimation);
  Add<4>(world, "physics", FramePlace::kPhysics);
  Add<5>(world, "gestures", FramePlace::kGestures);
  Add<6>(world, "ui", FramePlace::kUi, FramePlace::kUiLayout);
  Add<7>(world, "input", FramePlace::kInput);
  world.RunFrame(engine::Time::kHeadlessDeltaTime);

  const std::vector<std::string> byPlace = {"input",     "ui",        "gestures", "physics",
                                            "animation", "particles", "audio",    "render"};
  EXPECT_EQ(Hooks("Begin"), byPlace);
  EXPECT_EQ(Hooks("Fixed"), byPlace);
  EXPECT_EQ(Hooks("End"), byPlace);
  EXPECT_EQ(Hooks("Post"), (std::vector<std::string>{"input", "gestures", "physics", "animation",
                                                     "particles", "audio", "ui", "render"}));
  // Every begin before the first fixed step, every end before the first post frame.
  EXPECT_EQ(journal[byPlace.size()], "input:Fixed");
  EXPECT_EQ(journal[journal.size() - byPlace.size() - 1], "render:End");
}

TEST_F(SubsystemOrderTest, EqualPlacesKeepTheOrderAddedAndLateComersJoinTheNextPass) {
  engine::World world;
  Add<0>(world, "first", FramePlace::kAnimation);
  Add<1>(world, "second", FramePlace::kAnimation);
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_EQ(Hooks("Begin"), (std::vector<std::string>{"first", "second"}));

  // Added while the frame runs (here: by a subsystem's end of frame), it takes its place from the
  // next hook on and does not upset the pass that is running.
  class Adder : public engine::Subsystem {
   public:
    explicit Adder(std::function<void()> add) : add_(std::move(add)) {}
    FramePlace place() const override { return FramePlace::kInput; }
    void EndFrame(engine::World&) override {
      if (add_) std::exchange(add_, nullptr)();
    }

   private:
    std::function<void()> add_;
  };
  world.AddSubsystem(std::make_unique<Adder>([&] { Add<2>(world, "early", FramePlace::kInput); }));
  journal.clear();
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_EQ(Hooks("End"), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Hooks("Post"), (std::vector<std::string>{"early", "first", "second"}));
}

TEST_F(SubsystemOrderTest, PostFrameGetsTheFrameTimeAndTheFixedStepLeftOver) {
  engine::World world;
  JournalSubsystem* render = Add<0>(world, "render", FramePlace::kRender);
  for (int i = 0; i < 4; ++i) world.RunFrame(engine::Time::kHeadlessDeltaTime);

  // 1/30 s frames against 0.02 s steps: 1, 2, 2, 1 ... steps leave 2/3, 1/3, 0, 2/3 of a step.
  const float expectedFraction[] = {2.0f / 3, 1.0f / 3, 0.0f, 2.0f / 3};
  ASSERT_EQ(render->times.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(render->times[i].deltaTime, engine::Time::kHeadlessDeltaTime);
    EXPECT_NEAR(render->times[i].time, (i + 1) * engine::Time::kHeadlessDeltaTime, 1e-6);
    EXPECT_NEAR(render->times[i].fixedStepFraction, expectedFraction[i], 1e-4);
    EXPECT_GE(render->times[i].fixedStepFraction, 0.0f);
    EXPECT_LT(render->times[i].fixedStepFraction, 1.0f);
  }

  // A slowed game: half the time step, and the leftover follows the scaled time.
  world.clock().SetTimeScale(0.5f);
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_FLOAT_EQ(render->times.back().deltaTime, engine::Time::kHeadlessDeltaTime / 2);
  EXPECT_NEAR(render->times.back().fixedStepFraction, (2.0f / 3 * 0.02f + 1.0f / 60) / 0.02f - 1,
              1e-4);
}

}  // namespace
