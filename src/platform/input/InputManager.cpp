/*
 * Turns raw positions and key codes into events, dispatched before each call returns. A pointer
 * call brings the stored position up to date, looks up the element there and sends to it; touches
 * are kept by id, and the primary one goes on to call the pointer methods after its own events.
 * Listeners run inside these calls and may change the tree or call back in, so state is stored
 * before sending and targets are held by shared pointers. What is remembered between calls (hover,
 * press, last click) is weak, so it keeps no element alive.
 */
#include "platform/input/InputManager.h"

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/display/GuardedCall.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/PointerHitTest.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {

// The object must already be owned by a shared pointer, otherwise shared_from_this throws.
std::shared_ptr<InteractiveObject> owned(InteractiveObject* o) {
  if (!o) return nullptr;
  return std::static_pointer_cast<InteractiveObject>(o->shared_from_this());
}

// Whether a is b or one of b's ancestors.
bool holds(const DisplayObject* a, const DisplayObject* b) {
  return a && b && (a == b || a->isAncestorOf(*b));
}

// Reads one code point of UTF-8 text; a broken sequence reads as U+FFFD, one byte on.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  // The lead byte tells how many bytes follow: 0xE2 means two. A continuation byte in lead
  // position (0x80 to 0xBF) gives -1 and reads as broken.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) return 0xFFFD;
  // The mask keeps the payload bits of the lead byte. For E2 82 AC it leaves 2, then the loop
  // makes 0x82 and 0x20AC, the euro sign.
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i]);
    // i stays on the byte that broke the sequence, so that byte is read again as the start of the
    // next character.
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace

InputManager::InputManager(Runtime& rt) : rt_(rt), multitouch_(std::make_shared<Multitouch>()) {}

InputManager::~InputManager() = default;

InputManager& InputManager::of(Runtime& rt) {
  if (auto* m = rt.find<InputManager>()) return *m;
  return rt.add(std::make_shared<InputManager>(rt));
}

Stage& InputManager::stage() {
  return Stage::of(rt_);
}

std::shared_ptr<InteractiveObject> InputManager::targetAt(double x, double y) {
  return owned(PointerHitTest::find(stage(), Point{x, y}));
}

// The target is kept alive because a listener may drop the last other reference to it before the
// default action runs. Only mouse events have a default action here; touch events end with the
// dispatch.
void InputManager::send(InteractiveObject& target, const std::shared_ptr<Event>& e) {
  auto keep = target.shared_from_this();
  target.dispatchEvent(e);
  if (auto* me = dynamic_cast<MouseEvent*>(e.get()); me && !me->isDefaultPrevented())
    guardedCall("pointer default", [&] { target.mouseDefault(*me); });
}

void InputManager::sendMouse(InteractiveObject& target, const char* type, bool bubbles, int delta) {
  auto e = std::make_shared<MouseEvent>(type, bubbles, pointer_, keys_);
  e->buttonDown = buttonDown_;
  e->delta = delta;
  send(target, e);
}

void InputManager::sendTouch(InteractiveObject& target, const char* type, bool bubbles,
                             const Point& at, int id, bool primary, InteractiveObject* related) {
  auto e = std::make_shared<TouchEvent>(type, bubbles, at, id, primary, keys_);
  if (related) e->relatedObject = owned(related);
  send(target, e);
}

