// The frame tween: per-frame values precomputed along a speed curve, set one per frame
// event, then a final launch element; the fade-out before destruction, the stepped tint
// and the number clamp.
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// One part of a tween's way with one percentage: the start, N - 1 steps whose lengths
// deviate from the linear step linearly from v to -v percent, then the end itself.
void morphPart(std::vector<double>& out, double start, double end, int steps, double v) {
  out.push_back(start);
  // With 0 or 1 step there is nothing in between, and the division by steps - 1 below is avoided.
  // The result still holds at least two values.
  if (steps <= 1) {
    out.push_back(end);
    return;
  }
  const double step = (end - start) / steps;
  double at = start;
  for (int i = 0; i < steps - 1; ++i) {
    // From 0 to 100 in 5 steps with v = 100, the linear step is 20 and the deviations are 100, 50,
    // 0 and -50. The lengths are then 40, 30, 20 and 10, giving 0, 40, 70, 90, 100 and the end,
    // 100.
    const double deviation = v == 0 ? 0 : v - 2 * v * i / (steps - 1);
    at += step * (1 + deviation / 100);
    out.push_back(at);
  }
  // The end is written as given, not summed, so rounding cannot leave the last value beside the
  // target.
  out.push_back(end);
}

int wholeSteps(const Value& steps) {
  const double n = steps.toNumber();
  // Halves round away from zero, so 12.5 gives 13. Zero, negative, infinite and NaN counts give 0,
  // which morphPart treats as a direct jump from start to end.
  return std::isfinite(n) && n > 0 ? static_cast<int>(std::lround(n)) : 0;
}

// The type, speed and curve of a fade, from separate arguments or from one text of one to
// three blank-separated words.
struct Fade {
  Value type, speed, curve;
};

Fade readFade(const Value& type, const Value& speed, const Value& curve) {
  Fade f{type, speed, curve};
  if (!type.isText()) return f;
  const auto words = utf8::split(type.asText(), " ");
  // "Taille 15 Natural" sets all three; with two words the separate curve argument stays in force.
  // Any other number of words leaves the arguments as they came.
  if (words.size() == 2 || words.size() == 3) {
    f.type = words[0];
    f.speed = platform::textToNumber(words[1]);
    if (words.size() == 3) f.curve = words[2];
  }
  return f;
}

}  // namespace

// A positive percentage starts fast and ends slowly, a negative one the reverse; several
// percentages share the way equally. Beyond 100 the motion turns back: at -200 the first step has
// length 1 - 2 = -1 times the linear one, and at 200 the last step does.
MiscTools::RecordPtr MiscTools::speedCurveTable() {
  auto curve = [](std::initializer_list<Value> p) { return Value(platform::makeList(p)); };
  return platform::makeRecord({{"Constant", curve({0})},
                               {"Deceleration", curve({100})},
                               {"Acceleration", curve({-100})},
                               {"Natural", curve({-100, 100})},
                               {"Mecanical", curve({100, -100})},
                               {"DoubleNature", curve({100, -100, 100, -100})},
                               {"DoubleMecanical", curve({100, -100, 100, -100})},
                               {"Bounce", curve({-200, 200})},
                               {"SuperBounce", curve({-400, 400})},
                               {"MegaBounce", curve({-600, 600})}});
}

