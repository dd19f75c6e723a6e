#include "engine/host/pointer_devices.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/host/device_input_source.h"
#include "engine/host/gl_window.h"

namespace {

using engine::PointerDevices;
using engine::PointerEvent;
using engine::PointerPhase;
using Owner = PointerDevices::Owner;

std::string Describe(const std::vector<PointerEvent>& events) {
  std::string text;
  for (const PointerEvent& e : events) {
    text += std::string(engine::ToString(e.phase)) + " " +
            std::to_string(static_cast<int>(e.position.x)) + "," +
            std::to_string(static_cast<int>(e.position.y)) + "; ";
  }
  return text;
}

// The window system's top-left origin becomes the game's bottom-left, scaled from window units
// to the drawable's pixels (a high-density display has twice the pixels of the window's units).
TEST(PointerDevices, MouseAndTouchLandAtTheGamesPixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    int windowW, windowH;
    float x, y;
    float gameX, gameY;
  };
  const Case cases[] = {
      {"same size", 720, 1280, 100, 200, 100, 1080},
      {"high density", 360, 640, 100, 200, 200, 880},
      {"top-left corner", 720, 1280, 0, 0, 0, 1280},
      {"dragged past the right border", 720, 1280, 900, -50, 720, 1280},
      {"window of no size", 0, 0, 5, 5, 720, 0},
  };
  for (const Case& c : cases) {
    PointerDevices devices;
    devices.SetScreen(720, 1280);
    devices.TouchDown(c.x, c.y, c.windowW, c.windowH);
    const auto events = devices.TakeEvents();
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].phase, PointerPhase::Down) << c.name;
    EXPECT_FLOAT_EQ(events[0].position.x, c.gameX) << c.name;
    EXPECT_FLOAT_EQ(events[0].position.y, c.gameY) << c.name;
  }
}

TEST(PointerDevices, TheDeviceThatPressedOwnsTheFingerUntilItLifts) {
  PointerDevices devices;
  devices.SetScreen(720, 1280);
  const float reach = devices.thumbReach();
  ASSERT_GT(reach, 50.0f) << "a key or a full stick must reach past the touch stick's limit";

  // The pad holds the finger: mouse clicks and drags on the desk change nothing.
  devices.PadStick(1.0f, 0.0f);
  devices.PadButton(true);
  devices.TouchDown(10, 10, 720, 1280);
  devices.TouchMove(20, 20, 720, 1280);
  devices.HoldKey(true);
  devices.PadStick(0.05f, 0.1f);  // inside the dead zone: back to the centre
  devices.TouchUp(20, 20, 720, 1280);
  devices.PadButton(false);
  EXPECT_EQ(Describe(devices.TakeEvents()), Describe({{PointerPhase::Down, {360 + reach, 640}},
                                                      {PointerPhase::Move, {360, 640}},
                                                      {PointerPhase::Up, {360, 640}}}));
  EXPECT_EQ(devices.owner(), Owner::None);

  // The keyboard: held at the centre, an arrow pushes it, a second hold key changes nothing
  // until both are up.
  devices.HoldKey(false);  // the stray Space from above lifts nothing it did not press
  devices.HoldKey(true);
  devices.ArrowKey(PointerDevices::Arrow::Up, true);
  devices.HoldKey(true);
  devices.HoldKey(false);
  EXPECT_EQ(devices.owner(), Owner::Keyboard);
  devices.HoldKey(false);
  EXPECT_EQ(Describe(devices.TakeEvents()), Describe({{PointerPhase::Down, {360, 640}},
                                                      {PointerPhase::Move, {360, 640 + reach}},
                                                      {PointerPhase::Up, {360, 640 + reach}}}));
}

TEST(PointerDevices, LosingTheWindowLiftsAFingerThatIsDown) {
  PointerDevices devices;
  devices.SetScreen(0, 0);  // a window shrunk to nothing still has one pixel
  EXPECT_EQ(devices.screenWidth(), 1);
  devices.TouchDown(0.5f, 0.5f, 1, 1);
  devices.Release();
  devices.Release();
  const auto events = devices.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, PointerPhase::Up);
  EXPECT_EQ(devices.owner(), Owner::None);
}

