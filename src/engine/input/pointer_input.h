#pragma once
// One pointer for mouse and touch, in screen pixels with the origin at the bottom-left. The host
// queues the frame's events (from SDL or an input script); at the start of the frame each event
// goes first to the router (the UI's pointer event system), and only when the router does not
// consume it to the listeners (gesture recognisers). Taps and typed text by UI object path go to
// the router; without one a tap reaches the object's components directly.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

// What the host tells the game beside the finger, queued and delivered at the start of a frame
// like the finger's events (so a recording replays it at the same frame): the phone's back
// button (Escape on the desktop), and the game's window or page going away (the window lost
// focus, the page was hidden).
enum class AppSignal { Back, FocusLost };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0};  // pixels, origin bottom-left
};

// Sees every pointer event before the gesture recognisers (the UI: a press on a widget is the
// widget's, never a gesture's).
class PointerRouter {
 public:
  virtual ~PointerRouter() = default;
  // True when a widget took the event: the listeners do not hear it.
  virtual bool RoutePointer(const PointerEvent& event) = 0;
  // A scripted tap on the UI object at a slash path from a root.
  // False when no active object is at the path (an error line said why).
  virtual bool RouteTap(const std::string& path) = 0;
  // Scripted typing into the text field at a slash path: focus, type, end the edit.
  virtual bool RouteText(const std::string& path, const std::string& text) = 0;
};

class PointerInput : public Subsystem {
 public:
  using Listener = std::function<void(const PointerEvent&)>;

  // The world's pointer input, created on first use.
  static PointerInput& Of(World& world);
  // Null when the world has none yet (readers that must not create one).
  static PointerInput* Find(const World& world);
  FramePlace place() const override { return FramePlace::kInput; }

  void Queue(const PointerEvent& event) { pending_.push_back(event); }
  // A tap on the UI object at this slash path from a root ("Canvas/Title/Button_Start").
  void QueueTap(std::string path) {
    pendingTaps_.push_back({std::move(path), std::nullopt, scriptLine_});
  }
  // Text typed into the field at this path (input scripts' `text PATH "..."`).
  void QueueText(std::string path, std::string text) {
    pendingTaps_.push_back({std::move(path), std::move(text), scriptLine_});
  }
  // The taps and texts queued next come from this input script line (0: from no script).
  void SetScriptLine(int line) { scriptLine_ = line; }
  // "line N: ..." once a script's tap or text found nothing at its path; the host ends the run.
  const std::string& scriptFailure() const { return scriptFailure_; }
  void QueueSignal(AppSignal signal) { pendingSignals_.push_back(signal); }
  // The game's one listener for the signals (empty to remove): they reach it after the frame's
  // pointer events and taps.
  void SetSignalListener(std::function<void(AppSignal)> listener) {
    signalListener_ = std::move(listener);
  }
  // The UI's event system; null to remove. Not owned.
  void SetRouter(PointerRouter* router) { router_ = router; }
  PointerRouter* router() const { return router_; }

  int AddListener(Listener listener);
  void RemoveListener(int id);

  // Whether the pointer is down (the primary button held) after this frame's events.
  bool isDown() const { return down_; }
  const Vec2& position() const { return position_; }
  // This frame's edges and movement, cleared at the end of the frame. A press and a release in
  // the same frame set both flags.
  bool pressedThisFrame() const { return pressedThisFrame_; }
  bool releasedThisFrame() const { return releasedThisFrame_; }
  // How far the pointer moved while down during this frame's events.
  const Vec2& deltaThisFrame() const { return delta_; }

  void BeginFrame(World& world) override;
  void EndFrame(World& world) override;

 private:
  std::vector<PointerEvent> pending_;
  struct ScriptedUiEvent {
    std::string path;
    std::optional<std::string> text;  // none: a tap
    int scriptLine = 0;
  };
  bool Deliver(World& world, const ScriptedUiEvent& scripted);
  std::vector<ScriptedUiEvent> pendingTaps_;
  int scriptLine_ = 0;
  std::string scriptFailure_;
  std::vector<AppSignal> pendingSignals_;
  std::function<void(AppSignal)> signalListener_;
  PointerRouter* router_ = nullptr;
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
  bool down_ = false;
  Vec2 position_{0};
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  Vec2 delta_{0};
};

const char* ToString(PointerPhase phase);
// "back", "focus_lost": the signal's word in input scripts.
const char* ToString(AppSignal signal);

}  // namespace engine
