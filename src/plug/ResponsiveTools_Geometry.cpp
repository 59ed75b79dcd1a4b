// Design values, width conditions, sizes and positions. Nothing here moves a clip; the
// computations write their defaults (align, target, xTarget, yTarget, gyzmo) into the
// entry's attributes, so that every clip sharing the entry starts from them.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"

namespace plug {

using kaLIpe::opt;
using kaLIpe::readMember;
using kaLIpe::utf8::replaceAll;
using kaLIpe::utf8::split;
using platform::arg;
using platform::Args;
using platform::DisplayObject;
using platform::Record;
using platform::Value;

namespace {

double clampPercent(double r) {
  if (!(r > 0)) return 0;  // NaN too
  return std::min(r, 100.0);
}

// The two words of an align or gyzmo text ("" for a missing second word).
std::pair<std::string, std::string> words(const std::string& text) {
  const auto parts = split(text, "-");
  return {parts.empty() ? "" : parts[0], parts.size() > 1 ? parts[1] : ""};
}

bool isSingleWord(const std::string& text) {
  return !holds(text, "-");
}

bool isScreenOrParent(const std::string& target) {
  return target == "screen" || target == "parent";
}

// An ancestor's offset for the conversion to parent coordinates. A clip with slide states
// (a section waiting off screen for its slide) counts at its open place, where it rests
// while shown, not at the place it waits at.
double restingOffset(DisplayObject& ancestor, bool horizontal) {
  const double now = horizontal ? ancestor.x() : ancestor.y();
  if (!ancestor.canCarryMembers()) return now;
  const Value states = ancestor.tryGet("States");
  if (!states.isObject()) return now;
  const char* axis = horizontal ? "x" : "y";
  for (const char* name : {"open", horizontal ? "openX" : "openY"}) {
    const Value place = readMember(readMember(states, name), axis);
    if (place.isNumber() || (place.isText() && !place.asText().empty())) {
      const double at = place.toNumber();
      if (!std::isnan(at)) return at;
    }
  }
  return now;
}

}  // namespace

void ResponsiveTools::registerGeometryOperations(Table& t) {
  t.add("setScreenSize", 0, 4, [](ResponsiveTools& r, const Args& a) {
    r.setScreenSize(opt(a, 0, 0), opt(a, 1, 0), opt(a, 2, 1), opt(a, 3, false));
    return Value();
  });
  t.add("getValue", 1, 4, [](ResponsiveTools& r, const Args& a) {
    return Value(
        r.getValue(arg(a, 0), opt(a, 1, "horizontal"), opt(a, 2, 0), opt(a, 3, Value::null())));
  });
  t.add("getCondition", 1, 2, [](ResponsiveTools& r, const Args& a) {
    return Value(r.getCondition(arg(a, 0), opt(a, 1, "horizontal")));
  });
  t.add("getPosition", 2, 2, [](ResponsiveTools& r, const Args& a) {
    return Value(r.getPosition(arg(a, 0), arg(a, 1)));
  });
  t.add("getSize", 2, 2,
        [](ResponsiveTools& r, const Args& a) { return Value(r.getSize(arg(a, 0), arg(a, 1))); });
  t.add("getValues", 2, 2,
        [](ResponsiveTools& r, const Args& a) { return Value(r.getValues(arg(a, 0), arg(a, 1))); });
}

void ResponsiveTools::setScreenSize(const Value& width, const Value& height, const Value& ratio,
                                    const Value& isDefault) {
  const Value source = ScreenLink.value();
  const double w = width.toNumber();
  const double h = height.toNumber();
  screen.width = (w == 0 || std::isnan(w)) ? readMember(source, "stageWidth").toNumber() : w;
  screen.height = (h == 0 || std::isnan(h)) ? readMember(source, "stageHeight").toNumber() : h;
  screenRatio = ratio.toNumber();
  if (isDefault.toBool()) {
    screenWidthDefault = static_cast<int>(Value(screen.width).toInteger());
    screenHeightDefault = static_cast<int>(Value(screen.height).toInteger());
  }
}

double ResponsiveTools::getValue(const Value& value, const Value& axis, const Value& base,
                                 const Value& range) {
  return rangeValue(value.toText(), axis.toText() != "vertical", base.toNumber(), range);
}

double ResponsiveTools::rangeValue(std::string_view text, bool horizontal, double base,
                                   const Value& range) const {
  if (holds(text, "px")) return platform::textToNumber(replaceAll(text, "px", ""));
  const bool share = holds(text, "%");
  if (!share && !holds(text, "¤")) return platform::textToNumber(text);

  const double S = horizontal ? screen.width : screen.height;
  std::string rangeText = range.isNothing() ? "" : range.toText();
  if (rangeText.empty()) {
    // Positions range over the screen, sizes over the reference size.
    const double top =
        base == 0 ? Value(S).toInteger() : (horizontal ? screenWidthDefault : screenHeightDefault);
    rangeText = "0-" + platform::numberToText(top);
  }
  const auto bounds = split(rangeText, "-");
  const double lo = platform::textToNumber(bounds.empty() ? "" : bounds[0]);
  const double hi = bounds.size() > 1 ? platform::textToNumber(bounds[1]) : NAN;
  // A range with equal ends is a step at that width.
  double r = hi == lo ? (S >= hi ? 100 : 0) : (S - lo) / (hi - lo) * 100;

  const double nn = platform::textToNumber(replaceAll(text, share ? "%" : "¤", ""));
  if (share) {
    r = clampPercent(r * nn / 100);
    return (base == 0 ? S : base) * r / 100 / screenRatio;
  }
  if (base == 0) {
    r = clampPercent(r * nn / 100);
    return S * (100 - r) / 100;
  }
  r = clampPercent(r);
  r = r * (1 + (100 - r) / 100);
  // At or below the low end the growth has no bound: the size is left as it is.
  if (r == 0) return base;
  const double v = base * 100 / r;
  return base + (v - base) * nn / 100;
}

bool ResponsiveTools::getCondition(const Value& condition, const Value&) {
  const std::string text = condition.toText();
  const double width = screen.width;
  if (holds(text, "()")) {
    const auto parts = split(text, "()");
    const double a = platform::textToNumber(parts[0]);
    const double b = platform::textToNumber(parts.size() > 1 ? parts[1] : "");
    return a <= width && width < b;
  }
  if (holds(text, ")")) return width >= platform::textToNumber(replaceAll(text, ")", ""));
  if (holds(text, "(")) return width < platform::textToNumber(replaceAll(text, "(", ""));
  return true;
}

// ---- sizes ----

ResponsiveTools::Size ResponsiveTools::sizeOf(DisplayObject& clip, Record& attributes) {
  // The first measure is kept on the clip; a measure of 0 is taken again.
  std::shared_ptr<Record> init;
  if (clip.canCarryMembers()) init = clip.tryGet("ResponsiveInit").as<Record>();
  if (!init) {
    init = std::make_shared<Record>();
    if (clip.canCarryMembers()) clip.trySet("ResponsiveInit", Value(init));
  }
  if (init->at("widthInit").toNumber() == 0 || init->at("widthInit").isNothing())
    init->put("widthInit", Value(clip.width()));
  if (init->at("heightInit").toNumber() == 0 || init->at("heightInit").isNothing())
    init->put("heightInit", Value(clip.height()));
  double w = init->at("widthInit").toNumber();
  double h = init->at("heightInit").toNumber();

  const Value percent = attributes.at("percent");
  if (entry::has(&attributes, "size")) {
    const double v = rangeValue(entry::text(&attributes, "size"), true, w, percent);
    // A clip measured 0 wide has no proportion to keep: its height stays.
    if (w != 0) h = h * v / w;
    w = v;
  }
  if (entry::has(&attributes, "width"))
    w = rangeValue(entry::text(&attributes, "width"), true, w, percent);
  if (entry::has(&attributes, "height"))
    h = rangeValue(entry::text(&attributes, "height"), false, h, percent);

  const std::string align = entry::text(&attributes, "align");
  std::string gyzmo = entry::text(&attributes, "gyzmo");
  if (gyzmo.empty()) gyzmo = align.empty() ? "left-top" : align;
  if (isSingleWord(gyzmo)) {
    const std::string second = words(align).second;
    gyzmo += "-" + (second.empty() ? std::string("top") : second);
  }
  attributes.put("gyzmo", Value(gyzmo));

  const auto [gh, gv] = words(gyzmo);
  const double cw = clip.width(), ch = clip.height();
  const double dx = gh == "right" ? cw - w : gh == "center" ? (cw - w) / 2 : 0;
  const double dy = gv == "bottom" ? ch - h : gv == "center" ? (ch - h) / 2 : 0;
  Size out;
  out.width = w;
  out.height = h;
  out.xShift = (align.empty() || holds(align, "left")) ? dx : 0;
  out.yShift = (align.empty() || holds(align, "top")) ? dy : 0;
  return out;
}

ResponsiveTools::RecordPtr ResponsiveTools::getSize(const Value& clip, const Value& attributes) {
  auto* object = clip.ptr<DisplayObject>();
  auto out = std::make_shared<Record>();
  if (!object) return out;
  auto own = attributes.as<Record>();
  if (!own) own = std::make_shared<Record>();
  const Size s = sizeOf(*object, *own);
  out->put("width", Value(s.width));
  out->put("height", Value(s.height));
  out->put("xShift", Value(s.xShift));
  out->put("yShift", Value(s.yShift));
  return out;
}

// ---- positions ----

DisplayObject* ResponsiveTools::findByName(DisplayObject& from, std::string_view name) const {
  const auto* container = from.asContainer();
  if (!container) return nullptr;
  for (const auto& child : container->children()) {
    if (child->name() == name) return child.get();
    if (auto* found = findByName(*child, name)) return found;
  }
  return nullptr;
}

double ResponsiveTools::reference(DisplayObject& clip, const std::string& target,
                                  const std::string& word, bool horizontal) {
  const std::string far = horizontal ? "right" : "bottom";
  const auto share = [&](double length) {
    return word == far ? length : word == "center" ? length / 2 : 0;
  };
  if (target == "screen") return share((horizontal ? screen.width : screen.height) / screenRatio);
  if (target == "parent") {
    auto* parent = clip.parent();
    if (!parent) return 0;
    return share(horizontal ? parent->width() : parent->height());
  }
  auto* root = RootLink.value().ptr<DisplayObject>();
  DisplayObject* other = root ? findByName(*root, target) : nullptr;
  if (!other) return 0;
  return (horizontal ? other->x() : other->y()) +
         share(horizontal ? other->width() : other->height());
}

ResponsiveTools::Place ResponsiveTools::placeOf(DisplayObject& clip, Record& attributes,
                                                const Size* standIn) {
  std::string align = entry::text(&attributes, "align");
  double x0 = clip.x(), y0 = clip.y();
  if (!align.empty() && !holds(align, "left")) x0 = 0;
  if (!align.empty() && !holds(align, "top")) y0 = 0;
  // A state without a coordinate of its own keeps the clip's.
  bool xKept = standIn && (align.empty() || holds(align, "left"));
  bool yKept = standIn && (align.empty() || holds(align, "top"));

  const Value percent = attributes.at("percent");
  if (entry::has(&attributes, "position")) {
    const auto parts = split(entry::text(&attributes, "position"), ",");
    x0 = rangeValue(parts[0], true, 0, percent);
    xKept = false;
    if (parts.size() > 1) {
      y0 = rangeValue(parts[1], false, 0, percent);
      yKept = false;
    }
  }

  if (align.empty()) align = "left-top";
  if (isSingleWord(align)) align += "-top";
  attributes.put("align", Value(align));
  std::string target = entry::text(&attributes, "target");
  if (target.empty()) target = "screen";
  attributes.put("target", Value(target));
  std::string xTarget = entry::text(&attributes, "xTarget");
  if (xTarget.empty()) xTarget = target;
  attributes.put("xTarget", Value(xTarget));
  std::string yTarget = entry::text(&attributes, "yTarget");
  if (yTarget.empty()) yTarget = target;
  attributes.put("yTarget", Value(yTarget));
  const auto [ha, va] = words(align);

  const auto axis = [&](const std::string& own, const std::string& word, const std::string& far,
                        const std::string& near, double start, bool horizontal) {
    const double r = reference(clip, own, word, horizontal);
    const bool sameKind =
        (own == "screen" && target == "screen") || (own == "parent" && target == "parent");
    if (sameKind && word == far) return r - start;
    if (!isScreenOrParent(own) && !isScreenOrParent(target) && word == near) return r - start;
    return start + r;
  };
  Place p;
  p.x = axis(xTarget, ha, "right", "left", x0, true);
  p.y = axis(yTarget, va, "bottom", "top", y0, false);

  std::string gyzmo = entry::text(&attributes, "gyzmo");
  if (gyzmo.empty()) gyzmo = align;
  if (isSingleWord(gyzmo)) gyzmo += "-" + va;
  attributes.put("gyzmo", Value(gyzmo));
  const auto [gh, gv] = words(gyzmo);
  const double w = standIn ? standIn->width : clip.width();
  const double h = standIn ? standIn->height : clip.height();
  if (gh == "right") p.x -= w;
  if (gh == "center") p.x -= w / 2;
  if (gv == "bottom") p.y -= h;
  if (gv == "center") p.y -= h / 2;

  if (entry::has(&attributes, "parent")) {
    const auto* root = RootLink.value().ptr<DisplayObject>();
    for (DisplayObject* a = clip.parent(); a && a != root; a = a->parent()) {
      p.x -= restingOffset(*a, true);
      p.y -= restingOffset(*a, false);
    }
  }
  if (xKept) p.x = clip.x();
  if (yKept) p.y = clip.y();
  return p;
}

ResponsiveTools::RecordPtr ResponsiveTools::getPosition(const Value& clip,
                                                        const Value& attributes) {
  auto* object = clip.ptr<DisplayObject>();
  auto out = std::make_shared<Record>();
  if (!object) return out;
  auto own = attributes.as<Record>();
  if (!own) own = std::make_shared<Record>();
  const Place p = placeOf(*object, *own);
  out->put("x", Value(p.x));
  out->put("y", Value(p.y));
  return out;
}

ResponsiveTools::RecordPtr ResponsiveTools::getValues(const Value& id, const Value& clip) {
  auto out = platform::makeRecord({{"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}});
  auto* object = clip.ptr<DisplayObject>();
  if (!object) return out;
  const Value found = getDesignById(clip, id, false);
  Record* attributes = entry::parameters(found);
  if (!attributes) return out;
  bool sized = false;
  for (const Value& key : listParametres->at("size").ptr<List>()->items())
    sized = sized || entry::has(attributes, key.toText());
  if (sized) {
    const Size s = sizeOf(*object, *attributes);
    out->put("width", Value(s.width));
    out->put("height", Value(s.height));
  }
  const Place p = placeOf(*object, *attributes);
  out->put("x", Value(p.x));
  out->put("y", Value(p.y));
  return out;
}

}  // namespace plug
