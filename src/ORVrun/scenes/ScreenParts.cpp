/*
 * Reaches display objects by a path of child names and reads or changes them, so that a missing
 * clip gives zero, null or no change instead of a failure. The size, text and visibility helpers
 * rest on one lookup each and keep no state. childClip and childMask go further and create the
 * child that the holder lacks, through childOrNew. listen turns a C++ callback into a function
 * value and hands it to the core's Misc tool.
 */
#include "ORVrun/scenes/ScreenParts.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv::screen_parts {

double stageWidth() {
  return ORVCore::screen() ? ORVCore::screen()->at("stageWidth").toNumber() : 0;
}

double stageHeight() {
  return ORVCore::screen() ? ORVCore::screen()->at("stageHeight").toNumber() : 0;
}

double layout(const char* name) {
  return Constants::layout(name, ORVCore::isPad());
}

platform::DisplayObject* at(const Value& from, std::initializer_list<const char*> names) {
  return clipAt(from, names);
}

platform::TextField* fieldAt(const Value& from, std::initializer_list<const char*> names) {
  // A descendant that exists but is not a text field also gives null, so setText leaves it alone.
  return dynamic_cast<platform::TextField*>(clipAt(from, names));
}

double widthOf(const Value& from, std::initializer_list<const char*> names) {
  const auto* d = clipAt(from, names);
  return d ? d->width() : 0;
}

double heightOf(const Value& from, std::initializer_list<const char*> names) {
  const auto* d = clipAt(from, names);
  return d ? d->height() : 0;
}

void setWidth(const Value& from, std::initializer_list<const char*> names, double width) {
  if (auto* d = clipAt(from, names)) d->setWidth(width);
}

void setHeight(const Value& from, std::initializer_list<const char*> names, double height) {
  if (auto* d = clipAt(from, names)) d->setHeight(height);
}

void setText(const Value& from, std::initializer_list<const char*> names, const std::string& text) {
  if (auto* field = fieldAt(from, names)) field->setText(text);
}

void setVisible(const Value& clip, bool visible) {
  if (auto* d = kaLIpe::displayOf(clip)) d->setVisible(visible);
}

namespace {
// The holder's child of that name, or the one `make` gives, added under that name.
Value childOrNew(const Value& holder, const char* name,
                 const std::function<std::shared_ptr<platform::DisplayObject>()>& make) {
  Value child = clipValueAt(holder, {name});
  auto* container = kaLIpe::containerOf(holder);
  // An existing child is returned untouched, which makes repeated calls yield the same object. A
  // holder that cannot contain children gets nothing made, and the caller receives the empty
  // lookup result.
  if (!child.isNothing() || !container) return child;
  auto made = make();
  // The name is what the next call's lookup goes by; without it, each call would add one more
  // child.
  made->setName(name);
  container->addChild(made);
  return Value(made);
}
}  // namespace

Value childClip(const Value& holder, const char* name) {
  return childOrNew(holder, name, [] { return std::make_shared<platform::MovieClip>(); });
}

Value childMask(const Value& holder, const char* name) {
  return childOrNew(holder, name, [] {
    auto shape = std::make_shared<platform::Shape>();
    shape->graphics().beginFill(0xFFFFFF);
    // The sides are at least one unit, so a mask made before the metrics exist is 1 by 1 and not
    // empty. The size is taken once, at creation: a later call finds the mask by name and does not
    // redraw it.
    shape->graphics().drawRect(0, 0, std::max(stageWidth(), 1.0), std::max(stageHeight(), 1.0));
    shape->graphics().endFill();
    return shape;
  });
}

void showFrame(const Value& clip, const char* label) {
  // A display object without a timeline is left as it is.
  if (auto* movie = kaLIpe::clipOf(clip)) movie->gotoAndStop(Value(label));
}

std::string text(const std::string& key, const std::string& fallback) {
  // A text holding " , " was cut into a list when the configuration was read.
  const std::string joined = kaLIpe::utf8::join(ORVInterfaces::textList(key), " , ");
  return joined.empty() ? fallback : joined;
}

void listen(const Value& target, const char* type, const std::string& name,
            std::function<void(const Value& event)> fn) {
  const auto& misc = ORVCore::Misc();
  // Without the Misc tool or a target the listener is dropped silently, so a call made too early
  // registers nothing and is not retried.
  if (!misc || target.isNothing()) return;
  misc->AddEvents(target,
                  Value(platform::Function::make(
                      [fn = std::move(fn)](const platform::Args& args) {
                        // A call without arguments still reaches fn, with a default Value, so fn
                        // has to cope with an event that holds nothing.
                        fn(args.empty() ? Value() : args[0]);
                        return Value();
                      },
                      0, -1, name)),
                  type, name);
}

bool isTap() {
  // The click state belongs to the core's one mouse, not to a clip, so ask while the release is
  // being handled.
  return ORVCore::mouse().click;
}

}  // namespace orv::screen_parts
