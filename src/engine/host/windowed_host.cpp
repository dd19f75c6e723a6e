#include "engine/host/windowed_host.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/host/device_input_source.h"
#if defined(__EMSCRIPTEN__)
#include "engine/host/browser_loop.h"
#endif
#include "engine/core/world.h"
#include "engine/host/frame_clock.h"
#include "engine/host/frame_loop.h"
#include "engine/host/process_stats.h"
#include "engine/host/stop_signal.h"
#include "engine/host/trace_path_guard.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr double kFramesPerSecond = 30;

}  // namespace

WindowedHost::WindowedHost(HostOptions options) : options_(std::move(options)) {
  startup_.End("process");
  const bool reproducible = options_.offscreen;
  const int quality = options_.qualityStep;
  rendererFactory_ = [reproducible, quality] { return MakeFrameRenderer(reproducible, quality); };
  for (const Screenshot& shot : options_.screenshots) screenshots_.emplace(shot.frame, shot.path);
}

WindowedHost::~WindowedHost() {
  session_.reset();
  // A sound card still opening is closed once it has (the mixer is the process's).
  if (audio_.valid()) audio_.get();
  // The world (and the renderer inside it) goes before the GL context it draws with.
  setup_.DestroyWorld();
}

void WindowedHost::StartOpeningAudio() {
  // SDL's shared start-up (its clock, the session bus) on this thread first: the audio thread
  // then touches only the sound subsystem while this one brings up video.
  SDL_Init(0);
  // The web build has no threads: there the device opens when it is installed.
#if defined(__EMSCRIPTEN__)
  constexpr std::launch kOpening = std::launch::deferred;
#else
  constexpr std::launch kOpening = std::launch::async;
#endif
  audio_ = std::async(kOpening, [] {
    OpenedAudio opened;
    opened.device = SdlAudioDevice::OpenQuietly(&opened.silentBecause);
    // SDL keeps an error text per thread; threads it did not make free theirs themselves.
    SDL_TLSCleanup();
    return opened;
  });
}

void WindowedHost::InstallAudio() {
  if (!audio_.valid()) return;
  OpenedAudio opened = audio_.get();
  if (!opened.silentBecause.empty()) {
    Log::Info("No sound card, the game runs silent: " + opened.silentBecause);
  }
  AudioSystem::InstallDevice(world(), std::move(opened.device));
}

GlWindow::Failure WindowedHost::OpenWindow(std::string* error) {
  GlWindow::Options windowOptions;
  windowOptions.offscreen = options_.offscreen;
  // Offscreen renders the headless game's screen; a window takes --screen when it is given.
  if (options_.offscreen || options_.screenGiven) {
    windowOptions.size = {options_.screenWidth, options_.screenHeight};
  }
  GlWindow::Failure failure = GlWindow::Failure::None;
  // The sound card opens beside the window only when a window can open: without a display the
  // headless game runs instead, and the sound system must not speak first.
  if (!options_.offscreen && !audio_.valid() && GlWindow::DisplayNamed()) StartOpeningAudio();
  window_ = GlWindow::Open(windowOptions, &failure, error);
  startup_.End("window and GL context");
  return failure;
}

void WindowedHost::LoseFocus() {
  if (devices_) devices_->LoseFocus();
}

bool WindowedHost::Back() {
  return devices_ && devices_->Back();
}

