// Former copying operations of the legacy layer: fields onto a target (merging records in
// the perfect form), the fields, frames and registrations of one element onto another, and
// a whole copy of an element. Each counts its use with the owner first, and the former
// operations it runs too.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/display/MovieClip.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::Value;

namespace {

bool readsAsNumber(const Value& v) {
  if (v.isNumber()) return true;
  return v.isText() && !v.asText().empty() && !std::isnan(platform::textToNumber(v.asText()));
}

bool setNumber(const Value& holder, const char* key, double& out) {
  bool failed = false;
  const Value v = readMember(holder, key, &failed);
  out = v.toNumber();
  return !failed && v.isNumber() && out != 0;
}

// The copy's settings: the keys left out, and the rotation held back to be set last when
// the source gives a size with it.
struct CopyPlan {
  std::vector<std::string> rejected;
  bool rotationLast = false;
  Value rotation;
};

CopyPlan planCopy(MiscTools_Obsolete& layer, const Value& source, const Value& rejected) {
  CopyPlan plan;
  const Value keys = layer.callMethod("DefaultNotVoid", {rejected, Value(makeList({}))});
  if (keys.isList())
    for (const Value& k : itemsOf(keys)) plan.rejected.push_back(textOf(k));
  else
    plan.rejected.push_back(textOf(keys));
  double rotation = 0, width = 0, height = 0;
  plan.rotationLast = setNumber(source, "rotation", rotation) &&
                      (setNumber(source, "width", width) || setNumber(source, "height", height));
  plan.rotation = rotation;
  return plan;
}

bool refused(const CopyPlan& plan, const std::string& key) {
  return (plan.rotationLast && key == "rotation") ||
         std::find(plan.rejected.begin(), plan.rejected.end(), key) != plan.rejected.end();
}

// One value written as TakeAll writes it: a flag of the target stays a flag.
Value copied(const Value& current, const Value& v, const Value& options, bool withTexts,
             MiscTools_ObsoleteCopy& copy) {
  Value out = v;
  if (current.isBool())
    out = Value((v.isBool() && v.asBool()) || (v.isText() && v.asText() == "true"));
  const Value multiplier = readMember(options, "Multiplicateur");
  if (!multiplier.isNothing() && readsAsNumber(out)) out = out.toNumber() * multiplier.toNumber();
  if (withTexts && readMember(options, "StringOrNumber").toBool()) out = copy.StringOrNumber(out);
  return out;
}

}  // namespace

