/*
 * Turns the members of watched objects into percentages on each enter-frame event and launches the
 * callbacks that depend on them. Adding an entry creates its group when needed, unlocks it and
 * starts the frame listener. Each frame then takes a snapshot of the groups, weighs the entries of
 * the unlocked ones, reports the result and completes those that reach 100. A frame that finds
 * nothing to count removes the listener, and the next new group or entry brings it back. A load
 * control is an entry watching a small record made here, so a loader moves its group by writing to
 * that record through the returned function.
 */
#include "kaLIpe/Media/LoadProcess.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::makeRecord;
using platform::Record;
using platform::Value;

namespace {

constexpr const char* kLoopName = "LoadProcessLoop";

// The options record of a loose argument list: a record in the place of `from` or later.
bool isOptions(const Value& v) {
  return isPlainRecord(v);
}

// A real 0 is kept; only a missing value or one that is not a number takes the default.
double numberOr(const Value& v, double byDefault) {
  const double d = v.toNumber();
  return v.isNothing() || std::isnan(d) ? byDefault : d;
}

}  // namespace

const platform::ClassInfo& LoadProcess::staticClassInfo() {
  static platform::ClassInfo info("LoadProcess", &MiscTools::staticClassInfo(), "kaLIpe.Media");
  // The initialiser of a static local runs once, so the operations are registered on the first
  // call and after `info` exists.
  static const bool built = [] {
    OperationTable<LoadProcess> t(info);
    registerOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

void LoadProcess::registerOperations(OperationTable<LoadProcess>& t) {
  using L = LoadProcess;
  fields::number<L>(t.info(), "Load", &L::Load);
  fields::object<L>(t.info(), "Loads", &L::Loads);
  fields::object<L>(t.info(), "LoadControls", &L::LoadControls);
  t.add("NewLoadGroup", 1, 2, [](L& l, const Args& a) {
    l.NewLoadGroup(a[0], opt(a, 1, Value::null()));
    return Value();
  });
  t.add("NewLoad", 3, 8, [](L& l, const Args& a) {
    // These defaults also stand in the header and in the `defaults` array of NewLoad; the three
    // must agree.
    l.NewLoad(a[0], a[1], a[2], opt(a, 3, "Load"), opt(a, 4, 100), opt(a, 5, 100),
              opt(a, 6, "quantity"), opt(a, 7, Value::null()));
    return Value();
  });
  t.add("RemoveLoad", 2, 2, [](L& l, const Args& a) {
    l.RemoveLoad(a[0], a[1]);
    return Value();
  });
  t.add("AddLoadControl", 1, 4, [](L& l, const Args& a) {
    return l.AddLoadControl(a[0], opt(a, 1, "Load"), opt(a, 2, "constant"),
                            opt(a, 3, Value::null()));
  });
}

LoadProcess::LoadProcess() = default;

LoadProcess::~LoadProcess() {
  stopLoop();
}

// The object has to be owned by a shared pointer before the loop starts: startLoop takes a weak
// reference to it, and with none to take no frame would be run.
std::shared_ptr<LoadProcess> LoadProcess::create(const Value& link) {
  auto l = std::make_shared<LoadProcess>();
  l->construct();
  l->Connexion(link);
  return l;
}

// ---- groups and entries ----

MiscTools::RecordPtr LoadProcess::groupOf(const Value& name, bool create) {
  const std::string key = textOf(name);
  // An existing group is returned whatever `create` says; null comes back only for an absent group
  // that may not be made.
  if (auto group = Loads->at(key).as<Record>()) return group;
  if (!create) return nullptr;
  // Entries live in a record of their own, so that no entry name can stand for the
  // group's own `Parametres` or `Load`. A group without options is not counted until an
  // entry gives it some.
  auto group = makeRecord(
      {{"Parametres", Value::null()}, {"Load", 0}, {"Entries", Value(std::make_shared<Record>())}});
  Loads->put(key, Value(group));
  return group;
}

void LoadProcess::NewLoadGroup(const Value& name, const Value& options) {
  startLoop();
  // Asked before the group is made, since afterwards a new group cannot be told from an old one.
  const bool existed = groupOf(name, false) != nullptr;
  auto group = groupOf(name, true);
  if (!existed && isPlainRecord(options)) group->put("Parametres", options);
}

void LoadProcess::NewLoad(const Value& group, const Value& name, const Value& target,
                          const Value& value, const Value& state, const Value& total,
                          const Value& type, const Value& options) {
  // A record in a place of its own is the options; that place and the later ones take
  // their defaults.
  Value places[4] = {value, state, total, type};
  const Value defaults[4] = {"Load", 100, 100, "quantity"};
  Value entryOptions = options;
  // The first record found wins, even over `options`. With a record as `total`, value and state
  // are kept while total becomes 100 and type "quantity"; with one as `value`, all four are
  // defaults.
  for (int i = 0; i < 4; ++i) {
    if (!isOptions(places[i])) continue;
    entryOptions = places[i];
    for (int j = i; j < 4; ++j) places[j] = defaults[j];
    break;
  }
  NewLoadGroup(group);
  auto g = groupOf(group, true);
  // Unlocking puts a completed group back into the count. A group made without options gets its
  // `Parametres` here, without which frame would pass over it.
  if (auto parametres = g->at("Parametres").as<Record>())
    parametres->put("Lock", false);
  else
    g->put("Parametres", Value(makeRecord({{"Lock", false}})));
  auto entries = g->at("Entries").as<Record>();
  // An empty record stands in for missing options, so that later reads of `Link` and `FonctionFin`
  // find nothing there.
  entries->put(textOf(name),
               Value(makeRecord({{"Target", target},
                                 {"Value", places[0]},
                                 {"Type", places[3]},
                                 {"State", places[1]},
                                 {"Total", places[2]},
                                 {"Load", 0},
                                 {"Parametres", isPlainRecord(entryOptions)
                                                    ? entryOptions
                                                    : Value(std::make_shared<Record>())}})));
}

void LoadProcess::RemoveLoad(const Value& group, const Value& name) {
  auto g = groupOf(group, false);
  if (!g) {
    TraceError("LoadProcess", "RemoveLoad",
               Value("le groupe «" + textOf(group) + "» n'existe pas."));
    return;
  }
  // The group stays. If this empties it while unlocked, the next frame rates it 100 and completes
  // it, so a replacement entry has to be added before that frame.
  if (auto entries = g->at("Entries").as<Record>()) entries->remove(textOf(name));
}

Value LoadProcess::AddLoadControl(const Value& group, const Value& name, const Value& type,
                                  const Value& options) {
  Value controlName = name, controlType = type, controlOptions = options;
  // Options may stand in the place of the type or of the name. The name is looked at second, so a
  // record there prevails over one given as the type.
  if (isOptions(controlType)) {
    controlOptions = controlType;
    controlType = "constant";
  }
  if (isOptions(controlName)) {
    controlOptions = controlName;
    controlName = "Load";
  }
  std::string key = textOf(controlName);
  // A `specific` key is used as it is and replaces a control of that name; otherwise a free name
  // is drawn among the existing controls.
  if (!readMember(controlOptions, "specific").toBool())
    key = RandomFreeName(key, "", Value(LoadControls));
  const std::string kind = textOf(controlType);
  // Refused before anything is stored, so an unknown type leaves no control behind to hold the
  // group back.
  if (kind != "constant" && kind != "instant") return Value();
  auto control = makeRecord({{"Load", 0}, {"Name", key}});
  LoadControls->put(key, Value(control));
  // The entry watches the `Load` member of the control and is full at 100, with a weight of 100.
  NewLoad(group, key, Value(control), "Load", 100, 100, "quantity");
  // Both updaters hold only the control record, so they can still be called after the entry or
  // this object has gone. The group sees the new number at its next frame.
  if (kind == "constant")
    return Value(platform::Function::make(
        [control](const Args& a) {
          control->put("Load", readMember(arg(a, 0), "Pourcentage"));
          return Value();
        },
        0, 1, "LoadControl"));
  return Value(platform::Function::make(
      [control](const Args&) {
        control->put("Load", 100);
        return Value();
      },
      0, -1, "LoadControl"));
}

// ---- the frame loop ----

void LoadProcess::startLoop() {
  // Called for every group and entry, hence the guard against a second listener.
  if (looping_) return;
  looping_ = true;
  // The loop holds this object weakly: the service lives as long as its owner keeps it.
  std::weak_ptr<platform::Object> self = weak_from_this();
  loopListener_ = Value(platform::Function::make(
      [self](const Args&) {
        if (auto o = self.lock()) static_cast<LoadProcess&>(*o).frame();
        return Value();
      },
      0, 1, kLoopName));
  addEventListener(platform::events::kEnterFrame, loopListener_);
}

void LoadProcess::stopLoop() {
  if (!looping_) return;
  looping_ = false;
  // Must receive the very value given to addEventListener, which is why the listener is kept in a
  // field.
  removeEventListener(platform::events::kEnterFrame, loopListener_);
  loopListener_ = Value();
}

// An entry of type "state" is worth its whole total or nothing. Others are proportional: value 30
// between bounds 20 and 40 with total 50 gives 25, and value 5 towards a plain state of 10 with
// total 100 gives 50.
double LoadProcess::shareOf(const Record& entry) {
  const double total = numberOr(entry.at("Total"), 100);
  bool failed = false;
  const Value watched = readMember(entry.at("Target"), textOf(entry.at("Value")), &failed);
  const Value state = entry.at("State");
  if (textOf(entry.at("Type")) == "state")
    return !failed && platform::looseEquals(watched, state) ? total : 0;
  // A member that cannot be read counts as 0, so the entry waits instead of disturbing the sum.
  double v = failed ? 0 : watched.toNumber();
  if (std::isnan(v)) v = 0;
  double share;
  if (state.isList()) {
    // The bounds may run downwards: from 100 to 0, a value of 75 is a quarter of the way.
    const double from = arg(state.ptr<platform::List>()->items(), 0).toNumber();
    const double to = arg(state.ptr<platform::List>()->items(), 1).toNumber();
    share = (v - from) / (to - from) * total;
  } else {
    share = v / numberOr(state, 100) * total;
  }
  // Zero divided by zero, as with equal bounds met exactly, becomes 0; an infinite share is cut by
  // the clamp.
  if (std::isnan(share)) share = 0;
  // Ordering the limits around 0 keeps the clamp valid for a negative total as well.
  return std::clamp(share, std::min(0.0, total), std::max(0.0, total));
}

// Weights the entries by their totals: shares of 25 out of 50 and 100 out of 150 make 125 of 200,
// or 62.5.
double LoadProcess::countGroup(Record& group) {
  auto entries = group.at("Entries").as<Record>();
  double shares = 0, totals = 0;
  std::vector<std::string> gone;
  if (entries) {
    entries->map().forEach([&](const std::string& name, const Value& value) {
      auto* entry = value.ptr<Record>();
      if (!entry) return;
      const double share = shareOf(*entry);
      entry->put("Load", share);
      shares += share;
      totals += numberOr(entry->at("Total"), 100);
      const Value link = readMember(entry->at("Parametres"), "Link");
      // Only noted here, because the map is being walked. An entry whose link no longer leads to a
      // display object still counts in this frame and is removed after it.
      if (!link.isNothing() && !Find(link).ptr<platform::DisplayObject>()) gone.push_back(name);
    });
    for (const auto& name : gone) entries->remove(name);
  }
  // Nothing to weigh means nothing left to wait for, and avoids the division by zero.
  return totals == 0 ? 100 : shares / totals * 100;
}

// Needs a `Parametres` record, which frame has checked.
void LoadProcess::completeGroup(Record& group) {
  auto parametres = group.at("Parametres").as<Record>();
  Launch(parametres->at("FonctionEnd"));
  // An emptied group rates 100, so without the lock it would complete again at the next frame.
  if (!parametres->at("constant").toBool()) parametres->put("Lock", true);
  auto entries = group.at("Entries").as<Record>();
  if (!entries) return;
  // The entries are taken first: a FonctionFin may add entries for the next round.
  std::vector<std::pair<std::string, Value>> done;
  entries->map().forEach(
      [&](const std::string& name, const Value& v) { done.emplace_back(name, v); });
  for (const auto& [name, entry] : done) {
    // An earlier callback may have put a new entry under this name; the comparison removes only
    // the one that was completed.
    if (entries->at(name) == entry) entries->remove(name);
    Launch(readMember(readMember(entry, "Parametres"), "FonctionFin"));
  }
}

void LoadProcess::frame() {
  // The groups of this frame; a callback may add or remove groups.
  std::vector<RecordPtr> groups;
  Loads->map().forEach([&](const std::string&, const Value& v) {
    if (auto g = v.as<Record>()) groups.push_back(std::move(g));
  });
  double sum = 0;
  int counted = 0;
  for (const auto& group : groups) {
    auto parametres = group->at("Parametres").as<Record>();
    if (!parametres || parametres->at("Lock").toBool()) continue;
    const double load = countGroup(*group);
    group->put("Load", load);
    // Reported before completion, so the function also receives the final 100.
    Launch(parametres->at("FonctionLoad"), Value(platform::makeList({load})));
    if (load >= 100) completeGroup(*group);
    sum += load;
    ++counted;
  }
  // Each group weighs the same here whatever its totals: groups at 50 and 100 give 75. A group
  // completed in this frame still counts.
  Load = counted ? sum / counted : 100;
  if (!counted) stopLoop();
}

}  // namespace kaLIpe