// SDL can copy a mouse click as a touch and a touch as a mouse click; the game must see one
// press either way.
TEST(DeviceInputSource, AClickOrATouchIsOnePressAndOnlyTheFirstFingerSteers) {
  struct Recorder : engine::InputSink {
    void Pointer(int64_t, const PointerEvent& e) override { events.push_back(e); }
    void Tap(int64_t, const std::string&) override {}
    std::vector<PointerEvent> events;
  };
  engine::DeviceInputSource::WindowHooks hooks;
  hooks.windowSize = [] { return engine::WindowSize{720, 1280}; };
  engine::DeviceInputSource source(hooks);
  source.SetScreen(720, 1280);

  auto mouse = [](Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  };
  auto finger = [](Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  // A mouse click and SDL's touch copy of it.
  source.Handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 360, 640));
  source.Handle(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
  source.Handle(mouse(SDL_MOUSEBUTTONUP, 0, 360, 640));
  source.Handle(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
  // A touch, SDL's mouse copy of it, and a second finger that must not steer.
  source.Handle(finger(SDL_FINGERDOWN, 7, 1, 0.25f, 0.75f));
  source.Handle(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 180, 960));
  source.Handle(finger(SDL_FINGERDOWN, 7, 2, 0.9f, 0.1f));
  source.Handle(finger(SDL_FINGERMOTION, 7, 2, 0.8f, 0.1f));
  source.Handle(finger(SDL_FINGERUP, 7, 2, 0.8f, 0.1f));
  source.Handle(finger(SDL_FINGERUP, 7, 1, 0.25f, 0.75f));

  Recorder recorder;
  source.Feed(1, recorder);
  EXPECT_EQ(Describe(recorder.events), Describe({{PointerPhase::Down, {360, 640}},
                                                 {PointerPhase::Up, {360, 640}},
                                                 {PointerPhase::Down, {180, 320}},
                                                 {PointerPhase::Up, {180, 320}}}));
}

TEST(DeviceInputSource, EscapeIsTheBackButtonAndClosingTheWindowQuits) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool backEnds;
    bool quits;
    int backs;
    int toggles;
    std::vector<engine::AppSignal> heard;  // what the game hears with the next frame
  };
  struct Heard : engine::InputSink {
    void Pointer(int64_t, const PointerEvent&) override {}
    void Tap(int64_t, const std::string&) override {}
    void Signal(int64_t, engine::AppSignal signal) override { signals.push_back(signal); }
    std::vector<engine::AppSignal> signals;
  };
  auto key = [](SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
  };
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event focusLost = close;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event minimized = close;
  minimized.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_Event repeat = key(SDLK_ESCAPE);
  repeat.key.repeat = 1;
  using engine::AppSignal;
  const Case cases[] = {
      {"escape on the title", key(SDLK_ESCAPE), true, true, 1, 0, {}},
      {"escape elsewhere", key(SDLK_ESCAPE), false, false, 1, 0, {AppSignal::Back}},
      {"held escape repeating", repeat, true, false, 0, 0, {}},
      {"F11", key(SDLK_F11), true, false, 0, 1, {}},
      {"window closed", close, false, true, 0, 0, {}},
      {"focus lost", focusLost, false, false, 0, 0, {AppSignal::FocusLost}},
      {"minimised", minimized, false, false, 0, 0, {AppSignal::FocusLost}},
  };
  for (const Case& c : cases) {
    int backs = 0, toggles = 0;
    engine::DeviceInputSource::WindowHooks hooks;
    hooks.back = [&] {
      ++backs;
      return c.backEnds;
    };
    hooks.toggleFullscreen = [&] { ++toggles; };
    engine::DeviceInputSource source(hooks);
    source.Handle(c.event);
    EXPECT_EQ(source.quitRequested(), c.quits) << c.name;
    EXPECT_EQ(backs, c.backs) << c.name;
    EXPECT_EQ(toggles, c.toggles) << c.name;
    Heard heard;
    source.Feed(1, heard);
    source.Feed(2, heard);
    EXPECT_EQ(heard.signals, c.heard) << c.name << ": once, with the next frame";
  }
}

