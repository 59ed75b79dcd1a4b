// Former operations of the legacy layer on single elements: the path from the root
// timeline, sizing by a relative size, the unrotated size set, placing between two points,
// the keyboard focus, colour steps and shades, and restacking by a property. Each counts
// its use with the owner first, and the former operations it runs too.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::Value;

namespace {

const char* const kNoTint = "L'élément n'a pas de couleur actuelle donnée via un SetColor.";

// A colour text or an element's tint, each digit moved by the percentage of 15 (read with
// Hexa2Number, written with Number2Hexa); the element takes the new tint.
Value shade(MiscTools_Obsolete& layer, const Value& given, double percent, const char* operation,
            MiscTools_ObsoleteCopy& copy) {
  std::string text;
  if (given.isText()) {
    text = given.asText();
  } else {
    const Value tint = readMember(given, "CouleurTeinte");
    if (tint.isNothing()) {
      layer.callMethod("TraceErreur", {"WorldTools", operation, kNoTint});
      return Value("");
    }
    text = tint.toText();
  }
  std::string out;
  for (char32_t c : utf8::decode(text)) {
    const double v = layer.callMethod("Hexa2Number", {Value(utf8::encode(c))}).toNumber();
    // The cut is towards zero. At 10 percent a digit 8 gives 9.5, so 9, and at -10 it gives 6.5,
    // so 6; at 4 percent it gives 8.6 and stays 8, at -4 it gives 7.4 and becomes 7. No limit is
    // set here: a 0 at -10 is handed to Number2Hexa as -1.
    out += layer.callMethod("Number2Hexa", {Value(std::trunc(v + percent / 100 * 15))}).toText();
  }
  if (!given.isText()) copy.SetColor(given, out);
  return Value(out);
}

}  // namespace