void MiscTools::registerTweenOperations(Table& t) {
  static const Value kTen = 10, kTwenty = 20, kConstant = "Constant", kAlpha = "Alpha";
  t.add("Next", 1, 7, [](MiscTools& m, const Args& a) {
    m.Next(arg(a, 0), arg(a, 1), opt(a, 2, Value::null()), opt(a, 3, kTen), opt(a, 4, kConstant),
           opt(a, 5, Value::null()), opt(a, 6, Value::null()));
    return Value();
  });
  t.add("MorphNumber", 2, 4, [](MiscTools& m, const Args& a) {
    return m.MorphNumber(arg(a, 0), arg(a, 1), opt(a, 2, 10), opt(a, 3, "Constant"));
  });
  t.add("BumpNumber", 1, 3, [](MiscTools& m, const Args& a) {
    return m.BumpNumber(arg(a, 0), opt(a, 1, NAN), opt(a, 2, NAN));
  });
  t.add("Disappear", 1, 4, [](MiscTools& m, const Args& a) {
    m.Disappear(arg(a, 0), opt(a, 1, kAlpha), opt(a, 2, kTwenty), opt(a, 3, kConstant));
    return Value();
  });
  t.add("SetNextColor", 2, 2, [](MiscTools& m, const Args& a) {
    m.SetNextColor(arg(a, 0), arg(a, 1));
    return Value();
  });
}

// ---- MorphNumber ----

std::vector<double> MiscTools::curvePercentages(const Value& curve) {
  std::vector<double> out;
  if (curve.isNumber()) return {curve.asNumber()};
  if (curve.isText()) {
    const double n = platform::textToNumber(curve.asText());
    // A text such as "50" is a percentage, not a name. An empty text skips this and goes to the
    // lookup by name.
    if (!curve.asText().empty() && !std::isnan(n)) return {n};
    const Value known = SpeedCurvList->at(curve.asText());
    if (!known.isNothing()) {
      for (const Value& p : itemsOf(CapsuleArray(known))) out.push_back(p.toNumber());
      // The result is never empty: a curve without entries reads as 0, the linear motion.
      return out.empty() ? std::vector<double>{0} : out;
    }
    TraceError(edition_.classWord, "MorphNumber",
               Value(platform::makeList({Value("La vitesse «" + curve.asText() + "» n'existe pas."),
                                         "Les vitesses nominatives existantes sont : "})));
    TraceKeys(Value(SpeedCurvList));
    // After the report an unknown name still gives the linear percentage, so the caller has a
    // usable curve.
    return {0};
  }
  for (const Value& p : itemsOf(curve)) out.push_back(p.toNumber());
  return out.empty() ? std::vector<double>{0} : out;
}

std::vector<double> MiscTools::morphValues(double start, double end, int steps,
                                           const std::vector<double>& curve) {
  std::vector<double> out;
  // One percentage keeps the start among the values, so 5 steps give 6 values. The list form below
  // begins after the start.
  if (curve.size() <= 1) {
    morphPart(out, start, end, steps, curve.empty() ? 0 : curve[0]);
    return out;
  }
  // A list cuts the way into equal parts, each with its own percentage; each part's first
  // value (where the previous part ended) is dropped.
  const auto parts = static_cast<int>(curve.size());
  // The share is rounded up: 10 steps in 4 parts give (10 + 3) / 4 = 3.
  const int share = (steps + parts - 1) / parts;
  std::vector<double> part;
  double from = start;
  for (int k = 0; k < parts; ++k) {
    const double to = start + (end - start) / parts * (k + 1);
    // In that example the first three parts take 3 steps each; for the fourth, 9 + 3 exceeds 10,
    // so it takes 10 / 4 = 2. Even a part with 0 steps adds one value, its end.
    const int n = static_cast<int>(out.size()) + share > steps ? steps / parts : share;
    part.clear();
    morphPart(part, from, to, n, curve[static_cast<std::size_t>(k)]);
    out.insert(out.end(), part.begin() + 1, part.end());
    from = part.back();
  }
  return out;
}

MiscTools::ListPtr MiscTools::MorphNumber(const Value& start, const Value& end, const Value& steps,
                                          const Value& curve) {
  // Next computes its values through the same calls, so this list matches what a tween with these
  // arguments sets. From 0 to 100 in 5 constant steps it is 0, 20, 40, 60, 80, 100.
  const auto values =
      morphValues(start.toNumber(), end.toNumber(), wholeSteps(steps), curvePercentages(curve));
  auto out = std::make_shared<List>();
  out->items().assign(values.begin(), values.end());
  return out;
}

