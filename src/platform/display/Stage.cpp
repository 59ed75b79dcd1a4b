/*
 * Holds the state shared by the whole display: size, orientation, focus, pointer position and the
 * one running drag. State is changed before the matching event goes out, so listeners read the new
 * values, and steps after a dispatch allow for what listeners did. Orientation changes from the
 * program, the aspect ratio and the device meet in applyOrientation, while pointer moves reach the
 * dragged sprite through followDrag. Frame rate and application events are passed on to the loop
 * of the current runtime.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Runtime.h"
#include "platform/display/DisplayClasses.h"
#include "platform/display/Sprite.h"
#include "platform/display/Timelines.h"
#include "platform/value/ScriptError.h"

namespace platform {

// The initializers read settings_ and not the parameter, which has been moved from, so settings_
// must be declared before the members built from it. Width and height fall back separately when
// not positive. The colour keeps its low 24 bits: 0xFF336699 becomes 0x336699.
Stage::Stage(StageSettings settings)
    : settings_(std::move(settings)),
      width_(settings_.width > 0 ? settings_.width : 768),
      height_(settings_.height > 0 ? settings_.height : 1024),
      color_(settings_.color & 0xFFFFFF),
      aspectRatio_(settings_.aspectRatio),
      autoOrients_(settings_.autoOrients) {
  setName("stage");
}

Stage::~Stage() = default;

// Registers the display classes before making the stage, and adds a Timelines only if the runtime
// has none yet.
Stage& Stage::install(Runtime& rt, StageSettings settings) {
  registerDisplayClasses(rt.classes());
  auto& stage = rt.add(std::make_shared<Stage>(std::move(settings)));
  if (!rt.find<Timelines>()) rt.add(std::make_shared<Timelines>(rt));
  return stage;
}

// Installs a stage with default settings when there is none, so a host that wants its own settings
// must call install first.
Stage& Stage::of(Runtime& rt) {
  if (Stage* s = rt.find<Stage>()) return *s;
  return install(rt, {});
}

Stage& Stage::current() {
  return of(Runtime::current());
}

void Stage::resize(int width, int height) {
  // Bad sizes and an unchanged size are ignored without an event.
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  dispatch(events::kResize);
}

int Stage::fullScreenWidth() const noexcept {
  return width_;
}
int Stage::fullScreenHeight() const noexcept {
  return height_;
}

double Stage::frameRate() const {
  Runtime* rt = Runtime::currentOrNull();
  // 30 stands in when no runtime is current.
  return rt ? rt->loop().frameRate() : 30;
}

void Stage::setFrameRate(double fps) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().setFrameRate(fps);
}

// Case does not matter, and an unknown name leaves the quality unchanged. The rfind calls at
// position 0 test for a prefix, so any text beginning with 8x8 or 16x16 passes.
void Stage::setQuality(std::string q) {
  std::transform(q.begin(), q.end(), q.begin(), [](unsigned char c) { return std::tolower(c); });
  if (q == "low" || q == "medium" || q == "high" || q == "best" || q.rfind("8x8", 0) == 0 ||
      q.rfind("16x16", 0) == 0)
    quality_ = q;
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& target) {
  auto old = focus_.lock();
  if (old == target) return;
  // Stored before either event, so a listener that asks for the focus gets the new target, and
  // setting the same target again from there ends at the check above.
  focus_ = target;
  if (old) {
    old->focusChanged(false);
    old->dispatchEvent(std::make_shared<Event>(events::kFocusOut, true));
  }
  // Losing the focus runs listeners that may have moved it again; the target is told only if it
  // still holds it.
  if (target && focus_.lock() == target) {
    target->focusChanged(true);
    target->dispatchEvent(std::make_shared<Event>(events::kFocusIn, true));
  }
}

// ---- orientation ----

bool Stage::isOrientation(const std::string& o) {
  return o == "default" || o == "upsideDown" || o == "rotatedLeft" || o == "rotatedRight";
}

// Going between a turned and an unturned orientation swaps the sides, 768 by 1024 becoming 1024 by
// 768. The swap comes before the orientation event, so its listeners see the new size; the resize
// event follows.
void Stage::applyOrientation(const std::string& orientation) {
  const std::string before = orientation_;
  if (before == orientation) return;
  orientation_ = orientation;
  const bool swap = isTurned(before) != isTurned(orientation);
  if (swap) std::swap(width_, height_);
  // Keeps the stage alive while listeners run.
  auto keep = shared_from_this();
  dispatchEvent(std::make_shared<StageOrientationEvent>(events::kOrientationChange, before,
                                                        orientation, false));
  if (swap) dispatch(events::kResize);
}

// A direct request: it looks at neither the aspect ratio nor autoOrients, and sends no event that
// could cancel it.
bool Stage::setOrientation(const std::string& orientation) {
  if (!isOrientation(orientation)) return false;
  applyOrientation(orientation);
  return true;
}

bool Stage::setAspectRatio(const std::string& ratio) {
  if (ratio != "portrait" && ratio != "landscape" && ratio != "any") return false;
  aspectRatio_ = ratio;
  const bool wantTall = ratio == "portrait", wantWide = ratio == "landscape";
  // Compares the sides and not the orientation, since a stage may be wide in its default
  // orientation. A square stage fits both ratios and is not turned.
  if ((wantTall && width_ > height_) || (wantWide && height_ > width_)) {
    // Turn to the other form, the way the device is held when it is in that form.
    std::string target;
    // Takes the device's orientation if that gives the other form, else a fixed one. A stage in
    // rotatedLeft with the device in default goes to default.
    if (isTurned(orientation_))
      target = isTurned(deviceOrientation_) ? "default" : deviceOrientation_;
    else
      target = isTurned(deviceOrientation_) ? deviceOrientation_ : "rotatedLeft";
    applyOrientation(target);
  } else if (ratio == "any" && autoOrients_ && deviceOrientation_ != orientation_) {
    applyOrientation(deviceOrientation_);
  }
  return true;
}

void Stage::deviceTurned(const std::string& orientation) {
  if (!isOrientation(orientation)) return;
  // Recorded even if the stage does not follow, because setAspectRatio uses it later.
  deviceOrientation_ = orientation;
  if (!autoOrients_ || orientation == orientation_) return;
  const bool swap = isTurned(orientation_) != isTurned(orientation);
  // The size the stage would have after the turn. At 768 by 1024 with portrait asked for, a turn
  // to rotatedLeft would give 1024 by 768 and is refused.
  const int w = swap ? height_ : width_, h = swap ? width_ : height_;
  if ((aspectRatio_ == "portrait" && w > h) || (aspectRatio_ == "landscape" && h > w)) return;
  auto keep = shared_from_this();
  auto changing = std::make_shared<StageOrientationEvent>(events::kOrientationChanging,
                                                          orientation_, orientation, true);
  // A listener can cancel here; the stage then keeps its orientation while the device's new one
  // stays recorded.
  if (!dispatchEvent(changing)) return;
  applyOrientation(orientation);
}

// ---- application state ----

void Stage::deactivateApplication() {
  // Repeated calls send nothing, so the event goes out once per change of state.
  if (!active_) return;
  active_ = false;
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().broadcast(events::kDeactivate);
}

void Stage::activateApplication() {
  if (active_) return;
  active_ = true;
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().broadcast(events::kActivate);
}

// ---- pointer and drag ----

void Stage::pointerAt(double x, double y) {
  mouse_ = {x, y};
  followDrag();
}

void Stage::beginDrag(const std::shared_ptr<Sprite>& sprite, bool lockCenter,
                      std::optional<Rect> bounds) {
  if (!sprite) return;
  drag_.target = sprite;
  drag_.bounds = bounds;
  const DisplayObject* parent = sprite->parent();
  // Offsets are kept in the parent's space, where the sprite's x and y live. A sprite at 50 with
  // the pointer at 30 gets offset 20, so a pointer at 40 puts it at 60.
  const Point p = parent ? parent->globalToLocal(mouse_) : mouse_;
  drag_.offset = lockCenter ? Point{} : Point{sprite->x() - p.x, sprite->y() - p.y};
  // Applies the centring and the bounds at once, without waiting for a pointer move.
  followDrag();
}

void Stage::endDrag(const Sprite* sprite) {
  // Clears the drag if it belongs to this sprite or its sprite is gone; another sprite's drag goes
  // on.
  if (auto t = drag_.target.lock(); !t || t.get() == sprite) drag_ = Drag{};
}

void Stage::followDrag() {
  auto sprite = drag_.target.lock();
  if (!sprite) return;
  // The parent is looked up at each move, so the pointer is converted correctly after the sprite
  // changes container.
  const DisplayObject* parent = sprite->parent();
  const Point p = parent ? parent->globalToLocal(mouse_) : mouse_;
  double x = p.x + drag_.offset.x, y = p.y + drag_.offset.y;
  if (drag_.bounds) {
    const Rect& b = *drag_.bounds;
    // std::clamp needs its low limit not above the high one, and a negative size would reverse
    // them: x 100 with width -40 holds the sprite between 60 and 100.
    x = std::clamp(x, std::min(b.x, b.right()), std::max(b.x, b.right()));
    y = std::clamp(y, std::min(b.y, b.bottom()), std::max(b.y, b.bottom()));
  }
  sprite->setX(x);
  sprite->setY(y);
}

// ---- class tables ----

const ClassInfo& StageOrientationEvent::staticClassInfo() {
  static ClassInfo info("StageOrientationEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    using E = StageOrientationEvent;
    info.prop<E>("beforeOrientation", [](E& e) { return e.beforeOrientation; });
    info.prop<E>("afterOrientation", [](E& e) { return e.afterOrientation; });
    return true;
  }();
  (void)built;
  return info;
}

const ClassInfo& Stage::staticClassInfo() {
  static ClassInfo info("Stage", &DisplayObjectContainer::staticClassInfo(), "display", false);
  static const bool built = [] {
    using S = Stage;
    auto upper = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(),
                     [](unsigned char c) { return std::toupper(c); });
      return s;
    };
    info.prop<S>("stageWidth", [](S& s) { return s.stageWidth(); });
    info.prop<S>("stageHeight", [](S& s) { return s.stageHeight(); });
    info.prop<S>("fullScreenWidth", [](S& s) { return s.fullScreenWidth(); });
    info.prop<S>("fullScreenHeight", [](S& s) { return s.fullScreenHeight(); });
    info.prop<S>("contentsScaleFactor", [](S& s) { return s.contentsScaleFactor(); });
    info.prop<S>("screenDPI", [](S& s) { return s.screenDPI(); });
    info.prop<S>(
        "frameRate", [](S& s) { return s.frameRate(); },
        [](S& s, const Value& v) { s.setFrameRate(v.toNumber()); });
    // Stored in lower case and read by name in upper case.
    info.prop<S>(
        "quality", [upper](S& s) { return upper(s.quality()); },
        [](S& s, const Value& v) { s.setQuality(v.toText()); });
    info.prop<S>(
        "align", [](S& s) { return s.align(); },
        [upper](S& s, const Value& v) { s.setAlign(upper(v.toText())); });
    info.prop<S>(
        "scaleMode", [](S& s) { return s.scaleMode(); },
        [](S& s, const Value& v) { s.setScaleMode(v.toText()); });
    info.prop<S>(
        "displayState", [](S& s) { return s.displayState(); },
        [](S& s, const Value& v) { s.setDisplayState(v.toText()); });
    info.prop<S>(
        "color", [](S& s) { return static_cast<double>(s.color()); },
        [](S& s, const Value& v) { s.setColor(v.toUint32()); });
    info.prop<S>(
        "focus", [](S& s) { return s.focus() ? Value(s.focus()) : Value::null(); },
        [](S& s, const Value& v) {
          // Nothing clears the focus; an object that is not interactive throws before the focus
          // changes.
          if (v.isNothing()) return s.setFocus(nullptr);
          auto t = v.as<InteractiveObject>();
          if (!t)
            throw ScriptError("Parameter focus must be an interactive object.",
                              ScriptError::Type::TypeError);
          s.setFocus(t);
        });
    info.prop<S>("orientation", [](S& s) { return s.orientation(); });
    info.prop<S>("deviceOrientation", [](S& s) { return s.deviceOrientation(); });
    info.prop<S>(
        "autoOrients", [](S& s) { return s.autoOrients(); },
        [](S& s, const Value& v) { s.setAutoOrients(v.toBool()); });
    info.prop<S>("supportsOrientationChange", [](S&) { return true; });
    info.prop<S>(
        "keepAwake", [](S& s) { return s.keepAwake(); },
        [](S& s, const Value& v) { s.setKeepAwake(v.toBool()); });
    info.def<S>(
        {"setOrientation"},
        [](S& s, const Args& a) {
          // The refusal that C++ callers get as false becomes an exception for callers by name.
          if (!s.setOrientation(arg(a, 0).toText()))
            throw ScriptError("Parameter newOrientation must be one of the accepted values.",
                              ScriptError::Type::ArgumentError);
          return Value();
        },
        1, 1);
    info.def<S>(
        {"setAspectRatio"},
        [](S& s, const Args& a) {
          if (!s.setAspectRatio(arg(a, 0).toText()))
            throw ScriptError("Parameter newAspectRatio must be one of the accepted values.",
                              ScriptError::Type::ArgumentError);
          return Value();
        },
        1, 1);
    info.def<S>(
        {"invalidate"}, [](S&, const Args&) { return Value(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
