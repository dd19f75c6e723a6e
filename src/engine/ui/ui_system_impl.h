#pragma once
// Inside the UI system: the laid-out elements of each canvas in drawing order, and the state of
// the press in progress. Private to src/engine/ui.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Component;
class UiPointerHandler;

struct UiNode {
  SceneObject* object = nullptr;
  Rect rect;               // the element's own space, pivot at the origin
  glm::mat3 matrix{1.0f};  // own space to canvas units
  bool clipped = false;
  Rect clip;               // canvas units, when clipped
  bool hitTarget = false;  // takes pointer events
};

struct UiCanvasState {
  Canvas* canvas = nullptr;
  uint64_t signature = 0;
  bool laidOut = false;
  float pixelsPerUnit = 1;
  std::vector<UiNode> nodes;  // drawing order
};

struct UiPress {
  bool active = false;
  ObjectHandle object;  // the element that has the press (its handler's object)
  Component* handler = nullptr;
  ObjectHandle scroll;  // the scroll list around it, if any
  bool scrolling = false;
  Vec2 start{0};
  Vec2 last{0};
};

class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class Selectable;

// What the layout needs to know of an object's components, found once (type tests are the
// layout's main cost) and reused while the object's component list stays the same.
struct UiObjectInfo {
  std::vector<const Component*> components;  // the list this was made from
  RectTransform* rect = nullptr;
  LayoutGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  Selectable* selectable = nullptr;
  bool mask = false;
  bool pointerHandler = false;
  std::vector<Graphic*> graphics;
};

class UiObjectInfoCache {
 public:
  const UiObjectInfo& Of(SceneObject& object);
  // Drops what belongs to objects that are gone.
  void Prune(World& world);
  size_t size() const { return infos_.size(); }

 private:
  std::unordered_map<uint64_t, std::pair<ObjectHandle, UiObjectInfo>> infos_;
};

struct UiSystem::Impl {
  std::vector<UiCanvasState> states;
  UiPress press;
  ObjectHandle focused;
  // The frame's typing, composition and editing keys, in the order they came: a Backspace
  // typed after a letter removes that letter.
  struct TextEdit {
    enum class Kind { Typed, Composition, Key } kind;
    std::string text;
    UiKey key = UiKey::Return;
  };
  std::vector<TextEdit> edits;
  Vec2 layoutScreen{0};
  UiObjectInfoCache infos;

  UiCanvasState* StateOf(Canvas* canvas);
  // Lays out one canvas into its state; returns the elements placed.
  size_t LayoutCanvas(UiCanvasState& state, const Vec2& screen);
  // Cheap walk over everything that decides the layout.
  uint64_t Signature(const Canvas& canvas);
};

// The handler of the element at `object`: the first UiPointerHandler component on it or its
// ancestors up to (and including) `stop`.
Component* FindPointerHandler(SceneObject* object, SceneObject* stop);

}  // namespace engine