// What the window's devices reach besides the finger: the window itself, the game's back hook
// and the UI's text editing.
DeviceInputSource::WindowHooks WindowedHost::MakeDeviceHooks() {
  DeviceInputSource::WindowHooks windowHooks;
  windowHooks.toggleFullscreen = [this] { window_->ToggleFullscreen(); };
  windowHooks.back = [this] { return hooks_.back && hooks_.back(); };
  windowHooks.resized = [this] { FollowWindowSize(); };
  windowHooks.minimized = [this](bool minimized) {
    // Nothing is drawn while minimised; the game runs on. Back again, the size is read anew.
    if (minimized && renderer_) renderer_->SetViewport(0, 0);
    if (!minimized) {
      screen_ = {};
      FollowWindowSize();
    }
  };
  windowHooks.windowSize = [this] { return window_->windowSize(); };
  windowHooks.editingText = [this] {
    const UiSystem* ui = world().GetSubsystem<UiSystem>();
    return ui && ui->textInputActive();
  };
  windowHooks.typed = [this](const std::string& utf8) {
    if (UiSystem* ui = world().GetSubsystem<UiSystem>()) ui->QueueTextInput(utf8);
  };
  windowHooks.composing = [this](const std::string& utf8) {
    if (UiSystem* ui = world().GetSubsystem<UiSystem>()) ui->QueueComposition(utf8);
  };
  windowHooks.editKey = [this](UiKey key) {
    if (UiSystem* ui = world().GetSubsystem<UiSystem>()) ui->QueueKey(key);
  };
  return windowHooks;
}

bool WindowedHost::Prepare(const std::string& assetsDir, std::string* error) {
  screen_ = window_->drawableSize();
  if (!options_.traceFile.empty()) {
    // A window keeps its save in the platform's data folder unless told otherwise.
    const std::string dataDir = options_.dataDir.empty() && !options_.offscreen
                                    ? Platform::DefaultDataDir()
                                    : options_.dataDir;
    *error = RefuseTracePath(options_.traceFile, options_.inputFile, dataDir);
    if (!error->empty()) return false;
  }
  PlatformServices services;
  if (options_.offscreen) {
    if (options_.inputFile.empty()) {
      input_ = std::make_unique<ScriptInputSource>();
    } else if (!(input_ = ScriptInputSource::Load(options_.inputFile, error))) {
      return false;
    }
    services = Platform::Recording(options_.dataDir, screen_.width, screen_.height);
  } else {
    auto devices = std::make_unique<DeviceInputSource>(MakeDeviceHooks());
    devices->SetScreen(screen_.width, screen_.height);
    devices_ = devices.get();
    input_ = std::move(devices);
#if defined(__EMSCRIPTEN__)
    services = Platform::Web(screen_.width, screen_.height);
#else
    services = Platform::Desktop(options_.dataDir, screen_.width, screen_.height);
#endif
  }
  if (!options_.recordFile.empty()) {
    recording_.open(options_.recordFile, std::ios::binary | std::ios::trunc);
    if (!recording_) {
      *error = "cannot write recording " + options_.recordFile;
      return false;
    }
  }
  if (!setup_.Prepare(assetsDir, std::move(services), options_.traceFile, error)) return false;
  startup_.End("set-up");
  Log::Info("window: " + std::to_string(screen_.width) + "x" + std::to_string(screen_.height) +
            ", " + window_->description());
  renderer_ = rendererFactory_ ? rendererFactory_() : nullptr;
  if (renderer_ && !renderer_->Attach(world(), screen_.width, screen_.height)) {
    Log::Error("the renderer cannot use this GL context; the game runs without drawing");
    renderer_.reset();
  }
  if (renderer_ && options_.startPixels > 0) {
    const int step =
        renderer_->StartWithinPixels(options_.startPixels, screen_.width, screen_.height);
    Log::Info("RenderSystem: quality step " + std::to_string(step) +
              " to start (the 3D view within " + std::to_string(options_.startPixels / 1000) +
              " thousand pixels)");
  }
  startup_.End("renderer");
  WriteRecordingHeader();
  return true;
}

void WindowedHost::SetFingerSource(std::unique_ptr<InputSource> finger) {
  if (options_.offscreen) {
    input_ = std::move(finger);
  } else {
    input_ = std::make_unique<FingerOverrideInputSource>(std::move(input_), std::move(finger));
  }
}

void WindowedHost::WriteRecordingHeader() {
  if (!recording_.is_open()) return;
  const std::string screen = std::to_string(screen_.width) + "x" + std::to_string(screen_.height);
  recording_ << "# SlideRun session, seed " << options_.seed << ", screen " << screen << "\n"
             << "# replay: sliderun --headless --seed " << options_.seed << " --screen " << screen
             << " --input THIS_FILE\n";
  recording_.flush();
}