// Moving between two siblings B1 and B2 in A sends out and rollOut to B1, then rollOver and over
// to B2. A gets no roll event as it holds both, though the bubbling out and over events can still
// reach it.
void InputManager::moveHover(Hover& h, InteractiveObject* now, const Point& at, bool touch, int id,
                             bool primary) {
  auto old = h.over.lock();
  // An old element that has been destroyed locks to null, so it counts as no element and gets no
  // out events.
  if (old.get() == now) return;
  // Stored before any event goes out, and h is not used afterwards: a listener may call back in
  // with another move, or end the touch that h belongs to, which erases it.
  h.over = owned(now);
  // The hover holds only a weak reference, so this one keeps the raw pointer valid while listeners
  // run.
  auto keepNow = owned(now);
  const char* out = touch ? events::kTouchOut : events::kMouseOut;
  const char* rollOut = touch ? events::kTouchRollOut : events::kRollOut;
  const char* over = touch ? events::kTouchOver : events::kMouseOver;
  const char* rollOver = touch ? events::kTouchRollOver : events::kRollOver;
  auto pointerEvent = [&](const char* type, bool bubbles,
                          InteractiveObject* related) -> std::shared_ptr<PointerEvent> {
    std::shared_ptr<PointerEvent> e;
    if (touch)
      e = std::make_shared<TouchEvent>(type, bubbles, at, id, primary, keys_);
    else {
      auto me = std::make_shared<MouseEvent>(type, bubbles, at, keys_);
      me->buttonDown = buttonDown_;
      e = me;
    }
    if (related) e->relatedObject = owned(related);
    return e;
  };
  const DisplayObject* stageObj = &stage();
  if (old) {
    send(*old, pointerEvent(out, true, now));
    // The whole chain is collected before the first send, since a listener may move elements and
    // change the parents. The stage itself is left out and gets no roll events.
    std::vector<std::shared_ptr<InteractiveObject>> chain;
    for (DisplayObject* d = old.get(); d && !holds(d, now) && d != stageObj; d = d->parent())
      if (auto* io = d->asInteractive()) chain.push_back(owned(io));
    for (const auto& io : chain) send(*io, pointerEvent(rollOut, false, now));
  }
  if (now) {
    std::vector<std::shared_ptr<InteractiveObject>> chain;
    for (DisplayObject* d = now; d && !holds(d, old.get()) && d != stageObj; d = d->parent())
      if (auto* io = d->asInteractive()) chain.push_back(owned(io));
    // The chain was gathered from the inside out, so walking it backwards enters the outermost
    // ancestor first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      send(**it, pointerEvent(rollOver, false, old.get()));
    send(*now, pointerEvent(over, true, old.get()));
  }
}

// ---- pointer ----

void InputManager::pointerMove(double x, double y) {
  pointer_ = {x, y};
  pointerKnown_ = true;
  Stage& s = stage();
  s.pointerAt(x, y);
  // The drop target is set before the hover and move events, so their listeners see the one for
  // the new position.
  if (auto dragged = s.dragTarget())
    dragged->setDropTarget(owned(PointerHitTest::find(s, pointer_, dragged.get())));
  auto target = owned(PointerHitTest::find(s, pointer_));
  moveHover(mouseHover_, target.get(), pointer_, false, 0, false);
  sendMouse(*target, events::kMouseMove, true);
}

void InputManager::pointerDown(double x, double y) {
  if (!pointerKnown_ || !(pointer_ == Point{x, y})) pointerMove(x, y);
  buttonDown_ = true;
  // Looked up again after the move, whose listeners may have changed what lies under the pointer.
  auto target = owned(PointerHitTest::find(stage(), pointer_));
  pressed_ = target;
  sendMouse(*target, events::kMouseDown, true);
  focusOnPress(target.get());
}

void InputManager::pointerUp(double x, double y) {
  if (!pointerKnown_ || !(pointer_ == Point{x, y})) pointerMove(x, y);
  buttonDown_ = false;
  auto target = owned(PointerHitTest::find(stage(), pointer_));
  sendMouse(*target, events::kMouseUp, true);
  auto pressed = pressed_.lock();
  // Cleared before the click is sent, so one press yields at most one click.
  pressed_.reset();
  if (!pressed) return;
  if (pressed != target) {
    sendMouse(*pressed, events::kReleaseOutside, false);
    return;
  }
  const double now = rt_.clock().now();
  // With the default 500 ms, clicks at 1000 and 1400 make a doubleClick. That empties lastClick_,
  // so a third at 1600 is a plain click and starts a new pair.
  if (target->doubleClickEnabled() && lastClick_.lock() == target &&
      now - lastClickAt_ <= doubleClickMs) {
    lastClick_.reset();
    lastClickAt_ = -1e18;
    sendMouse(*target, events::kDoubleClick, true);
    return;
  }
  lastClick_ = target;
  lastClickAt_ = now;
  sendMouse(*target, events::kClick, true);
}

