// Marking a screen's clips, opening and closing a tree (layout at the first opening, picture
// reloads and unloads afterwards), the end callback with the count of design pictures in
// flight, and the operations that redo or undo layouts.
#include <algorithm>

#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "platform/value/ScriptError.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"

namespace plug {

using kaLIpe::opt;
using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::arg;
using platform::Args;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::List;
using platform::MovieClip;
using platform::Record;
using platform::Value;

namespace {

bool isTimelineClip(const DisplayObject* d) {
  return dynamic_cast<const MovieClip*>(d);
}

bool holdsRecord(const Value& clip) {
  return clip.ptr<MovieClip>() && readMember(clip, "bitmapLoad_Object").isObject();
}

// The children as they are now (layouts add and remove children during a walk).
std::vector<std::shared_ptr<DisplayObject>> childrenOf(const Value& clip) {
  auto* container = clip.ptr<DisplayObjectContainer>();
  if (!container) return {};
  return container->children();
}

}  // namespace

void ResponsiveTools::registerDriverOperations(Table& t) {
  t.add("setFunctionEnd", 0, 1, [](ResponsiveTools& r, const Args& a) {
    r.setFunctionEnd(opt(a, 0, Value::null()));
    return Value();
  });
  t.add("addLoadGestion", 0, -1, [](ResponsiveTools& r, const Args&) {
    r.addLoadGestion();
    return Value();
  });
  t.add("buildDesign", 0, 2, [](ResponsiveTools& r, const Args& a) {
    r.buildDesign(opt(a, 0, Value::null()), opt(a, 1, Value::null()));
    return Value();
  });
  t.add("totalApplyDesign", 1, 3, [](ResponsiveTools& r, const Args& a) {
    return Value(r.totalApplyDesign(arg(a, 0), opt(a, 1, true), opt(a, 2, Value::null())));
  });
  t.add("refreshDesign", 0, 1, [](ResponsiveTools& r, const Args& a) {
    r.refreshDesign(opt(a, 0, Value::null()));
    return Value();
  });
  t.add("cleanDesign", 0, 2, [](ResponsiveTools& r, const Args& a) {
    r.cleanDesign(opt(a, 0, Value::null()), opt(a, 1, Value::null()));
    return Value();
  });
}

// ---- the end callback ----

void ResponsiveTools::setFunctionEnd(const Value& callback) {
  functionEndLink = callback;
}

void ResponsiveTools::addLoadCount(double n) {
  functionEndGestion->put("loadNumber", Value(loadNumber() + n));
}

void ResponsiveTools::addLoadGestion() {
  addLoadCount(-1);
  if (loadNumber() == 0) launchEnd();
}

void ResponsiveTools::launchEnd() {
  // Cleared first: the callback may set the next one (the marking chain nests).
  const Value end = functionEndLink;
  functionEndLink = Value::null();
  Launch(end);
}

// ---- marking ----

void ResponsiveTools::buildDesign(const Value& top, const Value& given) {
  RecordPtr options = given.as<Record>();
  if (!options) options = std::make_shared<Record>();
  if (!options->at("ignore").isObject()) options->put("ignore", Value(std::make_shared<List>()));
  auto level = options->at("level").as<List>();
  if (!level) {
    level = std::make_shared<List>();
    options->put("level", Value(level));
  }
  const Value walked = top.isNothing() ? RootLink.value() : top;
  level->push(walked);
  const bool topCall = level->size() == 1;

  if (!options->at("design").isNothing()) defineDesign(options->at("design"));
  if (!options->at("functionEnd").isNothing()) {
    functionEndLink = options->at("functionEnd");
    options->erase("functionEnd");
  }
  auto layoutOptions = platform::makeRecord({{"bitmapWait", options->at("bitmapWait")},
                                             {"calibrate", options->at("calibrate")},
                                             {"design", options->at("design")}});
  const bool test = options->at("test").toBool();
  const auto& ignore = options->at("ignore").ptr<List>()->items();

  auto* container = walked.ptr<DisplayObjectContainer>();
  for (int i = 0; container && i < container->numChildren(); ++i) {
    const auto child = container->getChildAt(i);
    const Value childValue(child);
    if (std::find(ignore.begin(), ignore.end(), childValue) != ignore.end()) continue;
    if (isTimelineClip(child.get())) {
      try {
        buildDesign(childValue, Value(options));
      } catch (const platform::ScriptError&) {
      }
    }
    std::string key;
    const Value found = matchingEntry(*child, &key);
    // An entry without attributes and a child that carries no members are passed over.
    if (found.isNothing() || !entry::hasAttributes(found) || !child->canCarryMembers()) continue;
    try {
      applyDesign(childValue, Value(key), Value(layoutOptions));
      if (test)
        Trace(Value("BUILD DESIGN : Style « " + key + " » chargé sur " + child->name() +
                    " de parent " + container->name()));
    } catch (const platform::ScriptError&) {
    }
  }
  if (topCall && loadNumber() == 0) launchEnd();
}

// ---- opening and closing ----

double ResponsiveTools::totalApplyDesign(const Value& top, const Value& open, const Value& given) {
  RecordPtr options = given.as<Record>();
  if (!options) options = std::make_shared<Record>();
  double count = 0;
  bool laidOut = false;
  std::vector<const DisplayObject*> noted;
  if (open.toBool()) {
    if (holdsRecord(top)) {
      Launch(options->at("functionElement"), top);
      options->put("fonctionEnd", options->at("functionEnd"));
      top.callMethod("bitmapLoad", {Value(options)});
      ++count;
    } else if (readMember(top, "applyDesign_Object").isObject()) {
      // Children by identity: a child that a layout makes anew under an old name is new.
      for (const auto& child : childrenOf(top))
        if (isTimelineClip(child.get())) noted.push_back(child.get());
      Launch(options->at("functionElement"), top);
      applyDesign(top, "", Value(options));
      ++count;
      laidOut = true;
    }
  } else if (holdsRecord(top)) {
    Launch(options->at("functionElement"), top);
    top.callMethod("bitmapUnload", {Value(options)});
    ++count;
  }

  for (const auto& child : childrenOf(top)) {
    if (!isTimelineClip(child.get())) continue;
    if (laidOut) {
      if (std::find(noted.begin(), noted.end(), child.get()) == noted.end()) continue;
      if (readMember(Value(child), "isDesignChild").toBool()) continue;
    }
    count += totalApplyDesign(Value(child), open, Value(options));
  }
  return count;
}

// ---- redoing and undoing ----

void ResponsiveTools::refreshDesign(const Value& given) {
  RecordPtr options = given.as<Record>();
  if (!options) options = std::make_shared<Record>();
  if (!options->at("functionEnd").isNothing()) {
    functionEndLink = options->at("functionEnd");
    options->erase("functionEnd");
  }
  const bool noLoad = options->at("noLoad").toBool();
  const std::vector<Value> clips = listElement->items();
  for (const Value& clip : clips) {
    if (!noLoad) cleanDesign(clip, Value(platform::makeRecord({{"conservation", true}})));
    applyDesign(clip, "", Value(options));
  }
  if (loadNumber() == 0) launchEnd();
}

void ResponsiveTools::cleanDesign(const Value& clip, const Value& given) {
  RecordPtr options = given.as<Record>();
  if (given.isBool()) options = platform::makeRecord({{"test", given}});
  if (!options) options = std::make_shared<Record>();
  if (clip.isNothing()) {
    const std::vector<Value> clips = listElement->items();
    for (const Value& one : clips) cleanDesign(one, Value(options));
    return;
  }
  auto* object = clip.ptr<DisplayObject>();
  if (!object || clip.ptr<platform::TextField>()) return;
  const Value recorded = readMember(clip, "ResponsiveDesign");
  auto* entryRecord = recorded.ptr<Record>();
  if (!entryRecord) return;
  const bool test = options->at("test").toBool();
  if (test) Trace(Value("CLEAN DESIGN : Element « " + object->name() + " » prêt à être nettoyé"));
  Record* attributes = entry::parameters(recorded);
  auto* container = object->asContainer();
  const bool button = !entry::has(attributes, "image") && entryRecord->contains("buttonMode");
  if (button) {
    RemoveEvents(clip, Value(), Value(), Value(object->name() + "down"));
    if (auto up = buttonUpNames_.find(object); up != buttonUpNames_.end())
      RemoveEvents(StageLink.value(), Value(), Value(), Value(up->second));
    for (const char* name : {"_Over", "_Normal"})
      if (container)
        if (auto c = container->getChildByName(name)) DestroyElement(Value(c));
    if (test) Trace(Value("Nettoyé en tans que bouton"));
  } else if (entry::has(attributes, "image")) {
    const std::string holder = entry::has(attributes, "container")
                                   ? entry::text(attributes, "container")
                                   : std::string("image");
    if (container)
      if (auto c = container->getChildByName(holder)) DestroyElement(Value(c));
    if (test) Trace(Value("Nettoyé en tans qu'image"));
  }
  if (!options->at("conservation").toBool()) {
    object->remove("ResponsiveDesign");
    object->remove("ResponsiveDesignStates");
  }
  if (test) Tr();
}

}  // namespace plug