double MiscTools::BumpNumber(const Value& number, const Value& min, const Value& max) {
  double lo = min.toNumber(), hi = max.toNumber();
  // An array in the first place carries both bounds, and `max` is then ignored. A bound it lacks
  // becomes NAN.
  if (isKind(min, "Array")) {
    const auto bounds = itemsOf(min);
    lo = bounds.size() > 0 ? bounds[0].toNumber() : NAN;
    hi = bounds.size() > 1 ? bounds[1].toNumber() : NAN;
  }
  const double n = number.toNumber();
  // Comparisons with NAN are false, so a missing bound leaves its side open and a NAN number comes
  // back unchanged. If the bounds cross, a number below the lower one gets the lower one.
  if (n < lo) return lo;
  if (n > hi) return hi;
  return n;
}

// ---- Next ----

void MiscTools::Next(const Value& name, const Value& element, const Value& targets,
                     const Value& frames, const Value& curve, const Value& final,
                     const Value& options) {
  Value tweenName = name, el = element, to = targets, count = frames, speed = curve, end = final,
        opts = options;
  if (!name.isText()) {
    // Short form: every argument one place earlier, under the name "NextTransition". The
    // shifted defaults read as the defaults: a curve of 10 as "Constant", a final
    // "Constant" as none.
    tweenName = "NextTransition";
    el = name;
    to = element;
    count = targets;
    speed = frames;
    end = curve;
    opts = final;
    if (count.isNothing() || count.toNumber() == 0) count = 10;
    // A 10 followed by a real final is kept as a percentage; only with no final, or the shifted
    // "Constant", is it the default frame count.
    if (speed.isNothing() || (speed.isNumber() && speed.asNumber() == 10 &&
                              (end.isNothing() || (end.isText() && end.asText() == "Constant"))))
      speed = "Constant";
    if (end.isText() && end.asText() == "Constant") end = Value::null();
  }
  const std::string key = tweenName.toText();
  auto optionRecord = opts.as<Record>();
  if (!optionRecord) optionRecord = std::make_shared<Record>();
  // The default is put into the caller's own record when one was given, so it shows there after
  // the call.
  if (optionRecord->at("BlendMode").isNothing()) optionRecord->put("BlendMode", true);

  // States: named targets with their own speed, curve and final.
  const Value states = edition_.tweenStates ? readMember(el, "States") : Value();
  // States are consulted only when no targets were passed; explicit targets win over a state of
  // the same name.
  if (!to.toBool() && states.isObject() && !readMember(states, key).isNothing()) {
    to = readMember(states, key);
    Value params = readMember(states, key + "Parameters");
    if (!params.isObject()) {
      params = Value(std::make_shared<Record>());
      writeMember(states, key + "Parameters", params);
    }
    // A state's own parameter comes first, then the one shared by all states, then the fallback.
    // Values that read as false, such as 0, count as unset.
    auto pick = [&](const char* field, const Value& fallback) {
      const Value own = readMember(params, field);
      if (own.toBool()) return own;
      const Value shared = readMember(states, field);
      return shared.toBool() ? shared : fallback;
    };
    count = pick("speed", count);
    if (count.toNumber() == 0) count = 10;
    speed = pick("transition", speed);
    // The fallback here is null, so a final passed to Next does not carry over to a state.
    end = pick("fonctionFinal", Value::null());
  }
  if (end.isText() && edition_.launchWords) end = ValueToLaunch(end, el);

  // A running tween of the same name is replaced: its final never runs.
  const std::string loopName = "Next" + key + "Loop";
  // The member named after the tween holds its handler while it runs and is cleared at the end, so
  // a value there means a listener is still to be removed.
  if (!readMember(el, key).isNothing())
    RemoveEvents(el, Value(), Value(), loopName, true,
                 Value(platform::makeRecord({{"error", false}})));

  // The targets are copied because each one is replaced by its queue below; the caller's record
  // stays as it was and can be used again.
  auto change = std::make_shared<Record>();
  for (const std::string& k : keysOf(to)) change->put(k, readMember(to, k));
  writeMember(el, key + "Change", Value(change));
  writeMember(el, key + "Final", end);
  if (edition_.tweenEndOptions) writeMember(el, key + "Parametres", Value(optionRecord));
  // In "layer" mode the element and its children are composed first and then faded as one image;
  // otherwise overlapping children would show through each other.
  if (change->contains("alpha"))
    if (auto* d = displayOf(el))
      d->setBlendMode(optionRecord->at("BlendMode").toBool() ? "layer" : "normal");

  const int steps = wholeSteps(count);
  const auto percentages = curvePercentages(speed);
  for (const std::string& k : change->keys()) {
    // The start is the property's present value, so a tween that replaces a running one goes on
    // from where the element stands.
    const auto values = morphValues(numberOf(el, k), change->at(k).toNumber(), steps, percentages);
    auto queue = std::make_shared<List>();
    queue->items().assign(values.begin(), values.end());
    change->put(k, Value(queue));
  }

  auto state = std::make_shared<TweenRun>();
  state->element = el;
  state->name = key;
  state->change = change;
  state->finalElement = end;
  state->options = optionRecord;
  // The handler is stored on the element and may outlive the tools. A weak pointer keep neither
  // alive for the other, and a late frame event then does nothing.
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  auto handler = platform::Function::make(
      [self, state](const Args&) {
        if (auto m = self.lock()) m->stepTween(*state);
        return Value();
      },
      0, -1, loopName);
  // The handler must be in its member before the listener is added, since the listener may refer
  // to it by that member's name.
  writeMember(el, key, Value(handler));
  AddEvents(el, stepListener(el, key, Value(handler)), "ENTER_FRAME", loopName);
}

