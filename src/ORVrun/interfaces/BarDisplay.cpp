/*
 * Moves, stacks and restyles clips that are passed as Values. The methods first resolve a Value to
 * a display object or container and quietly skip the work when that fails, so callers need not
 * test their clips. slideY and stopSlide belong together: both work on the tween registered under
 * the name in kSlide. The remaining methods keep no state of their own and act directly on the
 * display list or on a clip's named parts.
 */
#include "ORVrun/interfaces/BarDisplay.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;

namespace {
// This name identifies the tween, the clip member that stopSlide tests and, as
// "NextopenTransitionLoop", the registration it removes. The three must stay in step or a running
// slide is no longer found.
const char* const kSlide = "openTransition";
}

int BarDisplay::frames() {
  return ORVCore::isPhoneShort() ? 0 : ORVCore::byFps(10);
}

void BarDisplay::slideY(const Value& clip, double y, const Value& curve,
                        std::function<void()> end) {
  auto& misc = ORVCore::Misc();
  // Without the toolkit or a display object there is nothing to animate: the clip, if there is
  // one, jumps to y and `end` runs before slideY returns. Callers must therefore be ready for
  // `end` to run at once.
  if (!misc || !kaLIpe::displayOf(clip)) {
    if (auto* d = kaLIpe::displayOf(clip)) d->setY(y);
    if (end) end();
    return;
  }
  Value final = Value::null();
  if (end)
    final = Value(platform::Function::make(
        [end = std::move(end)](const platform::Args&) {
          end();
          return Value();
        },
        0, -1, "openTransitionEnd"));
  misc->Next(kSlide, clip, Value(platform::makeRecord({{"y", y}})), frames(), curve, final);
}

// The member on the clip serves as the sign of a slide. It is set to null after the removal, so a
// second call returns at the first test.
void BarDisplay::stopSlide(const Value& clip) {
  if (!ORVCore::Misc() || kaLIpe::readMember(clip, kSlide).isNothing()) return;
  ORVCore::Misc()->RemoveEvents(clip, Value(), Value(), std::string("Next") + kSlide + "Loop", true,
                                Value(platform::makeRecord({{"error", false}})));
  kaLIpe::writeMember(clip, kSlide, Value::null());
}

void BarDisplay::putOnTop(const Value& clip, const Value& holder) {
  auto* parent = kaLIpe::containerOf(holder);
  auto* d = kaLIpe::displayOf(clip);
  if (!parent || !d) return;
  // Adding a child that is already in the container moves it to the top, so no removal is needed
  // first.
  parent->addChild(std::static_pointer_cast<platform::DisplayObject>(d->shared_from_this()));
  d->setVisible(true);
}

void BarDisplay::putBehind(const Value& clip, const Value& other, const Value& holder) {
  auto* d = kaLIpe::displayOf(clip);
  auto* front = kaLIpe::displayOf(other);
  auto* parent = kaLIpe::containerOf(holder);
  if (!d || !parent) return;
  // This reference keeps the clip alive between its removal from the parent and its return below.
  auto shared = std::static_pointer_cast<platform::DisplayObject>(d->shared_from_this());
  // Removal comes before the index is read because it shifts the later children. From [clip, a,
  // front], removal leaves front at 1, and inserting at 1 gives [a, clip, front].
  if (d->parent() == parent) parent->removeChild(d);
  if (front && front->parent() == parent)
    parent->addChildAt(shared, parent->getChildIndex(front));
  else
    parent->addChild(shared);
  d->setVisible(true);
}

void BarDisplay::takeOff(const Value& clip) {
  if (auto* d = kaLIpe::displayOf(clip))
    if (auto* parent = d->parent()) parent->removeChild(d);
}

// Only a parent is asked for, not the stage: a clip inside a holder that is itself off the stage
// counts as displayed.
bool BarDisplay::onDisplay(const Value& clip) {
  auto* d = kaLIpe::displayOf(clip);
  return d && d->parent();
}

platform::DisplayObject* BarDisplay::part(const Value& clip,
                                          std::initializer_list<const char*> names) {
  return clipAt(clip, names);
}

// Null covers both a path that leads nowhere and a part that is not a text field.
platform::TextField* BarDisplay::field(const Value& clip,
                                       std::initializer_list<const char*> names) {
  return dynamic_cast<platform::TextField*>(clipAt(clip, names));
}

void BarDisplay::setAlpha(const Value& clip, const char* name, double alpha) {
  if (auto* d = clipAt(clip, {name})) d->setAlpha(alpha);
}

void BarDisplay::setVisible(const Value& clip, bool visible) {
  if (auto* d = kaLIpe::displayOf(clip)) d->setVisible(visible);
}

void BarDisplay::lookSelected(const Value& button, bool selected) {
  setAlpha(button, "_Up", selected ? 0 : 1);
  setAlpha(button, "_Down", selected ? 0 : 1);
  setAlpha(button, "_Select", selected ? 1 : 0);
}

// The two flags cover different targets: mouseEnabled the clip itself, mouseChildren what it
// contains. A clip that is no container has only the first.
void BarDisplay::setPointer(const Value& clip, bool on) {
  if (auto* interactive = dynamic_cast<platform::InteractiveObject*>(kaLIpe::displayOf(clip)))
    interactive->setMouseEnabled(on);
  if (auto* container = kaLIpe::containerOf(clip)) container->setMouseChildren(on);
}

double BarDisplay::height(const Value& clip) {
  auto* d = kaLIpe::displayOf(clip);
  return d ? d->height() : 0;
}

}  // namespace orv
