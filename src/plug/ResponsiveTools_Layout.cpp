// Clip layout: visibility, the clip's picture or the two pictures of a design button, size,
// position, text format, named states and the conditional overrides of one entry; the
// partial layouts, and the pointer handlers of design buttons.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Function.h"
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
using platform::Record;
using platform::Value;

namespace {

bool flag(const Record& options, std::string_view key) {
  return options.at(key).toBool();
}

std::shared_ptr<Record> copyWith(const Record& options,
                                 std::initializer_list<std::pair<std::string_view, Value>> set) {
  auto copy = options.shallowCopy();
  for (const auto& [k, v] : set) copy->put(k, v);
  return copy;
}

const Value& noFailure() {
  static const Value nothing(
      platform::Function::make([](const Args&) { return Value(); }, 0, -1, "noFailure"));
  return nothing;
}

// The entry's `buttonMode` sub-entry attributes, or null.
Record* buttonAttributes(Record& entry) {
  for (const std::string& key : entry.keys())
    if (key == "buttonMode") return entry::parameters(entry.at(key));
  return nullptr;
}

std::shared_ptr<DisplayObject> childNamed(DisplayObject& clip, std::string_view name) {
  auto* container = clip.asContainer();
  return container ? container->getChildByName(name) : nullptr;
}

void setAlphaOf(DisplayObject& clip, std::string_view child, double alpha) {
  if (auto c = childNamed(clip, child)) c->setAlpha(alpha);
}

void setVisibleOf(DisplayObject& clip, std::string_view child, bool visible) {
  if (auto c = childNamed(clip, child)) c->setVisible(visible);
}

}  // namespace

void ResponsiveTools::registerLayoutOperations(Table& t) {
  t.add("applyDesign", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.applyDesign(arg(a, 0), opt(a, 1, ""), opt(a, 2, Value::null()));
    return Value();
  });
  t.add("applyState", 2, 5, [](ResponsiveTools& r, const Args& a) {
    r.applyState(arg(a, 0), arg(a, 1), opt(a, 2, 0), opt(a, 3, 0), opt(a, 4, Value::null()));
    return Value();
  });
  t.add("applyPosition", 1, 2, [](ResponsiveTools& r, const Args& a) {
    r.applyPosition(arg(a, 0), opt(a, 1, ""));
    return Value();
  });
  t.add("applySize", 1, 2, [](ResponsiveTools& r, const Args& a) {
    r.applySize(arg(a, 0), opt(a, 1, ""));
    return Value();
  });
  t.add("applyFormat", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.applyFormat(arg(a, 0), opt(a, 1, ""), opt(a, 2, true));
    return Value();
  });
  t.add("applyImage", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.applyImage(arg(a, 0), opt(a, 1, ""), opt(a, 2, Value::null()));
    return Value();
  });
  t.add("applyButton", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.applyButton(arg(a, 0), opt(a, 1, ""), opt(a, 2, Value::null()));
    return Value();
  });
  // One argument exactly: a listener called first without the event then gets the event.
  t.add("downButton", 1, 1, [](ResponsiveTools& r, const Args& a) {
    r.downButton(arg(a, 0));
    return Value();
  });
  t.add("upButton", 1, 1, [](ResponsiveTools& r, const Args& a) {
    r.upButton(arg(a, 0));
    return Value();
  });
}

void ResponsiveTools::rememberElement(const Value& clip) {
  PushUnicite(Value(listElement), clip);
}

Value ResponsiveTools::newChild(const Value& parent, const std::string& name) {
  const Value made = NewElement(Value::null(), parent, Value(name));
  // Every element the engine makes can destroy itself.
  std::weak_ptr<platform::Object> engine = weak_from_this();
  std::weak_ptr<platform::Object> element = made.isObject() ? made.asObject() : nullptr;
  writeMember(made, "Destroy", Value(platform::Function::make0([engine, element] {
                auto e = std::static_pointer_cast<ResponsiveTools>(engine.lock());
                if (auto el = element.lock(); e && el) e->DestroyElement(Value(el));
              })));
  return made;
}

// ---- pictures ----

void ResponsiveTools::loadPicture(const Value& link, const Value& holder, const Value& end,
                                  bool replace) {
  auto options = platform::makeRecord({{"smooth", true},
                                       {"fonctionEnd", end},
                                       {"fonctionError", noFailure()},
                                       {"wait", bitmapWait},
                                       {"waitDirect", true}});
  if (replace) options->put("Remplace", true);
  BitmapLoad(Value(getLink(link)), holder, Value(options));
}

