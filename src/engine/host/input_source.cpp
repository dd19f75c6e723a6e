/*
 * Carries input events from a source to the world, frame by frame. A source's Feed calls one sink
 * method per event; WorldInputSink queues the event in the world's PointerInput or applies a new
 * screen size, while RecordingInputSink first writes the event as a script line and then passes it
 * on. What it writes is the format ParseInputScript reads, so a recording can be loaded again by
 * ScriptInputSource.
 */
#include "engine/host/input_source.h"

#include "engine/core/bounded_read.h"
#include "engine/core/charconv.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

std::string ShortestFloat(float value) {
  char buffer[32];
  auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// The script's quoted form of typed text: quotes, backslashes, line breaks and other control
// bytes escaped, everything else as it is.
std::string QuotedText(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // bytes below; as unsigned they are copied unchanged, which keeps UTF-8 text readable.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      quoted += "\\x";
      // High half first, always two digits, as the parser expects: a tab (0x09) becomes \x09 and
      // byte 0x1b becomes \x1b.
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

// The frame number is not needed here: the host feeds each frame's events just before that frame
// runs, so queueing order is enough.
void WorldInputSink::Pointer(int64_t, const PointerEvent& event) {
  PointerInput::Of(world_).Queue(event);
}

void WorldInputSink::Tap(int64_t, const std::string& path) {
  PointerInput::Of(world_).QueueTap(path);
}

void WorldInputSink::Text(int64_t, const std::string& path, const std::string& text) {
  PointerInput::Of(world_).QueueText(path, text);
}

void WorldInputSink::ScriptLine(int line) {
  PointerInput::Of(world_).SetScriptLine(line);
}

void WorldInputSink::Screen(int64_t, int width, int height) {
  Platform::Get().device.screenWidth = width;
  Platform::Get().device.screenHeight = height;
  // The device's size is set either way; the UI is told only if the world already has a UiSystem.
  if (UiSystem* ui = UiSystem::Find(world_)) ui->SetScreenSize(width, height);
}

void WorldInputSink::Signal(int64_t, AppSignal signal) {
  PointerInput::Of(world_).QueueSignal(signal);
}

std::string InputScriptLine(int64_t frame, const PointerEvent& event) {
  return std::to_string(frame) + " " + ToString(event.phase) + " " +
         ShortestFloat(event.position.x) + " " + ShortestFloat(event.position.y);
}

void RecordingInputSink::Pointer(int64_t frame, const PointerEvent& event) {
  out_ << InputScriptLine(frame, event) << '\n';
  next_.Pointer(frame, event);
}

void RecordingInputSink::Tap(int64_t frame, const std::string& path) {
  out_ << frame << " tap " << path << '\n';
  next_.Tap(frame, path);
}

void RecordingInputSink::Text(int64_t frame, const std::string& path, const std::string& text) {
  // The path is written bare and may hold spaces, since the parser takes everything up to the
  // first quote as the path.
  out_ << frame << " text " << path << " " << QuotedText(text) << '\n';
  next_.Text(frame, path, text);
}

void RecordingInputSink::Screen(int64_t frame, int width, int height) {
  out_ << frame << " screen " << width << " " << height << '\n';
  next_.Screen(frame, width, height);
}

void RecordingInputSink::Signal(int64_t frame, AppSignal signal) {
  out_ << frame << ' ' << ToString(signal) << '\n';
  next_.Signal(frame, signal);
}

std::unique_ptr<ScriptInputSource> ScriptInputSource::Load(const std::string& path,
                                                           std::string* error) {
  std::string readError;
  auto text = ReadRegularFile(path, kMaxInputScriptBytes, &readError);
  if (!text) {
    *error = "cannot read input script: " + readError;
    return nullptr;
  }
  InputScriptResult parsed = ParseInputScript(*text);
  // A single malformed line refuses the whole file, so a run never starts on part of a script.
  if (!parsed.ok()) {
    *error = path + ": " + parsed.error;
    return nullptr;
  }
  return std::make_unique<ScriptInputSource>(std::move(parsed.script));
}

void ScriptInputSource::Feed(int64_t frame, InputSink& sink) {
  // Looked up by exact frame number: events of a frame that is never fed are not caught up later.
  auto it = script_.byFrame.find(frame);
  if (it == script_.byFrame.end()) return;
  for (const ScriptedEvent& event : it->second) {
    if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
      sink.Pointer(frame, *pointer);
    } else if (const auto* tap = std::get_if<ScriptedTap>(&event)) {
      // The line number goes ahead of the tap, because the sink applies it to the taps and texts
      // that follow.
      sink.ScriptLine(tap->line);
      sink.Tap(frame, tap->path);
    } else if (const auto* typed = std::get_if<ScriptedText>(&event)) {
      sink.ScriptLine(typed->line);
      sink.Text(frame, typed->path, typed->text);
    } else if (const auto* signal = std::get_if<AppSignal>(&event)) {
      sink.Signal(frame, *signal);
    } else {
      // The four other alternatives of ScriptedEvent are handled above, so this must be a
      // ScriptedScreen; a new alternative needs its own branch, or std::get throws here.
      const auto& screen = std::get<ScriptedScreen>(event);
      sink.Screen(frame, screen.width, screen.height);
    }
  }
}

namespace {

// Passes on only the screen's size and the window's signals: the window's devices no longer
// play the finger.
class ScreenOnlySink : public InputSink {
 public:
  explicit ScreenOnlySink(InputSink& next) : next_(next) {}
  // The empty overrides drop the event. ScriptLine is not overridden and does nothing in
  // InputSink, so it stops here too.
  void Pointer(int64_t, const PointerEvent&) override {}
  void Tap(int64_t, const std::string&) override {}
  void Text(int64_t, const std::string&, const std::string&) override {}
  void Screen(int64_t frame, int width, int height) override { next_.Screen(frame, width, height); }
  void Signal(int64_t frame, AppSignal signal) override { next_.Signal(frame, signal); }

 private:
  InputSink& next_;
};

}  // namespace

void FingerOverrideInputSource::Feed(int64_t frame, InputSink& sink) {
  ScreenOnlySink screenOnly(sink);
  // The window goes first, so a resize in this frame reaches the sink before the finger's events.
  // The finger gets the full sink, and its own screen and signal events pass through as well.
  window_->Feed(frame, screenOnly);
  finger_->Feed(frame, sink);
}

}  // namespace engine
