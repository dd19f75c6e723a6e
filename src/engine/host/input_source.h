#pragma once
// Where a run's input comes from: an input script, the window's devices, or a bot that plays
// like a finger would (the game's, installed by the executable). Once per frame, before the frame
// runs, the host asks the source for that frame's events; the source hands them to a sink, which
// queues them for the world (and may record them as an input script).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "engine/host/input_script.h"
#include "engine/input/pointer_input.h"

namespace engine {

class World;

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void Pointer(int64_t frame, const PointerEvent& event) = 0;
  virtual void Tap(int64_t frame, const std::string& path) = 0;
  // The next taps and texts come from this line of an input script: one that finds nothing to
  // tap ends the run with the line's number.
  virtual void ScriptLine(int line) {}
  // Text typed into the text field at `path` (the edit ends with it).
  virtual void Text(int64_t frame, const std::string& path, const std::string& text) {}
  // The game's screen has a new size in pixels (the window was resized).
  virtual void Screen(int64_t frame, int width, int height) {}
  // The back button, or the window going away.
  virtual void Signal(int64_t frame, AppSignal signal) {}
};

// Queues events into the world's pointer input (created on the first event, as before any
// pointer was ever used nothing needs it).
class WorldInputSink : public InputSink {
 public:
  explicit WorldInputSink(World& world) : world_(world) {}
  void Pointer(int64_t frame, const PointerEvent& event) override;
  void Tap(int64_t frame, const std::string& path) override;
  void Text(int64_t frame, const std::string& path, const std::string& text) override;
  void ScriptLine(int line) override;
  // The platform's screen size, which the game's layout reads.
  void Screen(int64_t frame, int width, int height) override;
  void Signal(int64_t frame, AppSignal signal) override;

 private:
  World& world_;
};

// Passes events on and writes each as an input script line ("12 down 320 400").
class RecordingInputSink : public InputSink {
 public:
  RecordingInputSink(InputSink& next, std::ostream& out) : next_(next), out_(out) {}
  void Pointer(int64_t frame, const PointerEvent& event) override;
  void Tap(int64_t frame, const std::string& path) override;
  void Text(int64_t frame, const std::string& path, const std::string& text) override;
  void Screen(int64_t frame, int width, int height) override;
  void ScriptLine(int line) override { next_.ScriptLine(line); }
  void Signal(int64_t frame, AppSignal signal) override;

 private:
  InputSink& next_;
  std::ostream& out_;
};

// One input script line for a pointer event; coordinates print so they read back exactly.
std::string InputScriptLine(int64_t frame, const PointerEvent& event);

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Hands the events of `frame` (the first frame is 1) to the sink.
  virtual void Feed(int64_t frame, InputSink& sink) = 0;
  // Whether the player asked to end the session (closed the window).
  virtual bool quitRequested() const { return false; }
};

class ScriptInputSource : public InputSource {
 public:
  explicit ScriptInputSource(InputScript script = {}) : script_(std::move(script)) {}
  // Reads and parses a script file (a regular file of bounded size); null with `error` set
  // ("cannot read input script: ...", "F: line N: ...").
  static std::unique_ptr<ScriptInputSource> Load(const std::string& path, std::string* error);
  void Feed(int64_t frame, InputSink& sink) override;

 private:
  InputScript script_;
};

// A window whose finger is played by another source: the window's devices still run the window
// (closing, resizing, fullscreen, the back key), but their pointer events are dropped.
class FingerOverrideInputSource : public InputSource {
 public:
  FingerOverrideInputSource(std::unique_ptr<InputSource> window,
                            std::unique_ptr<InputSource> finger)
      : window_(std::move(window)), finger_(std::move(finger)) {}
  void Feed(int64_t frame, InputSink& sink) override;
  bool quitRequested() const override {
    return window_->quitRequested() || finger_->quitRequested();
  }

 private:
  std::unique_ptr<InputSource> window_;
  std::unique_ptr<InputSource> finger_;
};

}  // namespace engine