void MiscTools_Obsolete::registerFormerCopyOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  addFormer(info, "TakeAll", 2, 4, [](T& layer, const Args& a) {
    const Value target = arg(a, 0), source = arg(a, 1), options = arg(a, 3);
    const CopyPlan plan = planCopy(layer, source, arg(a, 2));
    for (const std::string& key : keysOf(source)) {
      const Value v = readMember(source, key);
      if (v.isNothing() || refused(plan, key)) continue;
      writeMember(target, key, copied(readMember(target, key), v, options, true, *layer.copy_));
    }
    if (plan.rotationLast) writeMember(target, "rotation", plan.rotation);
    return Value();
  });

  // Records are merged level by level on an explicit stack, each level a call of its own; a
  // record met again inside itself is passed over.
  addFormer(info, "TakeAllPerfect", 2, 4, [](T& layer, const Args& a) {
    const Value rejected = arg(a, 2), options = arg(a, 3);
    struct Level {
      Value target, source;
      CopyPlan plan;
      std::vector<std::string> keys;
      std::size_t at = 0;
    };
    std::vector<Level> stack;
    auto begin = [&](const Value& target, const Value& source) {
      stack.push_back({target, source, planCopy(layer, source, rejected), keysOf(source), 0});
    };
    begin(arg(a, 0), arg(a, 1));
    while (!stack.empty()) {
      Level& level = stack.back();
      if (level.at >= level.keys.size()) {
        if (level.plan.rotationLast) writeMember(level.target, "rotation", level.plan.rotation);
        stack.pop_back();
        continue;
      }
      const std::string key = level.keys[level.at++];
      const Value v = readMember(level.source, key);
      if (v.isNothing() || refused(level.plan, key)) continue;
      const Value current = readMember(level.target, key);
      if (isPlainRecord(v) && current.isObject()) {
        const bool again = std::any_of(stack.begin(), stack.end(), [&](const Level& l) {
          return l.source.object() == v.object() || l.target.object() == current.object();
        });
        if (again) continue;
        const Value into = current;
        layer.countUse("TakeAllPerfect");
        begin(into, v);
        continue;
      }
      writeMember(level.target, key,
                  isPlainRecord(v) ? v : copied(current, v, options, false, *layer.copy_));
    }
    return Value();
  });

  addFormer(info, "Mimetisme", 2, 3, [](T& layer, const Args& a) {
    const Value fields = arg(a, 2).isNothing()
                             ? layer.callMethod("ExtractAll", {arg(a, 1)})
                             : layer.callMethod("ExtractAll", {arg(a, 1), arg(a, 2)});
    // The rotation comes last. A size taken from a turned element is its unrotated size:
    // its turned bounds, given before the rotation, would make the clip larger.
    if (auto* record = fields.ptr<platform::Record>(); record && record->contains("rotation")) {
      const Value rotation = record->at("rotation");
      record->erase("rotation");
      record->put("rotation", rotation);
      if (rotation.toNumber() != 0) {
        const auto unrotated = layer.copy_->GetRealScale(arg(a, 1));
        for (const char* side : {"width", "height"})
          if (record->contains(side)) record->put(side, unrotated->at(side));
      }
    }
    layer.callMethod("TakeAll", {arg(a, 0), fields});
    return Value();
  });

  addFormer(info, "AnimaMimetisme", 2, 3, [](T& layer, const Args& a) {
    const Value clip = arg(a, 0), source = arg(a, 1);
    const Value root = arg(a, 2).isNothing() ? source : arg(a, 2);
    auto playFrom = [](const Value& target, const Value& frame) {
      auto* c = clipOf(target);
      if (!c) throw platform::ScriptError("not a timeline", platform::ScriptError::Type::TypeError);
      c->gotoFrame(frame.toInt32(), true);
    };
    playFrom(clip, readMember(root, "currentFrame"));
    // Each named child, then its own children, depth first; a failure for one child passes
    // over it and what it holds.
    auto children = childrenOf(source);
    std::vector<Value> pending(children.rbegin(), children.rend());
    while (!pending.empty()) {
      const Value child = pending.back();
      pending.pop_back();
      if (utf8::contains(textOf(readMember(child, "name")), "instance")) continue;
      try {
        auto names = layer.callMethod("Element2Array", {child, root}).as<List>();
        if (!names) continue;
        auto rest = names->shallowCopy();
        if (!rest->empty()) rest->erase(0);
        playFrom(layer.callMethod("Array2Element", {Value(rest), clip}),
                 readMember(child, "currentFrame"));
        const auto below = childrenOf(child);
        pending.insert(pending.end(), below.rbegin(), below.rend());
      } catch (const platform::ScriptError&) {
      }
    }
    return Value();
  });

  addFormer(info, "EventsMimetisme", 2, 2, [](T& layer, const Args& a) {
    const auto entries = itemsOf(readMember(arg(a, 1), "EvenementsImplantes"));
    for (const Value& e : entries) {
      const auto* item = e.ptr<List>();
      if (!item) continue;
      layer.callMethod(
          "AddEvents",
          {arg(a, 0),
           Value(makeList({item->at(0), item->at(1), item->at(2), Value(item->at(3).toBool())}))});
    }
    return Value();
  });

  addFormer(info, "Duplicate", 1, 4, [](T& layer, const Args& a) {
    const Value clip = arg(a, 0);
    try {
      const Value where = arg(a, 2).isNothing() ? parentOf(clip) : arg(a, 2);
      const Value name = textOf(arg(a, 1)).empty() ? readMember(clip, "name") : arg(a, 1);
      const Value cls = layer.callMethod("ClasseTo", {clip});
      if (cls.isNothing()) return Value();
      const Value made = layer.copy_->NewElement(cls, where, name);
      if (made.isNothing()) return Value();
      layer.callMethod("Mimetisme", {made, clip});
      layer.callMethod("AnimaMimetisme", {made, clip});
      layer.callMethod("TakeAll", {made, clip, "EvenementsImplantes"});
      layer.callMethod("EventsMimetisme", {made, clip});
      return made;
    } catch (const platform::ScriptError&) {
      return Value();
    }
  });
}

}  // namespace kaLIpe