void InputManager::wheel(double x, double y, int delta) {
  if (!pointerKnown_ || !(pointer_ == Point{x, y})) pointerMove(x, y);
  auto target = owned(PointerHitTest::find(stage(), pointer_));
  sendMouse(*target, events::kMouseWheel, true, delta);
}

void InputManager::focusOnPress(InteractiveObject* target) {
  for (DisplayObject* d = target; d; d = d->parent()) {
    auto* io = d->asInteractive();
    if (io && io->acceptsFocus()) {
      stage().setFocus(owned(io));
      return;
    }
  }
  stage().setFocus(nullptr);
}

// ---- touch ----

void InputManager::touchBegin(int id, double x, double y) {
  // A second begin for an id that is down counts as a move, which keeps its primary flag and the
  // element it began on.
  if (touches_.count(id)) return touchMove(id, x, y);
  Touch t;
  t.at = {x, y};
  // Primary means no other touch was down. If the first finger lifts while a second stays, a third
  // is not primary, and the pointer is not driven again until all have lifted.
  t.primary = touches_.empty();
  auto& slot = touches_[id] = t;
  // Copied because a listener may end this touch and erase the entry before the flag is needed
  // below.
  const bool primary = slot.primary;
  if (multitouch_->touchEvents()) {
    auto target = owned(PointerHitTest::find(stage(), slot.at));
    slot.began = target;
    moveHover(slot.hover, target.get(), slot.at, true, id, primary);
    // A hover listener may already have ended the touch; then no touchBegin follows.
    if (touches_.count(id)) sendTouch(*target, events::kTouchBegin, true, {x, y}, id, primary);
  }
  if (primary) pointerDown(x, y);
}

void InputManager::touchMove(int id, double x, double y) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second.at = {x, y};
  const bool primary = it->second.primary;
  if (multitouch_->touchEvents()) {
    auto target = owned(PointerHitTest::find(stage(), {x, y}));
    moveHover(it->second.hover, target.get(), {x, y}, true, id, primary);
    sendTouch(*target, events::kTouchMove, true, {x, y}, id, primary);
  }
  if (primary) pointerMove(x, y);
}

void InputManager::touchEnd(int id, double x, double y) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // Copied and erased before any event, so listeners no longer find this touch counted, and ending
  // the same id again does nothing.
  Touch t = it->second;
  touches_.erase(it);
  t.at = {x, y};
  if (multitouch_->touchEvents()) {
    auto target = owned(PointerHitTest::find(stage(), t.at));
    sendTouch(*target, events::kTouchEnd, true, t.at, id, t.primary);
    if (t.began.lock() == target) sendTouch(*target, events::kTouchTap, true, t.at, id, t.primary);
    // Moving to no element sends the out events, with rollOut to every interactive ancestor below
    // the stage.
    moveHover(t.hover, nullptr, t.at, true, id, t.primary);
  }
  if (t.primary) pointerUp(x, y);
}

// ---- keys ----

void InputManager::sendKey(const char* type, unsigned keyCode, unsigned charCode) {
  std::shared_ptr<InteractiveObject> target = stage().focus();
  if (!target) target = owned(&stage());
  auto e = std::make_shared<KeyboardEvent>(type, keyCode, charCode, keys_);
  target->dispatchEvent(e);
  if (!e->isDefaultPrevented()) guardedCall("key default", [&] { target->keyDefault(*e); });
}

void InputManager::keyDown(unsigned keyCode, unsigned charCode) {
  sendKey(events::kKeyDown, keyCode, charCode);
}

void InputManager::keyUp(unsigned keyCode, unsigned charCode) {
  sendKey(events::kKeyUp, keyCode, charCode);
}

// An 'a' goes out as key code 65 with charCode 97. The modifiers are those last set; an upper case
// letter does not turn shift on.
void InputManager::typeText(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCodePoint(utf8, i);
    const unsigned code = KeyboardEvent::keyCodeFor(c);
    keyDown(code, static_cast<unsigned>(c));
    keyUp(code, static_cast<unsigned>(c));
  }
}

}  // namespace platform
