/*
 * Plays one press, drag and lift through a headless world and checks what InputTouch reports in
 * each frame, first under a desktop system name and then under a phone's. The fixture installs a
 * recording platform with the chosen name and calls InputTouch::Setup, so UseSystem has to come
 * before Run. Run queues the pointer events of a frame, then steps the world, and a probe
 * component samples InputTouch inside that step. The samples come back as one Seen per frame,
 * which the tests compare with the expected phases and deltas.
 */
#include "race/input_touch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/platform/platform.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec3;
using Phase = InputTouch::TouchPhase;

struct Seen {
  Phase phase;
  bool touching;
  Vec3 position;
  Vec3 delta;
};

// Asks InputTouch during Update, as a game component would.
class InputProbe : public engine::Component {
 public:
  std::vector<Seen> seen;
  void Update() override {
    const auto& input = engine::PointerInput::Of(gameObject().world());
    seen.push_back({InputTouch::getTouchPhase(input), InputTouch::isTouch(input),
                    InputTouch::getTouchPos(input), InputTouch::getDeltaPos(input)});
  }
};

class InputTouchTest : public ::testing::Test {
 protected:
  // The installed platform and InputTouch's mode both outlive a test, so they are set back here
  // for whatever runs next.
  void TearDown() override {
    engine::Platform::Install(engine::Platform::Recording(""));
    InputTouch::Setup();
  }
  void UseSystem(const char* os) {
    engine::PlatformServices services = engine::Platform::Recording("");
    services.device.operatingSystem = os;
    engine::Platform::Install(std::move(services));
    InputTouch::Setup();
  }
  // Press at (10, 20), move to (15, 20), rest, lift at (18, 24), then nothing.
  std::vector<Seen> Run() {
    engine::World world;
    auto* probe = world.CreateObject("Probe")->AddComponent<InputProbe>();
    auto& input = engine::PointerInput::Of(world);
    // An empty list still runs a frame, which is how the resting finger and the end of the touch
    // get sampled.
    const std::vector<std::vector<PointerEvent>> frames = {
        {{PointerPhase::Down, {10, 20}}},
        {{PointerPhase::Move, {15, 20}}},
        {},
        {{PointerPhase::Up, {18, 24}}},
        {},
    };
    for (const auto& events : frames) {
      for (const PointerEvent& e : events) input.Queue(e);
      world.RunFrame(engine::Time::kHeadlessDeltaTime);
    }
    // Returns a copy, since the probe goes away with the world.
    return probe->seen;
  }
};

// Phase and movement of each scripted frame, in order.
void ExpectFrames(const std::vector<Seen>& seen, const std::vector<Phase>& phases,
                  const std::vector<Vec3>& deltas) {
  // Stops here on a length mismatch, so the loop cannot index past the shorter list.
  ASSERT_EQ(seen.size(), phases.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].phase, phases[i]);
    EXPECT_EQ(seen[i].delta, deltas[i]);
  }
}

TEST_F(InputTouchTest, DesktopReadsTheMouseButton) {
  UseSystem("Linux");
  EXPECT_FALSE(InputTouch::isTouchMode());
  const std::vector<Seen> seen = Run();
  // A held button has no resting phase: the third frame is Moved with a zero delta, where a phone
  // says Stationary.
  const std::vector<Phase> phases = {Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended,
                                     Phase::None};
  // Each delta is measured from the frame before: 15 - 10 gives 5, and the lift from (15, 20) to
  // (18, 24) gives (3, 4).
  const std::vector<Vec3> deltas = {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {3, 4, 0}, {0, 0, 0}};
  ExpectFrames(seen, phases, deltas);
  EXPECT_TRUE(seen[2].touching);
  EXPECT_FALSE(seen[3].touching) << "Ended is not a touch";
  EXPECT_EQ(seen[3].position, Vec3(18, 24, 0));
  EXPECT_EQ(seen[4].position, Vec3(0)) << "no button, no position";
}

TEST_F(InputTouchTest, PhonesReadTheFirstTouch) {
  UseSystem("Android");
  EXPECT_TRUE(InputTouch::isTouchMode());
  const std::vector<Seen> seen = Run();
  const std::vector<Phase> phases = {Phase::Began, Phase::Moved, Phase::Stationary, Phase::Ended,
                                     Phase::None};
  const std::vector<Vec3> deltas = {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {3, 4, 0}, {0, 0, 0}};
  ExpectFrames(seen, phases, deltas);
  EXPECT_TRUE(seen[2].touching) << "a resting finger still touches";
  EXPECT_EQ(seen[1].position, Vec3(15, 20, 0));
}

}  // namespace
