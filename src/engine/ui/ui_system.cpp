/*
 * Turns registered canvases into positioned nodes and sends presses, taps and text to the widgets
 * behind those nodes. Layout rebuilds a canvas's nodes when its signature or the screen changes;
 * HitTest runs it first and then searches the nodes, and RoutePointer keeps one UiPress from Down
 * to Up. RouteTap can replay a press through RoutePointer, so scripts and fingers share that path.
 * Queued text waits until BeginFrame hands it to the focused field, and PostFrame lays out before
 * submitting. The pressed and focused objects are held by handle because they may be destroyed
 * between events.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system_impl.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

bool IsSelfOrAncestor(const SceneObject* maybeAncestor, const SceneObject* o) {
  for (; o; o = o->parent()) {
    if (o == maybeAncestor) return true;
  }
  return false;
}

// Whether the component is still attached to a live object.
bool Alive(World& world, ObjectHandle handle, const Component* c) {
  // Compares addresses without dereferencing `c`, so a pointer to a destroyed component may be
  // passed in.
  SceneObject* o = world.Resolve(handle);
  if (!o || !c) return false;
  for (const auto& own : o->components()) {
    if (own.get() == c) return true;
  }
  return false;
}

UiPointerHandler* AsHandler(Component* c) {
  return dynamic_cast<UiPointerHandler*>(c);
}

}  // namespace

Component* FindPointerHandler(SceneObject* object, SceneObject* stop) {
  // The nearest enabled handler wins, so a disabled one lets the press fall through to an
  // ancestor's. A null `stop` climbs to the root.
  for (SceneObject* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->enabled() && dynamic_cast<UiPointerHandler*>(c.get())) return c.get();
    }
    if (o == stop) break;
  }
  return nullptr;
}

// The result points into the `states` vector; Register and Unregister can move its elements, so
// don't keep it across them.
UiCanvasState* UiSystem::Impl::StateOf(Canvas* canvas) {
  for (auto& s : states) {
    if (s.canvas == canvas) return &s;
  }
  return nullptr;
}

UiSystem* UiSystem::Find(const World& world) {
  return world.GetSubsystem<UiSystem>();
}

UiSystem& UiSystem::Of(World& world) {
  if (auto* ui = world.GetSubsystem<UiSystem>()) return *ui;
  PointerInput& input = PointerInput::Of(world);
  auto* ui = world.AddSubsystem(std::make_unique<UiSystem>(world));
  input.SetRouter(ui);
  return *ui;
}

UiSystem::UiSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  const DeviceInfo& device = Platform::Get().device;
  screen_ = {static_cast<float>(std::max(device.screenWidth, 1)),
             static_cast<float>(std::max(device.screenHeight, 1))};
}

UiSystem::~UiSystem() {
  // Clears the registration made in Of, but leaves a router that has since replaced this one.
  if (auto* input = world_.GetSubsystem<PointerInput>(); input && input->router() == this) {
    input->SetRouter(nullptr);
  }
}

void UiSystem::SetScreenSize(int width, int height) {
  // A 0 by 0 window counts as 1 by 1. Nodes move only at the next Layout, which compares this size
  // with `layoutScreen`.
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void UiSystem::Register(Canvas* canvas) {
  // `canvases_` and `states` hold one entry per canvas and must change together. Neither owns the
  // canvas: it has to unregister before it dies, or Layout follows a dangling pointer.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  canvases_.push_back(canvas);
  UiCanvasState state;
  state.canvas = canvas;
  impl_->states.push_back(std::move(state));
}

void UiSystem::Unregister(Canvas* canvas) {
  std::erase(canvases_, canvas);
  std::erase_if(impl_->states, [canvas](const UiCanvasState& s) { return s.canvas == canvas; });
}

void UiSystem::Layout() {
  lastLayoutCount_ = 0;
  // Forget objects that are gone once the cache holds many more than the screens show.
  size_t nodes = 0;
  for (const auto& state : impl_->states) nodes += state.nodes.size();
  // With 100 nodes, pruning starts at 457 cached objects; the constant spares small screens a
  // prune on every pass.
  if (impl_->infos.size() > 2 * nodes + 256) impl_->infos.Prune(world_);
  const bool screenChanged = impl_->layoutScreen != screen_;
  impl_->layoutScreen = screen_;
  for (auto& state : impl_->states) {
    Canvas& c = *state.canvas;
    if (!c.isActiveAndEnabled() || !c.isRootCanvas()) {
      // Without nodes the canvas can't be hit. Clearing `laidOut` forces a layout when it returns,
      // even if its signature is unchanged or the screen was resized meanwhile.
      state.nodes.clear();
      state.laidOut = false;
      continue;
    }
    const uint64_t signature = impl_->Signature(c);
    // A new screen size alone doesn't touch world-space canvases.
    if (state.laidOut && signature == state.signature && !(screenChanged && c.isScreenSpace())) {
      continue;
    }
    lastLayoutCount_ += impl_->LayoutCanvas(state, screen_);
    // The layout pass itself changes nothing the signature covers.
    state.signature = signature;
  }
}

namespace {

// Screen canvases in hit order: overlays (highest sorting order first), then camera layers
// nearest first.
std::vector<UiCanvasState*> HitOrder(std::vector<UiCanvasState>& states) {
  std::vector<UiCanvasState*> out;
  for (auto& s : states) {
    if (s.laidOut && s.canvas->isScreenSpace()) out.push_back(&s);
  }
  // Distance decides before sorting order: canvases with (distance, order) of (0, 1), (0, 5) and
  // (10, 9) are tried as (0, 5), (0, 1), (10, 9). Full ties keep registration order.
  std::stable_sort(out.begin(), out.end(), [](UiCanvasState* a, UiCanvasState* b) {
    const float da = a->canvas->effectivePlaneDistance(), db = b->canvas->effectivePlaneDistance();
    if (da != db) return da < db;
    return a->canvas->sortingOrder() > b->canvas->sortingOrder();
  });
  return out;
}

bool NodeContains(const UiNode& node, const Vec2& canvasPoint) {
  // The clip is in canvas units but the rect is in the element's own space, so the point is tested
  // before and after the inverse matrix. That also makes rotated and scaled elements hit
  // correctly.
  if (node.clipped && !node.clip.Contains(canvasPoint)) return false;
  const glm::mat3 inv = glm::inverse(node.matrix);
  const Vec2 local(inv * glm::vec3(canvasPoint, 1));
  return node.rect.Contains(local);
}

}  // namespace

SceneObject* UiSystem::HitTest(const Vec2& screen) {
  Layout();
  for (UiCanvasState* state : HitOrder(impl_->states)) {
    // At 2 pixels per unit, screen point (400, 300) becomes canvas point (200, 150).
    const Vec2 p = screen / state->pixelsPerUnit;
    for (auto it = state->nodes.rbegin(); it != state->nodes.rend(); ++it) {
      if (it->hitTarget && NodeContains(*it, p)) return it->object;
    }
  }
  return nullptr;
}

SceneObject* UiSystem::pressedObject() const {
  return impl_->press.active ? world_.Resolve(impl_->press.object) : nullptr;
}

bool UiSystem::RoutePointer(const PointerEvent& event) {
  UiPress& press = impl_->press;
  switch (event.phase) {
    case PointerPhase::Down: {
      // A second Down without an Up first ends the old press where it was last seen, so its
      // handler still gets a release.
      if (press.active) RoutePointer({PointerPhase::Up, press.last});
      SceneObject* hit = HitTest(event.position);
      InputField* field = focusedField();
      // Pressing anywhere outside the focused field ends editing, even when nothing is hit and the
      // event goes on to the gestures.
      if (field && !(hit && IsSelfOrAncestor(&field->gameObject(), hit))) {
        field->DeactivateInputField();
      }
      if (!hit) return false;
      press = {};
      press.active = true;
      press.start = press.last = event.position;
      Component* handler = FindPointerHandler(hit, nullptr);
      SceneObject* owner = handler ? &handler->gameObject() : hit;
      press.object = owner->handle();
      // If the handler refuses the press, its object still owns it: a release inside calls
      // OnPointerClick, but no OnUiPointer callback is made.
      if (handler && AsHandler(handler)->AcceptsPress()) {
        press.handler = handler;
        // A scroll list pressed directly gets the drag itself, so only other handlers look for a
        // list around them, and only the nearest outer handler is considered.
        if (!dynamic_cast<ScrollRect*>(handler)) {
          if (owner->parent()) {
            if (Component* outer = FindPointerHandler(owner->parent(), nullptr)) {
              if (auto* scroll = dynamic_cast<ScrollRect*>(outer);
                  scroll && scroll->AcceptsPress()) {
                press.scroll = scroll->gameObject().handle();
              }
            }
          }
        }
        AsHandler(handler)->OnUiPointerDown(event.position);
      }
      return true;
    }
    case PointerPhase::Move: {
      if (!press.active) return false;
      const Vec2 delta = event.position - press.last;
      press.last = event.position;
      // The widget may have been destroyed since the last event; this check must come before the
      // pointer is used.
      if (!Alive(world_, press.object, press.handler)) press.handler = nullptr;
      UiPointerHandler* handler = press.handler ? AsHandler(press.handler) : nullptr;
      // 12 pixels at 640 wide, 24 at 1280, and never below 6 on narrow screens.
      const float threshold = kDragThreshold * std::max(screen_.x / 640.0f, 0.5f);
      SceneObject* scrollObject = world_.Resolve(press.scroll);
      if (!press.scrolling && scrollObject && handler && !handler->KeepsPressWhenDragged() &&
          glm::length(event.position - press.start) > threshold) {
        // The finger is scrolling the list, not pressing the button.
        handler->OnUiPointerCancel();
        auto* scroll = scrollObject->GetComponent<ScrollRect>();
        press.handler = scroll;
        press.object = scrollObject->handle();
        press.scrolling = true;
        // The list starts from the original press point, so the travel spent reaching the
        // threshold isn't lost: a press at y 100 now at y 130 drags by 30 at once.
        if (scroll) {
          scroll->OnUiPointerDown(press.start);
          scroll->OnUiPointerDrag(event.position, event.position - press.start);
        }
        return true;
      }
      if (handler && handler->KeepsPressWhenDragged())
        handler->OnUiPointerDrag(event.position, delta);
      return true;
    }
    case PointerPhase::Up: {
      if (!press.active) return false;
      // Copied and cleared before any callback, so code run by the release sees no press in
      // progress and may start another.
      const UiPress ended = press;
      press = {};
      SceneObject* owner = world_.Resolve(ended.object);
      SceneObject* hit = HitTest(event.position);
      // The hit may be a child of the owner, such as a label on a button. A press that became a
      // scroll never clicks.
      const bool inside = owner && hit && IsSelfOrAncestor(owner, hit) && !ended.scrolling;
      if (Alive(world_, ended.object, ended.handler)) {
        AsHandler(ended.handler)->OnUiPointerUp(event.position, inside);
      }
      if (inside && owner->activeInHierarchy() && !owner->isDestroying()) {
        // Clicks can add or remove components, so the loop walks a copy and checks that each one
        // is still attached before calling it.
        std::vector<Component*> components;
        for (const auto& c : owner->components()) components.push_back(c.get());
        for (Component* c : components) {
          if (Alive(world_, ended.object, c) && c->isActiveAndEnabled()) c->OnPointerClick();
        }
      }
      return true;
    }
  }
  return false;
}

bool UiSystem::RouteTap(const std::string& path) {
  SceneObject* target = world_.Find(path);
  if (!target || !target->activeInHierarchy() || target->isDestroying()) {
    Log::Error("tap: no active UI object at \"" + path + "\"");
    return false;
  }
  Trace::Event("tap", {{"path", path}});
  Layout();
  auto* rt = target->GetComponent<RectTransform>();
  Canvas* canvas = nullptr;
  for (SceneObject* o = target; o && !canvas; o = o->parent()) canvas = o->GetComponent<Canvas>();
  if (!canvas || !canvas->isScreenSpace() || !rt || !rt->hasLayout()) {
    // Not a laid-out screen element: the object's components hear the tap directly.
    for (const auto& c : target->components()) {
      if (c->isActiveAndEnabled()) c->OnPointerClick();
    }
    return true;
  }
  // A button scrolled out of its list's view is scrolled back into it first.
  for (SceneObject* o = target->parent(); o; o = o->parent()) {
    // Only the nearest active list is scrolled. The Layout that follows is needed because
    // scrolling moves the target's rect.
    if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
      scroll->ScrollIntoView(*rt);
      break;
    }
  }
  Layout();
  const Vec2 centre = rt->ScreenRect().center();
  SceneObject* hit = HitTest(centre);
  Component* handler = hit ? FindPointerHandler(hit, nullptr) : nullptr;
  SceneObject* owner = handler ? &handler->gameObject() : hit;
  if (!owner) {
    for (const auto& c : target->components()) {
      if (c->isActiveAndEnabled()) c->OnPointerClick();
    }
    return true;
  }
  // Either may contain the other: a tap on a label can land on its button, and a tap on a panel on
  // a child. True is still returned when covered, since the path did name an active object.
  if (!IsSelfOrAncestor(owner, target) && !IsSelfOrAncestor(target, owner)) {
    Log::Error("tap: \"" + path + "\" is covered by \"" + owner->Path() + "\"");
    return true;
  }
  RoutePointer({PointerPhase::Down, centre});
  RoutePointer({PointerPhase::Up, centre});
  return true;
}

bool UiSystem::RouteText(const std::string& path, const std::string& text) {
  SceneObject* target = world_.Find(path);
  InputField* field = nullptr;
  if (target && target->activeInHierarchy()) field = target->GetComponentInChildren<InputField>();
  if (!field) {
    Log::Error("text: no active text field at \"" + path + "\"");
    return false;
  }
  Trace::Event("text", {{"path", path}, {"text", utf8::Repair(text)}});
  if (!field->interactable()) {
    Log::Error("text: the field at \"" + path + "\" is not interactable");
    return true;
  }
  field->ActivateInputField();
  // Replaces the old contents instead of appending to them; the field must be active first and is
  // released afterwards.
  field->SetText("");
  field->Type(text);
  field->DeactivateInputField();
  return true;
}

void UiSystem::QueueTextInput(std::string utf8Text) {
  impl_->edits.push_back({Impl::TextEdit::Kind::Typed, std::move(utf8Text)});
}
void UiSystem::QueueComposition(std::string utf8Text) {
  impl_->edits.push_back({Impl::TextEdit::Kind::Composition, std::move(utf8Text)});
}
void UiSystem::QueueKey(UiKey key) {
  impl_->edits.push_back({Impl::TextEdit::Kind::Key, {}, key});
}

InputField* UiSystem::focusedField() const {
  SceneObject* o = world_.Resolve(impl_->focused);
  InputField* f = o ? o->GetComponent<InputField>() : nullptr;
  // The handle can outlast the focus, so the field's own state has the final say.
  return f && f->isFocused() ? f : nullptr;
}

void UiSystem::Focus(InputField* field) {
  InputField* current = focusedField();
  if (current == field) return;
  // Cleared before deactivating, so a nested Focus(nullptr) finds no current field and returns
  // instead of recursing.
  impl_->focused = {};
  if (current) current->DeactivateInputField();
  if (field) {
    impl_->focused = field->gameObject().handle();
    if (!field->isFocused()) field->ActivateInputField();
  }
}

bool UiSystem::textInputActive() const {
  return focusedField() != nullptr;
}

Rect UiSystem::textInputRect() const {
  InputField* f = focusedField();
  auto* rt = f ? f->gameObject().GetComponent<RectTransform>() : nullptr;
  return rt && rt->hasLayout() ? rt->ScreenRect() : Rect{};
}

void UiSystem::BeginFrame(World&) {
  // Taken out of the queue first: edits queued during delivery wait for the next frame.
  const std::vector<Impl::TextEdit> edits = std::move(impl_->edits);
  impl_->edits.clear();
  for (const Impl::TextEdit& edit : edits) {
    // Looked up again for each edit because a key can end editing. Once no field has focus, the
    // remaining edits are dropped, not saved for a later field.
    InputField* field = focusedField();
    if (!field) return;
    switch (edit.kind) {
      case Impl::TextEdit::Kind::Typed:
        field->Type(edit.text);
        break;
      case Impl::TextEdit::Kind::Composition:
        field->SetComposition(edit.text);
        break;
      case Impl::TextEdit::Kind::Key:
        if (edit.key == UiKey::Backspace) {
          field->Backspace();
        } else {
          field->DeactivateInputField();
        }
        break;
    }
  }
}

void UiSystem::PostFrame(World&, const FrameTime&) {
  Layout();
  SubmitToRenderer();
}

}  // namespace engine