Value ResponsiveTools::pictureHolder(const Value& clip, Record& parameters, bool markChild) {
  auto* object = clip.ptr<DisplayObject>();
  Value holder = clip;
  const std::string container = entry::text(&parameters, "container");
  if (!container.empty() && object && object->asContainer()) {
    if (auto old = childNamed(*object, container)) DestroyElement(Value(old));
    holder = newChild(clip, container);
  }
  const std::string child = entry::text(&parameters, "child");
  if (!child.empty() && object) {
    if (auto existing = childNamed(*object, child)) {
      holder = Value(existing);
      if (markChild) writeMember(holder, "isDesignChild", true);
    }
  }
  return holder;
}

Value ResponsiveTools::layoutEndCallback(const Value& clip, const Value& id,
                                         const RecordPtr& options) {
  // Held weakly: the loader keeps its options on the holder, inside the clip.
  std::weak_ptr<platform::Object> engine = weak_from_this();
  std::weak_ptr<platform::Object> target = clip.isObject() ? clip.asObject() : nullptr;
  return Value(platform::Function::make(
      [engine, target, id, options](const Args&) {
        auto e = std::static_pointer_cast<ResponsiveTools>(engine.lock());
        auto c = target.lock();
        if (e && c) e->applyDesign(Value(c), id, Value(options));
        return Value();
      },
      0, -1, "applyDesign"));
}

void ResponsiveTools::startButton(const Value& clip, Record& buttonMode, const Value& normalEnd,
                                  const Value& overEnd, bool normalFirst) {
  auto* container = clip.ptr<DisplayObjectContainer>();
  if (!container) return;
  Value over, normal;
  if (normalFirst) {
    normal = newChild(clip, "_Normal");
    over = newChild(clip, "_Over");
  } else {
    over = newChild(clip, "_Over");
    normal = newChild(clip, "_Normal");
  }
  if (auto* o = over.ptr<DisplayObject>()) o->setVisible(false);
  loadPicture(Value(entry::text(&buttonMode, "imageNormal")), normal, normalEnd, false);
  loadPicture(Value(entry::text(&buttonMode, "imageOver")), over, overEnd, false);

  const std::string name = container->name();
  AddEvents(clip, selfFunction("downButton"), "MOUSE_DOWN", Value(name + "down"));
  auto& up = buttonUpNames_[container];
  if (up.empty()) up = name + "up" + std::to_string(++buttonSerial_);
  auto release = platform::makeRecord(
      {{"Fonction", selfFunction("upButton")},
       {"Arguments",
        platform::makeList({Value(platform::makeRecord({{"currentTarget", clip}}))})}});
  AddEvents(StageLink.value(), Value(release), "MOUSE_UP", Value(up));
}

// ---- layout ----

void ResponsiveTools::applyDesign(const Value& clip, const Value& id, const Value& given) {
  RecordPtr options = given.as<Record>();
  if (!options) options = std::make_shared<Record>();
  if (!options->at("design").isNothing()) defineDesign(options->at("design"));

  Value found;
  if (id.isText() || id.isNothing()) {
    const Value get = options->at("get").isNothing() ? Value(true) : options->at("get");
    found = getDesignById(clip, id.isNothing() ? Value("") : id, get);
  } else {
    found = id;
  }

  const bool savedWait = bitmapWait;
  if (!options->at("bitmapWait").isNothing()) bitmapWait = options->at("bitmapWait").toBool();

  if (flag(*options, "calibrate")) {
    auto param = options->shallowCopy();
    param->erase("calibrate");
    writeMember(clip, "applyDesign_Object",
                Value(platform::makeRecord({{"id", id}, {"param", param}})));
    if (!options->at("functionEnd").isNothing()) CountdownLaunch(options->at("functionEnd"), 1);
    return;
  }
  const Value mark = readMember(clip, "applyDesign_Object");
  if (mark.isObject()) {
    const Value param = readMember(mark, "param");
    SetAll(param, Value(options));
    if (auto* holder = clip.object()) holder->remove("applyDesign_Object");
    applyDesign(clip, readMember(mark, "id"), param);
    return;
  }

  auto* object = clip.ptr<DisplayObject>();
  auto* entryRecord = found.ptr<Record>();
  if (!entryRecord || !object) {
    // Nothing to lay out (the lookup has told why).
    if (!flag(*options, "image") && !flag(*options, "noLoad")) bitmapWait = savedWait;
    return;
  }
  layOut(clip, *object, *entryRecord, id, options);
  rememberElement(clip);
  if (!flag(*options, "image") && !flag(*options, "noLoad")) bitmapWait = savedWait;
}

