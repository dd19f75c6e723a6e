/*
 * Polls SDL once a frame and reduces mouse, touch, keyboard and game controller events to calls on
 * one shared PointerDevices. Handle sorts the events: pointer input goes to the devices, text and
 * window changes go straight to the hooks, and focus loss or back is queued as a signal. Feed then
 * drains what has gathered into the sink, so anything that arrives between two frames waits for
 * the next Feed. A quit request is a flag that stays set once raised.
 */
#include "engine/host/device_input_source.h"

namespace engine {
namespace {

// SDL axis values run from -32768 to 32767, so full right gives exactly 1 and full left a hair
// beyond -1.
constexpr float kAxisFull = 32767.0f;

}  // namespace

DeviceInputSource::DeviceInputSource(WindowHooks hooks)
    : hooks_(std::move(hooks)), controllersReady_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
  // Mouse and touch come as their own events; the copies SDL can make of each as the other are
  // dropped below, so a click is one press.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

DeviceInputSource::~DeviceInputSource() {
  // The controllers must be closed while their subsystem is still up, so this comes before the
  // quit below.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DeviceInputSource::SetScreen(int width, int height) {
  // The first size is the session's own (named in a recording's header), not a change.
  screenChanged_ = screenKnown_;
  // Any later call counts as a change, even with the same size, since the sizes are not compared.
  screenKnown_ = true;
  devices_.SetScreen(width, height);
}

void DeviceInputSource::Feed(int64_t frame, InputSink& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // The screen size goes out ahead of the pointer events and signals of the same frame.
  if (screenChanged_) {
    screenChanged_ = false;
    sink.Screen(frame, devices_.screenWidth(), devices_.screenHeight());
  }
  for (const PointerEvent& e : devices_.TakeEvents()) sink.Pointer(frame, e);
  for (const AppSignal signal : signals_) sink.Signal(frame, signal);
  signals_.clear();
}

void DeviceInputSource::LoseFocus() {
  // The finger cannot stay down while the window is away: it lifts where it was.
  devices_.Release();
  // Further motion or lift events of that finger are now ignored until a new touch begins.
  fingerDown_ = false;
  signals_.push_back(AppSignal::FocusLost);
}

bool DeviceInputSource::Back() {
  if (hooks_.back && hooks_.back()) {
    quit_ = true;
  } else {
    // Without a back hook the game also gets the signal, and the session goes on.
    signals_.push_back(AppSignal::Back);
  }
  return quit_;
}

void DeviceInputSource::Handle(const SDL_Event& e) {
  const WindowSize window = hooks_.windowSize ? hooks_.windowSize() : WindowSize{1, 1};
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      break;
    case SDL_TEXTINPUT:
      if (hooks_.typed) hooks_.typed(e.text.text);
      break;
    case SDL_TEXTEDITING:
      if (hooks_.composing) hooks_.composing(e.edit.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL made from a touch are skipped, as the finger events already report
      // that touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        devices_.TouchDown(e.button.x, e.button.y, window.width, window.height);
      } else {
        devices_.TouchUp(e.button.x, e.button.y, window.width, window.height);
      }
      break;
    case SDL_MOUSEMOTION:
      // Motion counts as a drag, so it is passed on only while the left button is held.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      devices_.TouchMove(e.motion.x, e.motion.y, window.width, window.height);
      break;
    case SDL_FINGERDOWN:
      // Only the first finger steers; a second one resting on the screen is ignored.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_) break;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      // SDL gives finger positions as fractions of the window, hence the size of 1 by 1: x = 0.5
      // of 1 is the same place as a mouse at 400 of 800.
      devices_.TouchDown(e.tfinger.x, e.tfinger.y, 1, 1);
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // A second finger still resting after the first has lifted stays ignored, because its id
      // does not match; it has to touch down anew.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || e.tfinger.fingerId != finger_) {
        break;
      }
      if (e.type == SDL_FINGERUP) {
        fingerDown_ = false;
        devices_.TouchUp(e.tfinger.x, e.tfinger.y, 1, 1);
      } else {
        devices_.TouchMove(e.tfinger.x, e.tfinger.y, 1, 1);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal `which` is the instance id, the key of the map, while on adding it is a device
      // index.
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // Lets go of the pad's press, but leaves the pointer alone when another device owns it.
        if (devices_.owner() == PointerDevices::Owner::Pad) devices_.PadButton(false);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        devices_.PadButton(e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // An event carries one axis, so stick_ keeps the other axis's last value and both are sent
      // together.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = e.caxis.value / kAxisFull;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = e.caxis.value / kAxisFull;
      devices_.PadStick(stick_.x, stick_.y);
      break;
    default:
      break;
  }
}

void DeviceInputSource::HandleEditKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  if (!hooks_.editKey) return;
  // Backspace repeats while held; Return and Escape act once.
  if (sym == SDLK_BACKSPACE) {
    // Tested before the repeat check below, so that holding the key goes on deleting.
    hooks_.editKey(UiKey::Backspace);
  } else if (key.repeat) {
    return;
  } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
    hooks_.editKey(UiKey::Return);
  } else if (sym == SDLK_ESCAPE) {
    hooks_.editKey(UiKey::Escape);
  }
}

void DeviceInputSource::HandleKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  // While a text field is edited the keys type (the letters arrive as text input): none of them
  // presses the finger or goes back. Keys let go still lift what they held.
  if (down && key.keysym.sym != SDLK_F11 && hooks_.editingText && hooks_.editingText()) {
    // Keys the editor has no use for, such as the arrows, stop here as well and do not move the
    // pointer.
    HandleEditKey(key);
    return;
  }
  // Without this a held Escape would go back again and again, and a held F11 would keep toggling.
  if (key.repeat) return;
  switch (key.keysym.sym) {
    case SDLK_F11:
      if (down && hooks_.toggleFullscreen) hooks_.toggleFullscreen();
      break;
    case SDLK_ESCAPE:
      // The result can be dropped: Back sets quit_ itself, which quitRequested reports.
      if (down) Back();
      break;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      devices_.HoldKey(down);
      break;
    case SDLK_LEFT:
      devices_.ArrowKey(PointerDevices::Arrow::Left, down);
      break;
    case SDLK_RIGHT:
      devices_.ArrowKey(PointerDevices::Arrow::Right, down);
      break;
    case SDLK_UP:
      devices_.ArrowKey(PointerDevices::Arrow::Up, down);
      break;
    case SDLK_DOWN:
      devices_.ArrowKey(PointerDevices::Arrow::Down, down);
      break;
    default:
      break;
  }
}

void DeviceInputSource::HandleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (hooks_.resized) hooks_.resized();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Minimising also counts as losing focus, so the case runs on into the next one.
      if (hooks_.minimized) hooks_.minimized(true);
      [[fallthrough]];
    case SDL_WINDOWEVENT_FOCUS_LOST:
      LoseFocus();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (hooks_.minimized) hooks_.minimized(false);
      break;
    default:
      break;
  }
}

void DeviceInputSource::OpenController(int deviceIndex) {
  if (!controllersReady_ || !SDL_IsGameController(deviceIndex)) return;
  // Device indices shift as controllers come and go; the instance id stays the same while the
  // device is connected.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL counts how often a device is opened, and the map closes an id once, so a repeated add
  // event must not open it again.
  if (controllers_.count(id)) return;
  // A failed open returns null and is not stored, so the map holds only controllers that can be
  // closed.
  if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
    controllers_[id] = controller;
  }
}

}  // namespace engine