void MiscTools_Obsolete::registerFormerElementOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  // Outside any root timeline the path starts at the top element; a loop of parents ends.
  addFormer(info, "MyWay", 1, 1, [](T&, const Args& a) {
    std::string path;
    std::vector<const platform::Object*> seen;
    // Names are put in front while climbing. For b inside a on the root timeline, the path is
    // first «.b», then a's parent is the root and gives «root.a.b»; with a as the top element
    // outside any root it gives «a.b». The root itself, or something not displayable, gives an
    // empty text.
    for (Value at = arg(a, 0); displayOf(at) && !displayOf(at)->isRoot();) {
      if (std::find(seen.begin(), seen.end(), at.object()) != seen.end()) break;
      seen.push_back(at.object());
      const std::string name = textOf(readMember(at, "name"));
      const Value parent = parentOf(at);
      if (!displayOf(parent)) {
        path = name + path;
        break;
      }
      if (displayOf(parent)->isRoot()) {
        path = "root." + name + path;
        break;
      }
      path = "." + name + path;
      at = parent;
    }
    return Value(path);
  });

  addFormer(info, "HomotethieBy", 2, 3, [](T& layer, const Args& a) {
    const Value element = arg(a, 0), size = arg(a, 1);
    const double width = numberOf(element, "width"), height = numberOf(element, "height");
    // Only «Max» takes the larger side; any other word takes the smaller.
    const bool byLarger = textOf(opt(a, 2, "Max")) == "Max";
    Value wanted = size;
    if (size.isText()) {
      const std::string text = size.asText();
      const double reference = byLarger ? std::fmax(width, height) : std::fmin(width, height);
      if (utf8::contains(text, "+")) {
        // For 200 by 100 with «Max», «+50» asks for 250 and «*0.5» for 100. The plus may be
        // followed by a minus, so «+-3» reduces. A size that is not a text skips this and is used
        // as it stands.
        wanted = reference + platform::textToNumber(utf8::replaceAll(text, "+", ""));
      } else if (utf8::contains(text, "*")) {
        wanted = reference * platform::textToNumber(utf8::replaceAll(text, "*", ""));
      } else {
        layer.traceErreur("HomotethieBy",
                          Value(makeList({Value("La Taille «" + text + "» n'est pas valide."),
                                          "Si vous voulez une taille relative, vous devez mettre "
                                          "au choix : ",
                                          "« + » ou « * »."})));
        return Value();
      }
    }
    const bool wider = width > height;
    // The side measured above is the one to set: 200 by 100 gives width for the larger and height
    // for the smaller, 100 by 200 the reverse. With equal sides either one holds the same value.
    layer.callMethod("Homotethie", {element, wanted, byLarger == wider ? "width" : "height"});
    return Value();
  });

  addFormer(info, "RealScaleMod", 2, 4, [](T&, const Args& a) {
    const Value element = arg(a, 0);
    const std::string side = textOf(opt(a, 2, "width")), change = textOf(opt(a, 3, ""));
    const double amount = arg(a, 1).toNumber();
    // Left before anything is written, as leaving later would keep the rotation at 0.
    if (!change.empty() && change != "Addition" && change != "Soustraction") return Value();
    const Value rotation = readMember(element, "rotation");
    // Width and height of a turned element are those of the box around it. At rotation 0 they are
    // its own, so the current size must be read, and the new one written, between this line and
    // the one that puts the rotation back.
    writeMember(element, "rotation", 0);
    const double current = numberOf(element, side);
    writeMember(element, side,
                change.empty()         ? amount
                : change == "Addition" ? current + amount
                                       : current - amount);
    writeMember(element, "rotation", rotation);
    return Value();
  });

  addFormer(info, "IsLiaison", 3, 5, [](T& layer, const Args& a) {
    const Value clip = arg(a, 0), first = arg(a, 1), second = arg(a, 2), offset = arg(a, 3);
    const double ox = offset.isObject() ? numberOf(offset, "x") : 0;
    const double oy = offset.isObject() ? numberOf(offset, "y") : 0;
    // The clip goes to the middle: between (0, 0) and (30, 40) without offset it stands at (15,
    // 20). Its width is then the distance between the points plus the optional fifth argument, set
    // through RealScaleMod so that a rotation it already has does not distort it.
    writeMember(clip, "x", (numberOf(first, "x") + numberOf(second, "x")) / 2 + ox);
    writeMember(clip, "y", (numberOf(first, "y") + numberOf(second, "y")) / 2 + oy);
    const double length = layer.callMethod("GimmeDistance", {first, second}).toNumber();
    layer.callMethod("RealScaleMod", {clip, Value(length + opt(a, 4, 0).toNumber())});
    writeMember(clip, "rotation", layer.callMethod("RegardTo", {first, second}));
    return Value();
  });

  addFormer(info, "FocusSur", 1, 1, [](T&, const Args& a) {
    auto* d = displayOf(arg(a, 0));
    auto target = std::dynamic_pointer_cast<platform::InteractiveObject>(
        arg(a, 0).isObject() ? arg(a, 0).asObject() : nullptr);
    // An element off the stage, or one that is not interactive, is passed over without a report.
    if (d && target && d->stage()) d->stage()->setFocus(target);
    return Value();
  });

  addFormer(info, "NextColor", 2, 2, [](T& layer, const Args& a) {
    const Value element = arg(a, 0), colour = arg(a, 1);
    const Value current = readMember(element, "CouleurActuelle");
    // A record means the element has had a first colour. Only the goal changes, and the step is
    // added again since it removes itself on arrival. If it is still running, the extra entry goes
    // with the first one, because RemoveEvents erases every match.
    if (current.isObject()) {
      writeMember(current, "NouvelleCouleur", colour);
      layer.addFrameStep(element, current, "Boucle");
      return Value();
    }
    // The first colour is shown at once; the record made below has no goal yet, and no step is
    // registered until a second call.
    layer.copy_->SetColor(element, colour);
    std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
    std::weak_ptr<platform::Object> weakElement = element.isObject() ? element.asObject() : nullptr;
    // Each frame every digit that differs moves one step; a digit whose text stays is not
    // moving, so a step towards a character that is no digit ends too.
    auto step = platform::Function::make(
        [weakLayer, weakElement](const Args&) {
          auto l = std::static_pointer_cast<T>(weakLayer.lock());
          auto e = weakElement.lock();
          if (!l || !e) return Value();
          const Value el(e);
          const Value record = readMember(el, "CouleurActuelle");
          const std::u32string shown = utf8::decode(textOf(readMember(record, "Couleur")));
          const std::u32string aimed = utf8::decode(textOf(readMember(record, "NouvelleCouleur")));
          std::string now;
          bool moved = false;
          // Taking hexadecimal digits, «20» aimed at «05» is shown as «11», «02», «03», «04»,
          // «05»; the sixth frame finds nothing moved and removes the step. The loop follows the
          // length of the shown text, and positions past the end of a shorter goal are compared
          // with an empty text.
          for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::string digit = utf8::encode(shown[i]);
            const std::string goal = i < aimed.size() ? utf8::encode(aimed[i]) : "";
            if (digit == goal) {
              now += digit;
              continue;
            }
            const double from = l->callMethod("Hexa2Number", {Value(digit)}).toNumber();
            const double to = l->callMethod("Hexa2Number", {Value(goal)}).toNumber();
            const double next = from < to ? from + 1 : from > to ? from - 1 : from;
            const std::string written = l->callMethod("Number2Hexa", {Value(next)}).toText();
            moved = moved || written != digit;
            now += written;
          }
          writeMember(record, "Couleur", Value(now));
          l->copy_->SetColor(el, Value(now));
          if (!moved) l->removeFrameStep(el, record, "Boucle");
          return Value();
        },
        0, -1, "Boucle");
    writeMember(
        element, "CouleurActuelle",
        Value(platform::makeRecord({{"Couleur", Value(textOf(colour))}, {"Boucle", Value(step)}})));
    return Value();
  });

  addFormer(info, "Assombrie", 1, 2, [](T& layer, const Args& a) {
    return shade(layer, arg(a, 0), -opt(a, 1, 10).toNumber(), "Assombrir", *layer.copy_);
  });
  addFormer(info, "Eclaircie", 1, 2, [](T& layer, const Args& a) {
    return shade(layer, arg(a, 0), opt(a, 1, 10).toNumber(), "Eclaircie", *layer.copy_);
  });

  addFormer(info, "SetRandomNearColor", 1, 3, [](T& layer, const Args& a) {
    const Value element = arg(a, 0);
    if (readMember(element, "CouleurTeinte").isNothing()) {
      layer.traceErreur("SetRandomNearColor", Value(kNoTint));
      return Value();
    }
    // The sign picks the operation and the amount is passed as positive: -4 becomes an Assombrie
    // of 4, which shade receives as -4 again.
    const double drawn = layer.copy_->Random(opt(a, 1, -10), opt(a, 2, 10));
    if (drawn > 0)
      layer.callMethod("Eclaircie", {element, drawn});
    else
      layer.callMethod("Assombrie", {element, -drawn});
    return Value();
  });

  // The ordering of TabOrdreObjet, reversed, each child put on top in turn.
  addFormer(info, "PlanBy", 2, 3, [](T& layer, const Args& a) {
    auto* container = containerOf(arg(a, 0));
    if (!container) return Value();
    const std::string key = textOf(arg(a, 1));
    auto records = std::make_shared<List>();
    for (const Value& child : childrenOf(arg(a, 0)))
      records->push(
          Value(platform::makeRecord({{"Clip", child}, {"Valeur", readMember(child, key)}})));
    const Value ordered =
        layer.callMethod("TabOrdreObjet", {Value(records), "Valeur", opt(a, 2, "Croissant")});
    std::vector<Value> items = itemsOf(ordered);
    std::reverse(items.begin(), items.end());
    // The last one raised ends on top, so for an order A, B, C the reversed walk raises C, B, A
    // and A is on top. An entry whose clip no longer sits in this container is passed, since
    // setChildIndex needs a direct child.
    for (const Value& r : items)
      if (auto child = readMember(r, "Clip").as<platform::DisplayObject>();
          child && child->parent() == container)
        container->setChildIndex(child.get(), container->numChildren() - 1);
    return Value();
  });
}

}  // namespace kaLIpe