void ResponsiveTools::layOut(const Value& clip, DisplayObject& object, Record& entryRecord,
                             const Value& id, const RecordPtr& options) {
  Record& attributes = entry::ensureParameters(entryRecord);
  const bool conditional = flag(*options, "conditional");
  if (entry::has(&attributes, "visible"))
    object.setVisible(entry::text(&attributes, "visible") != "0");

  if (!object.visible() && !isForced) {
    if (!conditional) Launch(options->at("functionEnd"));
    return;
  }

  const bool starts = !flag(*options, "image") && !flag(*options, "noLoad");
  // A conditional picture, once in, lays its own sub-entry out again over the base.
  const Value endId = id.isObject() ? id : Value("");
  Record* button = buttonAttributes(entryRecord);
  if (starts && entry::has(&attributes, "image")) {
    const Value holder = pictureHolder(clip, attributes, true);
    auto endOptions = copyWith(*options, {{"image", true}, {"get", false}});
    if (conditional) endOptions->put("pictureOfOverride", true);
    // Counted before the load, which may end at once.
    addLoadCount(1);
    loadPicture(Value(entry::text(&attributes, "image")), holder,
                layoutEndCallback(clip, endId, endOptions), true);
    return;
  }
  if (starts && button) {
    auto endOptions = copyWith(*options, {{"image", true}, {"get", false}});
    if (conditional) endOptions->put("pictureOfOverride", true);
    addLoadCount(2);
    startButton(clip, *button, layoutEndCallback(clip, endId, endOptions),
                selfFunction("addLoadGestion"), false);
    return;
  }

  // The layout proper.
  bool sized = false;
  Size size;
  for (const Value& key : listParametres->at("size").ptr<List>()->items())
    sized = sized || entry::has(&attributes, key.toText());
  if (sized) {
    size = sizeOf(object, attributes);
    object.setWidth(size.width);
    object.setHeight(size.height);
  }
  const Place place = placeOf(object, attributes);
  double x = place.x, y = place.y;
  if (sized) {
    const auto parts = kaLIpe::utf8::split(entry::text(&attributes, "position"), ",");
    const auto shares = [&](std::size_t i) {
      return i < parts.size() && (holds(parts[i], "%") || holds(parts[i], "¤"));
    };
    if (!entry::has(&attributes, "position") || !shares(0)) x += size.xShift;
    if (!entry::has(&attributes, "position") || !shares(1)) y += size.yShift;
  }
  object.setX(x);
  object.setY(y);
  formatText(object, attributes);

  if (!flag(*options, "state") && !conditional) {
    bool anyState = false;
    for (const std::string& key : entryRecord.keys()) {
      if (!entry::isSubEntryKey(key)) continue;
      const Value sub = entryRecord.at(key);
      Record* subAttributes = entry::parameters(sub);
      if (!subAttributes || subAttributes->size() == 0) continue;
      // A state's key holds "state" in lower case; its name is the rest, lowered.
      if (holds(key, "state")) {
        const Size s = sizeOf(object, *subAttributes);
        const Place p = placeOf(object, *subAttributes, &s);
        auto states = readMember(clip, "ResponsiveDesignStates").as<Record>();
        if (!states) {
          states = std::make_shared<Record>();
          writeMember(clip, "ResponsiveDesignStates", Value(states));
        }
        states->put(kaLIpe::utf8::lower(kaLIpe::utf8::replaceAll(key, "state", "")),
                    Value(platform::makeRecord({{"x", p.x + s.xShift},
                                                {"y", p.y + s.yShift},
                                                {"width", s.width},
                                                {"height", s.height}})));
        anyState = true;
      } else if (entry::has(subAttributes, "conditional") &&
                 getCondition(Value(entry::text(subAttributes, "conditional")))) {
        applyDesign(clip, sub, Value(copyWith(*options, {{"conditional", true}})));
      }
    }
    if (anyState && entry::has(&attributes, "state"))
      applyState(clip, Value(kaLIpe::utf8::lower(entry::text(&attributes, "state"))));
  }

  if (!conditional) CountdownLaunch(options->at("functionEnd"), 1);
  if (flag(*options, "image") && (!conditional || flag(*options, "pictureOfOverride")))
    addLoadGestion();
}

// ---- states ----

void ResponsiveTools::applyState(const Value& clip, const Value& name, const Value& frames,
                                 const Value& curve, const Value& callback) {
  auto* object = clip.ptr<DisplayObject>();
  const std::string instance = object ? object->name() : readMember(clip, "name").toText();
  const Value states = readMember(clip, "ResponsiveDesignStates");
  if (!states.isObject()) {
    TraceError("ResponsiveTools", "applyState",
               Value("L'élément nommé « " + instance + " » de type " + clip.toText() +
                     " ne possède pas de States."));
    return;
  }
  const Value state = readMember(states, name.toText());
  if (!state.isObject()) {
    TraceError("ResponsiveTools", "applyState",
               Value("L'élément nommé « " + instance + " » de type " + clip.toText() +
                     " ne possède pas le states nommé «" + name.toText() + "»."));
    return;
  }
  auto targets = platform::makeRecord({{"x", readMember(state, "x")},
                                       {"y", readMember(state, "y")},
                                       {"width", readMember(state, "width")},
                                       {"height", readMember(state, "height")}});
  if (frames.toNumber() > 0) {
    const Value speed = curve.isEmpty() ? Value("Constant") : curve;
    Next("ResponsiveDesignStateAnimation", clip, Value(targets), frames, speed, callback);
    return;
  }
  if (!object) return;
  object->setX(targets->at("x").toNumber());
  object->setY(targets->at("y").toNumber());
  object->setWidth(targets->at("width").toNumber());
  object->setHeight(targets->at("height").toNumber());
}

