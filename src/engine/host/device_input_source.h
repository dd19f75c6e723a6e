#pragma once
// The window's input: SDL's events once a frame, turned into the one finger of the game
// (PointerDevices), plus the window's own keys: F11 toggles fullscreen, Escape is the phone's
// back button, closing the window ends the session.
#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/host/gl_window.h"
#include "engine/host/input_source.h"
#include "engine/host/pointer_devices.h"
#include "engine/ui/ui_system.h"

namespace engine {

class DeviceInputSource : public InputSource {
 public:
  struct WindowHooks {
    std::function<void()> toggleFullscreen;
    std::function<bool()> back;           // Escape; true: end the session, else the game hears it
    std::function<void()> resized;        // the drawable size may have changed
    std::function<void(bool)> minimized;  // true: minimised, false: shown again
    std::function<WindowSize()> windowSize;  // in mouse units
    // A text field is being edited: typing, the IME's composition and the editing keys go to it
    // (Return and Escape then end the edit instead of holding the finger or going back).
    std::function<bool()> editingText;
    std::function<void(const std::string&)> typed;
    std::function<void(const std::string&)> composing;
    std::function<void(UiKey)> editKey;
  };

  explicit DeviceInputSource(WindowHooks hooks);
  ~DeviceInputSource() override;
  DeviceInputSource(const DeviceInputSource&) = delete;
  DeviceInputSource& operator=(const DeviceInputSource&) = delete;

  // The game's screen size; a change reaches the sink with the next frame's events.
  void SetScreen(int width, int height);
  // Pumps the window system's events and hands the finger's events of this frame to the sink.
  void Feed(int64_t frame, InputSink& sink) override;
  bool quitRequested() const override { return quit_; }
  // One event, as Feed handles it (tests push synthetic events through here too).
  void Handle(const SDL_Event& event);
  // The window went away (lost focus, or the page was hidden): the finger lifts, and the game
  // hears it with the next frame's events.
  void LoseFocus();
  // The phone's back button (Escape, or the browser's back gesture): ends the session when the
  // back hook says so (on the title), else the game hears it with the next frame's events.
  // True when the session ends.
  bool Back();

 private:
  void HandleKey(const SDL_KeyboardEvent& key);
  // A key pressed while a text field is edited.
  void HandleEditKey(const SDL_KeyboardEvent& key);
  void HandleWindow(const SDL_WindowEvent& window);
  void OpenController(int deviceIndex);

  WindowHooks hooks_;
  PointerDevices devices_;
  std::vector<AppSignal> signals_;  // for the next frame
  bool quit_ = false;
  bool controllersReady_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  Vec2 stick_{0};
  bool screenKnown_ = false;
  bool screenChanged_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine
