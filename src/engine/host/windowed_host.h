#pragma once
// Runs the game in a window: the desktop's services (sound card, save in the data folder, URL
// opening, rumble), the devices as the one finger, 30 steps of 1/30 s a second of real time;
// when drawing runs slower, a drawn frame runs the steps real time asks for (PacedClock). With
// --offscreen the same host renders into SDL's offscreen window with the headless clock, input
// script and services, so its screenshots are reproducible.
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/host/device_input_source.h"
#include "engine/host/frame_renderer.h"
#include "engine/host/gl_window.h"
#include "engine/host/host_options.h"
#include "engine/host/host_setup.h"
#include "engine/host/input_source.h"
#include "engine/host/process_stats.h"

namespace engine {

class PacedClock;

class WindowedHost {
 public:
  struct GameHooks {
    // Escape, the phone's back button: true ends the session (on the title).
    std::function<bool()> back;
    // The game's phase now ("Playing"), which the summary's frame-work figures are split by.
    std::function<std::string()> phase;
  };
  using RendererFactory = std::function<std::unique_ptr<FrameRenderer>()>;

  explicit WindowedHost(HostOptions options);
  ~WindowedHost();

  // Opens the window and its GL context (the offscreen one with --offscreen).
  GlWindow::Failure OpenWindow(std::string* error);
  // Input, services, resource tree, trace file, the recording and the renderer; false with
  // `error` set.
  bool Prepare(const std::string& assetsDir, std::string* error);
  void SetGameHooks(GameHooks hooks) { hooks_ = std::move(hooks); }
  // Another source plays the finger (the game's bot); after Prepare, before Run. Offscreen it
  // replaces the input script; in a window the devices keep running the window only.
  void SetFingerSource(std::unique_ptr<InputSource> finger);
  // Tests give a fake renderer; by default the game's renderer.
  void SetRendererFactory(RendererFactory factory) { rendererFactory_ = std::move(factory); }
  // Called after every presented frame; returning true ends the session (tests, tools).
  void SetFrameObserver(std::function<bool(int64_t frame)> observer) {
    observer_ = std::move(observer);
  }
  // Calls `boot` with the world, then runs until the window closes (or --frames are done).
  RunSummary Run(const std::function<void(World&)>& boot);
  // The same, a frame at a time, for a caller that paces the frames itself (the browser's
  // animation frames): Begin, then Step until it returns false, then Finish.
  // Outside pacing, the caller says which frames are drawn: a browser runs the steps real time
  // asks for and draws only the last of them.
  void Begin(const std::function<void(World&)>& boot, bool pacedOutside);
  bool Step(bool drawn = true);
  // Outside pacing, the caller's measure of the last drawn frame's cost (seconds): the
  // browser's interval from that frame to the next animation frame, which waits for the GPU.
  void FrameTook(double seconds);
  RunSummary Finish();

  // The game's window or page went away: the finger lifts and the game hears AppSignal::FocusLost
  // with the next frame's events (a race opens its pause panel), recorded like any input. The
  // one path for it: the desktop window's focus loss takes it through the devices
  // (DeviceInputSource::LoseFocus), and the web page's visibilitychange (page hidden) is to call
  // this too.
  void LoseFocus();
  // The phone's back button from outside the devices (the browser's back gesture): what Escape
  // does. True when it ends the session (on the title).
  bool Back();

  HostSetup& setup() { return setup_; }
  World& world() { return setup_.world(); }
  const GlWindow* window() const { return window_.get(); }
  // The game's screen size in pixels now.
  WindowSize screen() const { return screen_; }

 private:
  DeviceInputSource::WindowHooks MakeDeviceHooks();
  void FollowWindowSize();
  void BeforeFrame(int64_t frame, bool drawn);
  bool AfterFrame(int64_t frame);
  void CountFrameWork(double seconds);
  void FollowTextInput();
  void WriteRecordingHeader();
  void StartOpeningAudio();
  void InstallAudio();
  // A window's first picture, before the game's first frame: the scene's background, for which
  // nothing needs compiling.
  void ShowBackground();
  // The screenshots asked of `frame`, of what was just drawn; whether there were any.
  bool WriteScreenshots(int64_t frame);

  struct Session;

  HostOptions options_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<GlWindow> window_;
  // The sound card, opened on a thread of its own while the window, the renderer and the
  // background come up.
  struct OpenedAudio {
    std::unique_ptr<AudioDevice> device;
    std::string silentBecause;
  };
  std::future<OpenedAudio> audio_;
  HostSetup setup_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::unique_ptr<InputSource> input_;
  DeviceInputSource* devices_ = nullptr;  // the input source when it is the window's devices
  std::ofstream recording_;
  GameHooks hooks_;
  RendererFactory rendererFactory_;
  std::function<bool(int64_t)> observer_;
  WindowSize screen_;
  double firstFrameSeconds_ = -1;
  double wholeFrameSeconds_ = -1;
  bool wholeShown_ = false;  // (a page has no process clock: the seconds stay -1)
  StartupSteps startup_;
  FrameWorkStats frameWork_;
  bool textInputOn_ = true;   // SDL starts with text input on
  bool displayLost_ = false;  // the X server went away: the run ended after that frame
  std::multimap<int64_t, std::string> screenshots_;
  const PacedClock* paced_ = nullptr;  // the window's clock while Run runs; none offscreen
  bool drawing_ = true;                // whether the frame under way is drawn
};

}  // namespace engine