void MiscTools::stepTween(TweenRun& run) {
  const Value el = run.element.value();
  if (el.isNothing()) return;
  auto* target = el.object();
  bool left = false;
  // Each property has its own queue and gives up one value per frame. A queue that runs out
  // becomes null and is skipped from then on, while longer ones go on.
  run.change->map().forEachMutable([&](const std::string& property, Value& queue) {
    auto* values = queue.ptr<List>();
    if (!values) return;
    auto& items = values->items();
    if (!items.empty()) {
      target->trySet(property, std::move(items.front()));
      items.erase(items.begin());
    }
    if (items.empty())
      queue = Value::null();
    else
      left = true;
  });
  // The frame that sets the last value also ends the tween, with no idle frame in between.
  if (left) return;
  RemoveEvents(el, Value(), Value(), "Next" + run.name + "Loop", true,
               Value(platform::makeRecord({{"error", false}})));
  // The name is freed before the final is launched; clearing it later would wipe out a tween of
  // the same name started by the final.
  writeMember(el, run.name, Value::null());
  if (edition_.tweenEndOptions && run.options->at("hide").toBool())
    writeMember(el, "visible", false);
  if (edition_.tweenEndOptions && run.options->at("remove").toBool())
    if (auto* d = displayOf(el))
      if (auto* p = d->parent()) p->removeChild(d);
  // The stored final is cleared only while it is still this run's, so one written there since is
  // left in place.
  const Value final = run.finalElement;
  // The final has run: the element lets go of it (it often refers to the element).
  if (!final.isNothing() && readMember(el, run.name + "Final") == final)
    writeMember(el, run.name + "Final", Value::null());
  // Launching comes last, after the listener is gone and the element hidden or removed, so nothing
  // here undoes what the final does.
  if (!final.isNothing()) Launch(final);
}

Value MiscTools::elementCall(const Value& element,
                             std::function<void(MiscTools&, const Value&)> step,
                             const std::string& name) {
  // Both the tools and the element are held weakly. The function can therefore be stored on the
  // element itself without keeping it alive, and does nothing once either is gone.
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  WeakValue target = element;
  return Value(platform::Function::make(
      [self, target, step = std::move(step)](const Args&) {
        const Value el = target.value();
        if (auto m = self.lock(); m && !el.isNothing()) step(*m, el);
        return Value();
      },
      0, -1, name));
}

