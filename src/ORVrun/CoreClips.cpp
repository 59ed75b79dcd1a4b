/*
 * Walks down the display tree one child name at a time and returns the clip as a value; clipAt is
 * the same walk unwrapped to a raw pointer, and newClipIn creates an object by class name and
 * attaches it to a holder.
 */
#include "ORVrun/CoreClips.h"

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/ClassRegistry.h"

namespace orv {

using platform::Value;

Value clipValueAt(const Value& from, std::initializer_list<const char*> names) {
  platform::DisplayObject* at = kaLIpe::displayOf(from);
  for (const char* name : names) {
    // A null start, or a clip that cannot have children, ends the walk with null while names
    // remain.
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(at);
    if (!container) return Value::null();
    auto next = container->getChildByName(name);
    if (!next) return Value::null();
    at = next.get();
  }
  return at ? Value(at->shared_from_this()) : Value::null();
}

platform::DisplayObject* clipAt(const Value& from, std::initializer_list<const char*> names) {
  return kaLIpe::displayOf(clipValueAt(from, names));
}

Value newClipIn(const Value& holder, const std::string& className) {
  auto* container = kaLIpe::containerOf(holder);
  auto made = std::dynamic_pointer_cast<platform::DisplayObject>(
      platform::Runtime::current().classes().create(className));
  // Checked before addChild, so a failed creation leaves the holder untouched.
  if (!container || !made) {
    ORVCore::tError("newClipIn", "no " + className + " in its holder");
    return Value::null();
  }
  container->addChild(made);
  return Value(made);
}

}  // namespace orv
