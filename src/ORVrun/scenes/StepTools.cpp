/*
 * Gives the step screen its building blocks: creating a clip from a class name, attaching and
 * detaching it, and setting its text, visibility or opacity. A clip usually goes from make to
 * addTo and later to takeOff, and the null that a failed make returns passes through these without
 * effect. Several helpers only forward to the general screen tools, so both behave alike.
 */
#include "ORVrun/scenes/StepTools.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"

namespace orv::stepui {

using kaLIpe::readMember;

Value make(const std::string& className) {
  // The cast also turns down a class that is not a display object, which then ends in the same
  // trace and null as a missing one.
  auto made = std::dynamic_pointer_cast<platform::DisplayObject>(
      platform::Runtime::current().classes().create(className));
  if (!made) {
    ORVCore::tError("ORVStep", "the graphics movie has no " + className);
    return Value::null();
  }
  return Value(made);
}

platform::DisplayObject* part(const Value& clip, std::initializer_list<const char*> names) {
  return clipAt(clip, names);
}

platform::DisplayObjectContainer* holder(const Value& clip) {
  return kaLIpe::containerOf(clip);
}

platform::TextField* field(const Value& clip) {
  return screen::field(clip);
}

void setText(const Value& clip, const std::string& text) {
  if (auto* f = field(clip)) f->setText(text);
}

void addTo(const Value& parent, const Value& child) {
  auto* into = kaLIpe::containerOf(parent);
  auto* d = kaLIpe::displayOf(child);
  if (!into || !d) return;
  // addChild takes a shared pointer, so one is recovered from the raw pointer; the child must
  // already be owned by one.
  into->addChild(std::static_pointer_cast<platform::DisplayObject>(d->shared_from_this()));
}

void takeOff(const Value& child) {
  auto* d = kaLIpe::displayOf(child);
  // A child that is on no parent is left alone, so taking it off twice does no harm.
  if (d && d->parent()) d->parent()->removeChild(d);
}

bool isOn(const Value& parent, const Value& child) {
  auto* d = kaLIpe::displayOf(child);
  // Only the direct parent counts, not a higher ancestor. The middle test matters when both are
  // missing: a detached child and a parent that is no display object would otherwise compare null
  // with null and give true.
  return d && d->parent() && d->parent() == kaLIpe::displayOf(parent);
}

void show(const Value& clip, bool shown) {
  screen::show(clip, shown);
}

void setAlpha(const Value& clip, std::initializer_list<const char*> names, double alpha) {
  if (auto* d = clipAt(clip, names)) d->setAlpha(alpha);
}

double stageWidth() {
  return screen::stageWidth();
}

double stageHeight() {
  return screen::stageHeight();
}

double layout(const char* name) {
  return screen::layout(name);
}

std::string attribute(const Value& node, const char* name) {
  return screen::attribute(node, name);
}

bool hasAttribute(const Value& node, const char* name) {
  // Tells an attribute that is present but empty from one that is absent, which the text from
  // attribute cannot do.
  return kaLIpe::hasOwnKey(readMember(node, "Parametres"), name);
}

std::string text(const std::string& key, const std::string& fallback) {
  return ORVInterfaces::textOr(key, fallback);
}

}  // namespace orv::stepui