void WindowedHost::FollowWindowSize() {
  if (window_->KeepWithinLimit()) {
    Log::Info("window: more pixels than the game renders; set back within " +
              std::to_string(window_->drawableLimit().width) + "x" +
              std::to_string(window_->drawableLimit().height));
  }
  const WindowSize size = window_->drawableSize();
  if (size == screen_) return;
  screen_ = size;
  if (devices_) devices_->SetScreen(size.width, size.height);
  Platform::Get().device.screenWidth = size.width;
  Platform::Get().device.screenHeight = size.height;
  if (renderer_) renderer_->SetViewport(size.width, size.height);
}

// The platform's text input (on-screen keyboard, IME) is on while a text field is edited, placed
// at the field.
void WindowedHost::FollowTextInput() {
  const UiSystem* ui = world().GetSubsystem<UiSystem>();
  const bool editing = ui && ui->textInputActive();
  const bool changed = editing != textInputOn_;
  if (changed) {
    textInputOn_ = editing;
    if (editing) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
#if defined(__EMSCRIPTEN__)
  // The page's input element brings up the phone's keyboard.
  if (changed && !editing) BrowserTextField(false, 0, 0, 0, 0);
#endif
  if (!editing) return;
  const Rect field = ui->textInputRect();
  const WindowSize window = window_->windowSize();
  const float toWindow = static_cast<float>(window.height) / static_cast<float>(screen_.height);
  SDL_Rect rect{static_cast<int>(field.x * toWindow),
                static_cast<int>((screen_.height - field.y - field.height) * toWindow),
                static_cast<int>(field.width * toWindow),
                static_cast<int>(field.height * toWindow)};
  SDL_SetTextInputRect(&rect);
#if defined(__EMSCRIPTEN__)
  BrowserTextField(true, rect.x, rect.y, rect.w, rect.h);
#endif
}

void WindowedHost::CountFrameWork(double seconds) {
  if (renderer_) renderer_->FrameWorked(seconds);
  frameWork_.Add(hooks_.phase ? hooks_.phase() : "all", seconds);
}

void WindowedHost::FrameTook(double seconds) {
  if (session_ && !paced_) CountFrameWork(seconds);
}

// A frame the clock leaves undrawn is drawn all the same when a screenshot wants it.
void WindowedHost::BeforeFrame(int64_t frame, bool drawn) {
  drawing_ = drawn || screenshots_.count(frame) > 0;
  if (renderer_) renderer_->SetFrameDrawn(drawing_);
}

bool WindowedHost::AfterFrame(int64_t frame) {
  if (frame == 1) {
    const double now = SecondsSinceProcessStart();
    const double draw = renderer_ ? std::max(renderer_->lastDrawSeconds(), 0.0) : 0.0;
    startup_.End("first update", now - draw);
    startup_.End("first draw", now);
  }
  if (devices_) FollowTextInput();
  const bool screenshot = WriteScreenshots(frame);
  if (drawing_) window_->Swap();
  // The frame's own work, its catching-up steps and the swap included (a driver waits there for
  // the GPU), before the clock's wait: what the render scale trades against. A screenshot's file
  // writing is no frame's cost.
  if (paced_ && drawing_ && !screenshot) {
    CountFrameWork(
        std::chrono::duration<double>(PacedClock::Clock::now() - paced_->frameBegan()).count());
  }
  if (frame == 1) {
    const double now = SecondsSinceProcessStart();
    startup_.End("present", now);
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = now;
  }
  if (!wholeShown_ && drawing_ && renderer_ && renderer_->lastFrameWhole()) {
    wholeShown_ = true;
    wholeFrameSeconds_ = SecondsSinceProcessStart();
    if (frame > 1) startup_.End("whole screen", wholeFrameSeconds_);
  }
  if (recording_.is_open()) recording_.flush();
  if (window_->displayLost()) {
    // The run ends after this frame, as when the window is closed, with the error's exit code.
    Log::Error("the display went away (the X server closed the connection); the game ends");
    displayLost_ = true;
    return true;
  }
  return observer_ && observer_(frame);
}

// What one session's frame loop holds between frames.
struct WindowedHost::Session {
  Session(WindowedHost& host, bool pacedOutside)
      : paced(kFramesPerSecond),
        toWorld(host.world()),
        recorder(toWorld, host.recording_),
        loop{host.world(),
             host.options_.offscreen ? static_cast<FrameClock&>(flatOut)
             : pacedOutside          ? static_cast<FrameClock&>(told)
                                     : paced,
             *host.input_,
             host.recording_.is_open() ? static_cast<InputSink&>(recorder) : toWorld,
             std::nullopt,
             [&host](int64_t f) { return host.AfterFrame(f); },
             [&host](int64_t f, bool drawn) { host.BeforeFrame(f, drawn); }},
        stepper(loop) {
    if (host.options_.offscreen || host.options_.framesGiven) {
      loop.frameLimit = ReproducibleFrameLimit(host.options_);
    }
  }
  HeadlessClock flatOut;
  ToldClock told;
  PacedClock paced;
  WorldInputSink toWorld;
  RecordingInputSink recorder;
  FrameLoop loop;
  FrameStepper stepper;
};

bool WindowedHost::WriteScreenshots(int64_t frame) {
  auto [first, last] = screenshots_.equal_range(frame);
  const bool any = first != last;
  for (auto it = first; it != last; ++it) {
    // The renderer logs its own failures.
    if (!renderer_) Log::Error("cannot write screenshot " + it->second + ": nothing is drawn");
    if (renderer_) renderer_->WriteScreenshot(it->second);
  }
  screenshots_.erase(first, last);
  return any;
}

void WindowedHost::ShowBackground() {
  if (!renderer_ || !renderer_->DrawBackground()) return;
  startup_.End("background");
  WriteScreenshots(0);
  // A page shows its canvas when main() hands the browser back its thread, right after this;
  // a swap there, outside the page's animation frames, stalls the page.
#if !defined(__EMSCRIPTEN__)
  window_->Swap();
#endif
  firstFrameSeconds_ = SecondsSinceProcessStart();
  startup_.End("present", firstFrameSeconds_);
  startup_.BeginLine("then");
}

void WindowedHost::Begin(const std::function<void(World&)>& boot, bool pacedOutside) {
  boot(world());
  startup_.End("boot");
  // The window shows the scene's background at once; the sound card, which may still be
  // opening, and the game's first frame come after it.
  ShowBackground();
  InstallAudio();
  startup_.End("audio device");
  session_ = std::make_unique<Session>(*this, pacedOutside);
  paced_ = options_.offscreen || pacedOutside ? nullptr : &session_->paced;
}

bool WindowedHost::Step(bool drawn) {
  if (!session_) return false;
  session_->told.Tell(drawn);
  return session_->stepper.Step();
}

RunSummary WindowedHost::Finish() {
  const int64_t frames = session_ ? session_->stepper.ran() : 0;
  paced_ = nullptr;
  session_.reset();
  for (const auto& [frame, path] : screenshots_) {
    Log::Error("no screenshot " + path + ": the run ended before frame " + std::to_string(frame));
  }
  if (recording_.is_open()) recording_ << "# " << frames << " frames\n";
  recording_.close();
  if (!options_.offscreen) world().Quit();
  RunSummary summary = setup_.Summary(frames);
  summary.firstFrameSeconds = firstFrameSeconds_;
  summary.wholeFrameSeconds = wholeFrameSeconds_;
  if (firstFrameSeconds_ >= 0) summary.startup = startup_.ToText();
  summary.frameWork = frameWork_.ToText();
  summary.peakResidentKilobytes = PeakResidentKilobytes();
  summary.stopSignal = PendingStopSignal();
  summary.displayLost = displayLost_;
  return summary;
}

RunSummary WindowedHost::Run(const std::function<void(World&)>& boot) {
  Begin(boot, false);
  while (Step()) {
  }
  return Finish();
}

}  // namespace engine
