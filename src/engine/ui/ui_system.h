#pragma once
// The UI's frame work: lays out every canvas (only what changed), routes the pointer, keyboard
// and IME text to the widgets, and builds the draw layers for the renderer.
//
// Pointer events reach it from PointerInput before the gesture recognisers. A press hit-tests
// the topmost element that takes pointer events (overlay canvases first by sorting order, then
// camera canvases nearest first, then within a canvas the last drawn first; inactive objects
// and anything outside a RectMask2D are skipped). A press that hits one is consumed: the moves
// and the release that follow belong to it too, and the gestures never hear them. Press and
// release on the same element is a click (OnPointerClick of its components: a Button sends
// onClick). A press on a button in a scroll list that moves past the drag threshold becomes a
// scroll. A press on nothing goes on to the gestures. Scripted taps by path press and release at
// the centre of the named element through the same path.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class InputField;
class RectTransform;
class SceneObject;

enum class UiKey { Backspace, Return, Escape };

class UiSystem : public Subsystem, public PointerRouter {
 public:
  // Pixels a press may move before it counts as a drag (at 640 wide; scaled with the screen).
  static constexpr float kDragThreshold = 12;

  // The world's UI, created on first use (and made PointerInput's router).
  static UiSystem& Of(World& world);
  // Null when the world has none yet (readers that must not create one).
  static UiSystem* Find(const World& world);
  explicit UiSystem(World& world);
  ~UiSystem() override;

  // The screen in pixels; the device info's size until the host sets it.
  void SetScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }

  // Lays out every canvas whose elements changed since the last layout.
  void Layout();
  // Counts the elements placed by the last Layout (0 when nothing changed).
  size_t lastLayoutCount() const { return lastLayoutCount_; }

  // The topmost element at a screen point that takes pointer events; null when none.
  SceneObject* HitTest(const Vec2& screen);
  // The object a press is with, null when none.
  SceneObject* pressedObject() const;

  // PointerRouter
  bool RoutePointer(const PointerEvent& event) override;
  bool RouteTap(const std::string& path) override;
  bool RouteText(const std::string& path, const std::string& text) override;

  // Keyboard and IME from the host, delivered to the focused field at the next frame.
  void QueueTextInput(std::string utf8);
  void QueueComposition(std::string utf8);
  void QueueKey(UiKey key);
  // Whether a text field is being edited (the host turns SDL text input on while it is).
  bool textInputActive() const;
  // The focused field's rect on the screen (pixels, origin bottom-left), for the IME window.
  Rect textInputRect() const;
  InputField* focusedField() const;
  void Focus(InputField* field);

  // This frame's layers, back to front within each depth (laid out first).
  std::vector<UiDrawLayer> BuildDrawLayers();

  // Pointer events reach the UI through PointerInput's router, before any gesture listener;
  // keyboard and IME text are delivered here, at the UI's place.
  FramePlace place() const override { return FramePlace::kUi; }
  // After animation moved widgets, before the renderer draws.
  FramePlace postFramePlace() const override { return FramePlace::kUiLayout; }
  void BeginFrame(World& world) override;
  // Lays out; hands the layers to the renderer when there is one.
  void PostFrame(World& world, const FrameTime& time) override;

  // Canvases register while enabled.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  // Hands this frame's layers to the world's renderer, if it has one.
  void SubmitToRenderer();

  struct Impl;
  World& world_;
  Vec2 screen_;
  std::vector<Canvas*> canvases_;
  size_t lastLayoutCount_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