// ---- partial layouts ----

Value ResponsiveTools::partialEntry(const Value& clip, const Value& id) {
  if (id.isObject()) return id;
  return getDesignById(clip, id.isNothing() ? Value("") : id, true);
}

void ResponsiveTools::applyPosition(const Value& clip, const Value& id) {
  auto* object = clip.ptr<DisplayObject>();
  Record* attributes = entry::parameters(partialEntry(clip, id));
  if (!object || !attributes) return;
  const Place p = placeOf(*object, *attributes);
  object->setX(p.x);
  object->setY(p.y);
}

void ResponsiveTools::applySize(const Value& clip, const Value& id) {
  auto* object = clip.ptr<DisplayObject>();
  Record* attributes = entry::parameters(partialEntry(clip, id));
  if (!object || !attributes) return;
  const Size s = sizeOf(*object, *attributes);
  object->setWidth(s.width);
  object->setHeight(s.height);
  object->setX(object->x() + s.xShift);
  object->setY(object->y() + s.yShift);
}

void ResponsiveTools::applyFormat(const Value& clip, const Value& id, const Value& get) {
  auto* object = clip.ptr<DisplayObject>();
  if (!object) return;
  const Value found =
      id.isObject() ? id : getDesignById(clip, id.isNothing() ? Value("") : id, get);
  if (Record* attributes = entry::parameters(found)) formatText(*object, *attributes);
}

void ResponsiveTools::formatText(DisplayObject& clip, const Record& attributes) {
  const bool size = entry::has(&attributes, "textSize");
  const bool style = entry::has(&attributes, "textStyle");
  const bool color = entry::has(&attributes, "textColor");
  if (!size && !style && !color) return;
  auto* field = dynamic_cast<platform::TextField*>(&clip);
  if (!field) {
    if (auto* container = clip.asContainer())
      for (const auto& child : container->children())
        if (auto* f = dynamic_cast<platform::TextField*>(child.get())) field = f;
  }
  if (!field) return;
  platform::TextFormat format;
  if (size) format.size = platform::textToNumber(entry::text(&attributes, "textSize"));
  if (style) {
    const std::string words = entry::text(&attributes, "textStyle");
    format.bold = holds(words, "bold");
    format.italic = holds(words, "italic");
  }
  if (color) {
    const double rgb = platform::textToNumber("0x" + entry::text(&attributes, "textColor"));
    // Its low 24 bits, as a colour set on a clip: more digits never leave the range.
    if (!std::isnan(rgb)) format.color = platform::Value(rgb).toUint32() & 0xFFFFFF;
  }
  field->box().setTextFormat(format);
  field->refresh();
}

void ResponsiveTools::applyImage(const Value& clip, const Value& id, const Value& callback) {
  Record* attributes = entry::parameters(partialEntry(clip, id));
  if (!attributes || !entry::has(attributes, "image")) return;
  loadPicture(Value(entry::text(attributes, "image")), pictureHolder(clip, *attributes, false),
              callback, true);
  rememberElement(clip);
}

void ResponsiveTools::applyButton(const Value& clip, const Value& id, const Value& callback) {
  auto* entryRecord = partialEntry(clip, id).ptr<Record>();
  Record* button = entryRecord ? buttonAttributes(*entryRecord) : nullptr;
  if (!button) return;
  startButton(clip, *button, callback, Value::null(), true);
  rememberElement(clip);
}

// ---- design buttons ----

void ResponsiveTools::downButton(const Value& event) {
  auto* clip = readMember(event, "currentTarget").ptr<DisplayObject>();
  if (!clip) return;
  setVisibleOf(*clip, "_Over", true);
  setAlphaOf(*clip, "_Normal", 0);
}

void ResponsiveTools::upButton(const Value& event) {
  auto* clip = readMember(event, "currentTarget").ptr<DisplayObject>();
  if (!clip) return;
  setVisibleOf(*clip, "_Over", false);
  setAlphaOf(*clip, "_Normal", 1);
}

}  // namespace plug