TEST(FitPortraitWindow, TakesTheLargestNineBySixteenThatFits) {
  struct Case {
    engine::WindowSize usable, expected;
  };
  const Case cases[] = {
      {{1920, 1400}, {720, 1280}},  // room enough: the game's own size
      {{1920, 1050}, {543, 966}},   // a laptop: fits the height with room for the title bar
      {{400, 1600}, {400, 711}},    // a narrow screen: fits the width
      {{1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FitPortraitWindow(c.usable), c.expected)
        << c.usable.width << "x" << c.usable.height;
  }
}

}  // namespace

namespace {

// A game controller through SDL itself (a virtual pad): button A holds the finger at the centre,
// the left stick moves it, and the mouse meanwhile changes nothing.
TEST(DeviceInputSource, AGameControllerDrivesTheFingerThroughSdl) {
  struct Recorder : engine::InputSink {
    void Pointer(int64_t, const PointerEvent& e) override { events.push_back(e); }
    void Tap(int64_t, const std::string&) override {}
    std::vector<PointerEvent> events;
  };
  engine::DeviceInputSource source({});
  source.SetScreen(720, 1280);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  Recorder recorder;
  source.Feed(1, recorder);  // the pad arrives

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  source.Feed(2, recorder);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEMOTION;
  mouse.motion.state = SDL_BUTTON_LMASK;
  mouse.motion.x = 5;
  mouse.motion.y = 5;
  SDL_PushEvent(&mouse);
  source.Feed(3, recorder);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  source.Feed(4, recorder);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);

  ASSERT_EQ(recorder.events.size(), 3u) << Describe(recorder.events);
  EXPECT_EQ(recorder.events[0].phase, PointerPhase::Down);
  EXPECT_EQ(recorder.events[0].position, engine::Vec2(360, 640));
  EXPECT_EQ(recorder.events[1].phase, PointerPhase::Move);
  EXPECT_LT(recorder.events[1].position.x, 360 - 50);
  EXPECT_EQ(recorder.events[2].phase, PointerPhase::Up);
}

}  // namespace

namespace {

// While a text field is edited the keyboard types: Space is a space, not the finger; Return and
// Escape end the edit instead of pressing or going back.
TEST(DeviceInputSource, WhileEditingTextTheKeysGoToTheField) {
  std::vector<engine::UiKey> keys;
  std::vector<std::string> typed;
  int backs = 0, toggles = 0;
  engine::DeviceInputSource::WindowHooks hooks;
  hooks.editingText = [] { return true; };
  hooks.editKey = [&](engine::UiKey key) { keys.push_back(key); };
  hooks.typed = [&](const std::string& text) { typed.push_back(text); };
  hooks.back = [&] { return ++backs > 0; };
  hooks.toggleFullscreen = [&] { ++toggles; };
  engine::DeviceInputSource source(hooks);

  auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", " ");
  for (const SDL_Event& e : {key(SDL_KEYDOWN, SDLK_SPACE), text, key(SDL_KEYUP, SDLK_SPACE),
                             key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_BACKSPACE, 1),
                             key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYDOWN, SDLK_RETURN, 1),
                             key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_F11)}) {
    source.Handle(e);
  }
  struct Recorder : engine::InputSink {
    void Pointer(int64_t, const PointerEvent& e) override { events.push_back(e); }
    void Tap(int64_t, const std::string&) override {}
    std::vector<PointerEvent> events;
  } recorder;
  source.Feed(1, recorder);
  EXPECT_TRUE(recorder.events.empty()) << Describe(recorder.events);
  EXPECT_EQ(typed, std::vector<std::string>{" "});
  EXPECT_EQ(keys, (std::vector<engine::UiKey>{engine::UiKey::Backspace, engine::UiKey::Backspace,
                                              engine::UiKey::Return, engine::UiKey::Escape}));
  EXPECT_EQ(backs, 0);
  EXPECT_FALSE(source.quitRequested());
  EXPECT_EQ(toggles, 1);
}

}  // namespace
