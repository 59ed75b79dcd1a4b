// Former deferred calls of the legacy layer: countdowns on the carrier TransitionRebours,
// repetitions on TransitionInstant (both stepped through the former event registry) and
// named repeating timers. Each counts its use with the owner first.
#include <algorithm>

#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/core/Runtime.h"
#include "platform/display/GuardedCall.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::makeList;
using platform::Value;

namespace {

// The loop is looked up at each use, so timers are set and cleared on that of the runtime then
// current.
platform::MainLoop& loop() {
  return platform::Runtime::current().loop();
}

}  // namespace

void MiscTools_Obsolete::registerFormerDeferredOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  addFormer(info, "Rebours", 1, 4, [](T& layer, const Args& a) {
    const Value element = arg(a, 0), support = arg(a, 1), framesGiven = opt(a, 2, 1);
    Value frames = framesGiven, stack = opt(a, 3, "");
    // A number in second place is the frame count, and the third argument then serves as the stack
    // text unless it equals 1, the default. So (f, 30, "Menu") and (f, null, 30, "Menu") start the
    // same countdown.
    if (support.isNumber()) {
      frames = support;
      if (!platform::looseEquals(framesGiven, Value(1))) stack = framesGiven;
    }
    // A count below 0 would never come to its launch: it counts as 0.
    const double count = std::max(0.0, frames.toInteger());
    const auto carrier = layer.TransitionRebours;
    const Value holder(carrier);
    std::string name = layer.freeFormerName(holder, "Rebours");
    const std::string text = textOf(stack);
    // The two marks are removed to find the countdown's name, so "Menu", "MenuContre" and
    // "MenuAddition" all address Menu. With 5 frames left and a count of 10, the first changes
    // nothing, the second sets 10 and the third gives 15. If no such countdown runs, each of them
    // starts one.
    const std::string stackName =
        utf8::replaceAll(utf8::replaceAll(text, "Contre", ""), "Addition", "");
    if (!stackName.empty()) {
      if (readMember(holder, stackName).isNothing()) {
        name = stackName;
      } else {
        // The running countdown keeps its element; its count may change.
        const std::string key = stackName + "_Compte";
        if (utf8::contains(text, "Contre"))
          carrier->trySet(key, count);
        else if (utf8::contains(text, "Addition"))
          carrier->trySet(key, std::max(0.0, carrier->tryGet(key).toNumber() + count));
        return Value();
      }
    }
    carrier->trySet(name + "_Compte", count);
    // Held weakly, because the layer's own carrier stores the step: a strong pointer would tie the
    // two together and keep the layer alive.
    std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
    auto step = platform::Function::make(
        [weakLayer, name, element](const Args&) {
          auto l = std::static_pointer_cast<T>(weakLayer.lock());
          if (!l) return Value();
          const auto& c = l->TransitionRebours;
          const double left = c->tryGet(name + "_Compte").toNumber();
          // The launch comes on the step after the count reaches 0: a count of 2 goes to 1, then
          // 0, and launches on the third step. A count of 0 launches on the first.
          if (left > 0) {
            c->trySet(name + "_Compte", left - 1);
            return Value();
          }
          // The step and both members are cleared before the launch, so the element may start a
          // countdown under the same name. Clearing afterwards would wipe out that new one.
          l->removeFrameStep(Value(c), Value(c), name);
          c->trySet(name, Value::null());
          c->trySet(name + "_Compte", Value::null());
          l->copy_->Launch(element);
          return Value();
        },
        0, -1, name);
    // The step is stored under its name before it is registered, since the registration is given
    // only the carrier and that name.
    carrier->trySet(name, Value(step));
    layer.addFrameStep(holder, holder, name);
    return Value();
  });

  addFormer(info, "MultiRebours", 1, 1, [](T& layer, const Args& a) {
    int position = 0;
    for (const Value& member : itemsOf(arg(a, 0))) {
      // Counted before the checks, so the position traced is the member's place in the list,
      // starting at 1. A refused member does not stop those after it.
      ++position;
      if (!isPlainRecord(member)) {
        layer.copy_->TraceIfNotBe(member, "Object", "WorldTools", "MultiRebours",
                                  Value("n°" + std::to_string(position) + " de l'Ensemble "));
        continue;
      }
      if (!layer.copy_->TraceIfNotKey(member, Value(makeList({"Fonction", "Frames"})), "WorldTools",
                                      "MultiRebours", "Ensemble"))
        continue;
      const Value stack = readMember(member, "Empile");
      // The second argument is left undefined so that Rebours reads the frames from the third
      // place and the stack text from the fourth.
      layer.callMethod("Rebours",
                       {readMember(member, "Fonction"), Value(), readMember(member, "Frames"),
                        stack.isNothing() ? Value("") : stack});
    }
    return Value();
  });

  addFormer(info, "Instant", 1, 2, [](T& layer, const Args& a) {
    const Value element = arg(a, 0);
    const double count = opt(a, 1, 10).toInteger();
    // Fewer than one frame: nothing to run, and no step that would never end.
    if (!(count >= 1)) return Value();
    const auto carrier = layer.TransitionInstant;
    const Value holder(carrier);
    const std::string name = layer.freeFormerName(holder, "Instant");
    // The count is kept with the step and not on the carrier, so no later call can change it,
    // unlike a countdown's.
    auto left = std::make_shared<double>(count);
    std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
    auto step = platform::Function::make(
        [weakLayer, name, element, left](const Args&) {
          auto l = std::static_pointer_cast<T>(weakLayer.lock());
          if (!l) return Value();
          // Every step launches the element, the last one included: a count of 3 launches on three
          // steps, with 3, 2 and 1 left. The last step is removed before its launch, which also
          // frees its name for a new repetition started by the element.
          if (*left <= 1) {
            const Value c(l->TransitionInstant);
            l->removeFrameStep(c, c, name);
            l->TransitionInstant->trySet(name, Value::null());
          }
          *left -= 1;
          l->copy_->Launch(element);
          return Value();
        },
        0, -1, name);
    carrier->trySet(name, Value(step));
    layer.addFrameStep(holder, holder, name);
    return Value();
  });

  addFormer(info, "AddIntervale", 2, 4, [](T& layer, const Args& a) {
    const std::string key = textOf(arg(a, 0));
    const Value element = arg(a, 1), period = opt(a, 2, 25);
    // A key holds one timer at a time. Without this removal the older timer's entry would be
    // overwritten below and its id lost to RemoveIntervale.
    if (layer.StockElementsIntervale->at(key).isObject())
      layer.callMethod("RemoveIntervale", {Value(key)});
    const Value link = arg(a, 3).isNothing() ? Value(platform::makeRecord()) : arg(a, 3);
    std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
    // Shared with the tick because the tick is built before the loop hands out the id, which is
    // filled in once the timer is set.
    auto id = std::make_shared<double>(0);
    auto tick = platform::Function::make(
        [weakLayer, key, element, link, id](const Args&) {
          auto l = std::static_pointer_cast<T>(weakLayer.lock());
          // With the layer gone its registry cannot be reached, so the timer ends itself through
          // its own id.
          if (!l) {
            loop().clearTimer(static_cast<platform::MainLoop::TimerId>(*id));
            return Value();
          }
          // An error of the element is traced; the link is tested all the same.
          platform::guardedCall("AddIntervale", [&] { l->copy_->Launch(element); });
          // The timer goes on as long as the search for the link finds something. The test follows
          // the launch, so the element runs at least once.
          if (!l->callMethod("Search", {link}).isEmpty()) return Value();
          // The launch may have removed this key or given it to a new timer. Only when the entry
          // still carries this id is the key removed; otherwise removing by key would stop the
          // newer timer, so this one clears just itself.
          if (l->StockElementsIntervale->at(key).get("Intervale").toNumber() == *id)
            l->callMethod("RemoveIntervale", {Value(key)});
          else
            loop().clearTimer(static_cast<platform::MainLoop::TimerId>(*id));
          return Value();
        },
        0, -1, key);
    *id = loop().setInterval(period.toNumber(), [tick] { tick->call({}); });
    layer.StockElementsIntervale->put(
        key, Value(platform::makeRecord({{"Boucle", Value(tick)}, {"Intervale", *id}})));
    // The id is what the loop knows the timer by; RemoveIntervale takes the key instead.
    return Value(*id);
  });

  addFormer(info, "RemoveIntervale", 1, 1, [](T& layer, const Args& a) {
    const std::string key = textOf(arg(a, 0));
    const Value entry = layer.StockElementsIntervale->at(key);
    // An unknown or already removed key does nothing, so the removal may be repeated.
    if (!entry.isObject()) return Value();
    loop().clearTimer(static_cast<platform::MainLoop::TimerId>(entry.get("Intervale").toNumber()));
    layer.StockElementsIntervale->erase(key);
    return Value();
  });
}

}  // namespace kaLIpe