// ---- Disappear ----

void MiscTools::Disappear(const Value& element, const Value& type, const Value& speed,
                          const Value& curve) {
  const Fade fade = readFade(type, speed, curve);
  auto targets = std::make_shared<Record>();
  // "Taille" shrinks the element to nothing; any other type fades it out.
  if (fade.type.isText() && fade.type.asText() == "Taille") {
    targets->put("scaleX", 0);
    targets->put("scaleY", 0);
  } else {
    targets->put("alpha", 0);
  }
  const Value destroy = elementCall(
      element, [](MiscTools& m, const Value& el) { m.DestroyElement(el); }, "DestroyElement");
  // The fixed name makes a second call replace the first, whose final is dropped, so the element
  // is not destroyed twice. The fade's speed is the number of frames.
  Next("NextDisappear", element, Value(targets), fade.speed, fade.curve,
       Value(platform::makeRecord({{"Fonction", destroy}})));
}

// ---- SetNextColor ----

void MiscTools::SetNextColor(const Value& element, const Value& colour) {
  const Value current = readMember(element, "CouleurActuelle");
  // The first call shows its colour at once and only sets up the record; stepping begins with the
  // second call, which has a colour to start from.
  if (!current.isObject()) {
    SetColor(element, colour);
    const Value loop = elementCall(
        element, [](MiscTools& m, const Value& el) { m.stepColour(el); }, "NextColor");
    writeMember(element, "CouleurActuelle",
                Value(platform::makeRecord({{"Couleur", colour}, {"Boucle", loop}})));
    return;
  }
  // The goal is stored before the listener is added because stepColour reads it at every frame. A
  // call during a running change simply redirects it.
  writeMember(current, "NouvelleCouleur", colour);
  AddEvents(element, stepListener(current, "Boucle", readMember(current, "Boucle")), "ENTER_FRAME",
            "NextColor");
}

Value MiscTools::stepListener(const Value& holder, const std::string& member, const Value& step) {
  // Depending on the edition, the event gets the function itself or a record naming the member and
  // its holder.
  if (!edition_.launchElementSteps) return step;
  return Value(platform::makeRecord({{"Fonction", member}, {"Cible", holder}}));
}

std::string MiscTools::nextColourDigits(const std::string& shown, const std::string& aimed,
                                        bool& changed) {
  // Each digit one step towards its counterpart, within 0 to F. A digit counts as moved
  // only when its text changes, so a step towards a character that is no digit ends.
  std::string now;
  changed = false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::string digit = shown.substr(i, 1);
    const double from = HexaToNumber(digit);
    // Digits move separately, without carry: "3F" towards "5A" becomes "4E", then "5D". A digit
    // with no counterpart in the goal stays as it is.
    const double to = i < aimed.size() ? HexaToNumber(aimed.substr(i, 1)) : from;
    const double next = from < to ? from + 1 : from > to ? from - 1 : from;
    const std::string written = NumberToHexa(next);
    changed = changed || written != digit;
    now += written;
  }
  return now;
}

void MiscTools::stepColour(const Value& element) {
  const Value current = readMember(element, "CouleurActuelle");
  bool changed = false;
  const std::string now = nextColourDigits(textOf(readMember(current, "Couleur")),
                                           textOf(readMember(current, "NouvelleCouleur")), changed);
  // The new digits are stored as the starting point of the next frame; without this each frame
  // would repeat the same step.
  writeMember(current, "Couleur", now);
  SetColor(element, now);
  // The loop ends on the first frame in which no digit moved, one after the goal is reached. The
  // record stays on the element, so the next SetNextColor steps from this colour.
  if (!changed)
    RemoveEvents(element, Value(), Value(), "NextColor", true,
                 Value(platform::makeRecord({{"error", false}})));
}

}  // namespace kaLIpe
