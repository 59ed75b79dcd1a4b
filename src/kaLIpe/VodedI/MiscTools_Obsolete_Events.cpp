// The former event registry of the legacy layer: listeners given as entries [kind, holder,
// method, fourth item], recorded on their targets (or, for targets that take no fields, in
// the layer's store) and in the layer's list of registrations; removed one by one, per
// target, over a tree of fields and children, or all at once; paused and resumed. Each
// operation counts its use with the owner first, and the former operations it runs too.
#include <algorithm>
#include <unordered_set>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakLink.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/core/EventDispatcher.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::Record;
using platform::Value;

namespace {

constexpr double kRefreshPasses = 9000;

Value itemAt(const Value& entry, std::size_t i) {
  const auto* list = entry.ptr<List>();
  return list ? list->at(i) : Value();
}

// An argument whose first item is a text is one entry; any other list is a list of entries.
std::vector<Value> entriesOf(const Value& events) {
  const auto* list = events.ptr<List>();
  // Anything but a list gives no entries, and so does an empty list. The entries are the caller's
  // own lists, not copies, which matters where AddEvents, RemoveEvents and PauseEvents write into
  // them.
  if (!list) return {};
  if (!list->empty() && list->at(0).isText()) return {events};
  return list->items();
}

std::string leafForm(const Value& v) {
  if (v.isNothing()) return "";
  if (v.isBool()) return v.asBool() ? "true" : "false";
  if (!v.isObject()) return v.toText();
  return "[object " + typeOf(v).value_or(v.asObject()->className()) + "]";
}

// The text form of a value: nested lists flattened on an explicit stack (a list met again
// inside itself reads as nothing), objects as "[object Type]".
std::string flatText(const Value& value) {
  if (!value.isList()) return leafForm(value);
  std::string out;
  std::vector<std::pair<const List*, std::size_t>> open{{value.ptr<List>(), 0}};
  // Each level keeps its list and the next position. [1, [2, 3], nothing] gives «1,2,3,»: the
  // comma goes before every item but the first of its list, and nothing adds an empty text after
  // it.
  while (!open.empty()) {
    auto& [list, at] = open.back();
    if (at >= list->size()) {
      open.pop_back();
      continue;
    }
    if (at > 0) out += ",";
    // The position moves on before emplace_back, which may move the storage and leave list and at
    // dangling.
    const Value item = list->at(at++);
    if (const auto* inner = item.ptr<List>()) {
      // Only lists still open count as met again; a list that stands twice side by side is written
      // twice.
      const bool again = std::any_of(open.begin(), open.end(),
                                     [inner](const auto& level) { return level.first == inner; });
      if (!again) open.emplace_back(inner, 0);
      continue;
    }
    out += leafForm(item);
  }
  return out;
}

// A value as text in names and messages (nothing as an empty text), a list by its text form,
// which survives a list that holds itself.
std::string shown(const Value& v) {
  if (v.isNothing()) return "";
  return v.isList() ? flatText(v) : v.toText();
}

std::string kindLine(const Value& word) {
  return "L'événement de type «" + shown(word) +
         "» n'a pas été trouvé dans le tableau des événements. Vérifiez l'orthographe de ce "
         "terme.\rSi aucune erreur d'écriture n'a été faites, vous pouvez rentrer dans le script "
         "de WorlsTools pour rajouter cet événements dans le tableau «Evenements».";
}

std::shared_ptr<List> noEntriesLines() {
  return makeList({"L'élément ne contient aucun événements implantés.",
                   "Si ce message apparaît seul sans une alerte de la méthode « AddEvents »,",
                   "il se peut que vous ayez rentrer le mauvais nom de clip, ",
                   "sinon, ce doit être que l'élément en question ne peut contenir de variable."});
}

// Whether a recorded entry names the same kind, holder and method as the entry.
bool sameEntry(const Value& recorded, const Value& kind, const Value& holder, const Value& method) {
  // Kind and method are compared as texts, the holder by identity, so two records with the same
  // content are different holders. RemoveEvents therefore needs the very holder that AddEvents was
  // given.
  return shown(itemAt(recorded, 0)) == shown(kind) &&
         platform::strictEquals(itemAt(recorded, 1), holder) &&
         shown(itemAt(recorded, 2)) == shown(method);
}

std::size_t eraseMatching(List& list, const Value& kind, const Value& holder, const Value& method) {
  const std::size_t before = list.size();
  std::erase_if(list.items(), [&](const Value& r) { return sameEntry(r, kind, holder, method); });
  return before - list.size();
}

// A timeline clip of the runtime's own class, not of a class derived from it.
bool isGenericClip(const Value& v) {
  return clipOf(v) && v.asObject()->className() == "MovieClip";
}

}  // namespace

// ---- helpers ----

Value MiscTools_Obsolete::eventKind(const Value& word) const {
  // A key of Evenements is its own kind; any other text is looked for among the aliases of
  // TransitionEvenements, and the first key whose list holds it wins. Callers take an empty result
  // as an unknown kind, and a result that differs from the word as an alias to replace.
  if (!word.isText()) return Value();
  const std::string& w = word.asText();
  if (Evenements->contains(w)) return word;
  for (const std::string& key : TransitionEvenements->keys())
    for (const Value& alias : itemsOf(TransitionEvenements->at(key)))
      if (alias.isText() && alias.asText() == w) return Value(key);
  return Value();
}

MiscTools_Obsolete::ListPtr MiscTools_Obsolete::recordedEntries(const Value& target, bool create) {
  // Targets that carry fields hold their own list. The others are kept in the layer's store under
  // their name, or without one under a key made from their text form. With create off nothing is
  // made, and null means nothing is recorded; with it on, null still comes for a target that is
  // nothing or refuses the field.
  if (carriesMembers(target)) {
    if (auto list = readMember(target, "EvenementsImplantes").as<List>()) return list;
    if (!create) return nullptr;
    auto list = std::make_shared<List>();
    return writeMember(target, "EvenementsImplantes", Value(list)) ? list : nullptr;
  }
  if (target.isNothing()) return nullptr;
  std::string key = textOf(readMember(target, "name"));
  if (key.empty()) key = callMethod("PoppingEspace", {Value(target.toText())}).toText();
  auto stored = StockElementsEvenement->at(key).as<Record>();
  if (!stored) {
    if (!create) return nullptr;
    stored = platform::makeRecord({{"EvenementsImplantes", Value(std::make_shared<List>())}});
    StockElementsEvenement->put(key, Value(stored));
  }
  return stored->at("EvenementsImplantes").as<List>();
}

void MiscTools_Obsolete::listenFor(const Value& target, const Value& kind, const Value& listener,
                                   bool on) {
  // Both checks throw, and the calling operations catch it. They come before any change, so a
  // refused removal leaves the listener in place.
  auto* dispatcher = target.ptr<platform::EventDispatcher>();
  if (!dispatcher)
    throw platform::ScriptError("the target cannot listen for events",
                                platform::ScriptError::Type::TypeError);
  if (!listener.isFunction())
    throw platform::ScriptError("the listener is not a function",
                                platform::ScriptError::Type::TypeError);
  const std::string type = textOf(Evenements->at(shown(kind)));
  if (on)
    dispatcher->addEventListener(type, listener);
  else
    dispatcher->removeEventListener(type, listener);
}

std::string MiscTools_Obsolete::textForm(const Value& value) {
  return flatText(value);
}

std::string MiscTools_Obsolete::freeFormerName(const Value& holder, const std::string& suffix) {
  std::string name;
  do {
    name = callMethod("RandomMot").toText() + suffix;
  } while (!readMember(holder, name).isNothing());
  return name;
}

void MiscTools_Obsolete::addFrameStep(const Value& on, const Value& holder,
                                      const std::string& method) {
  // This is one entry, since its first item is a text. removeFrameStep must be given the same
  // holder object, as the recorded entry is matched by identity.
  callMethod("AddEvents", {on, Value(makeList({"ENTER_FRAME", holder, Value(method)}))});
}

void MiscTools_Obsolete::removeFrameStep(const Value& on, const Value& holder,
                                         const std::string& method) {
  callMethod("RemoveEvents", {on, Value(makeList({"ENTER_FRAME", holder, Value(method)}))});
}

// ---- the recursive removal ----

Value MiscTools_Obsolete::removeAllEventsDeep(const Value& clip, double cap, bool searchElement,
                                              const Value& erreur, const std::string& run) {
  // One frame per call of the walk that works: the fields and children it still has to walk.
  struct Frame {
    Value node;
    std::vector<Value> next;
    std::size_t at = 0;
    bool childrenTaken = false;
  };
  std::vector<Frame> stack;
  // Objects from the first clip down to the one at work, not all those visited: this cuts loops,
  // while an object reached by two separate branches is walked both times.
  std::unordered_set<const platform::Object*> onPath;
  auto raise = [&] {
    const Value held = ConteneurSpecial->at(run);
    // A run not yet known counts as 1 and is raised to 2 by its first call. With a cap of 3, the
    // calls raising it to 2 and 3 work and the next, at 4, only counts. The count stays in
    // ConteneurSpecial, so a run named again goes on from there.
    const double counter = (held.isNothing() ? 1 : held.toNumber()) + 1;
    ConteneurSpecial->put(run, counter);
    return counter;
  };
  auto isScript = [&](const std::string& key) {
    const auto& names = kaLIpeScripts->items();
    return std::any_of(names.begin(), names.end(),
                       [&](const Value& n) { return n.isText() && n.asText() == key; });
  };
  auto call = [&](const Value& node, bool nested) {
    if (nested) countUse("AbsolutRemoveAllEvents");
    // Past the cap, or on an object this path is already walking: the call only counts.
    if (raise() > cap) return;
    if (node.isObject() && onPath.contains(node.object())) return;
    Frame frame{node, {}, 0, false};
    // A failure gives up this node with its fields and children, the first clip included, and the
    // walk goes on with what is already on the stack.
    try {
      callMethod("RemoveAllEvents", {node, erreur});
      for (const Value& name : kaLIpeScripts->items()) {
        const Value script = readMember(node, textOf(name));
        if (!script.isNothing() && !readMember(script, "Protection").toBool())
          callMethod("RemoveAllEvents", {script, erreur});
      }
      if (searchElement)
        for (const std::string& key : keysOf(node)) {
          // Script fields were treated just above, with their protection respected, so they are
          // not walked again as ordinary fields.
          if (isScript(key)) continue;
          const Value field = readMember(node, key);
          if (isGenericClip(field) || isPlainRecord(field)) frame.next.push_back(field);
        }
    } catch (const platform::ScriptError&) {
      return;
    }
    // Marked and pushed only once the fields are gathered, so that a failed node leaves no trace
    // on the path.
    if (node.isObject()) onPath.insert(node.object());
    stack.push_back(std::move(frame));
  };
  auto pop = [&] {
    onPath.erase(stack.back().node.object());
    stack.pop_back();
  };

  call(clip, false);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.at < top.next.size()) {
      // Copied out, and the position moved on, before the call: it may push a frame, after which
      // top must not be used.
      const Value next = top.next[top.at++];
      call(next, true);
      continue;
    }
    // Children are added to the same list after the fields have been walked, and only once.
    // «EventFreshStop» on the node shuts out all its children, «EventFreshBlock» on a child that
    // child alone, and children whose name contains «instance» are left out.
    if (!top.childrenTaken) {
      top.childrenTaken = true;
      try {
        if (!readMember(top.node, "EventFreshStop").toBool())
          for (const Value& child : childrenOf(top.node))
            if (!child.isNothing() &&
                !utf8::contains(textOf(readMember(child, "name")), "instance") &&
                !readMember(child, "EventFreshBlock").toBool())
              top.next.push_back(child);
      } catch (const platform::ScriptError&) {
        pop();
      }
      continue;
    }
    pop();
  }
  // The result tells whether the cap held, the count and the cap. A new run on a clip without
  // fields to walk and with two bare named children makes three calls and returns a count of 4.
  const double counter = ConteneurSpecial->at(run).toNumber();
  return Value(makeList({Value(counter <= cap), Value(counter), Value(cap)}));
}

// ---- operations ----

void MiscTools_Obsolete::registerFormerEventOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  addFormer(info, "AddEvents", 1, 3, [](T& layer, const Args& a) {
    const Value target = arg(a, 0), events = arg(a, 1);
    const std::vector<Value> entries = entriesOf(events);
    if (target.isNothing()) {
      const Value method = entries.empty() ? Value() : itemAt(entries[0], 2);
      layer.traceErreur(
          "AddEvents",
          Value(makeList({Value("Pour la fonction « " + shown(method) + " »"),
                          "La Cible devant recevoir l'événement n'existe pas",
                          "Vérifiez votre premier argument pour vous assurer qu'il existe "
                          "correctement."})));
      return Value();
    }
    for (const Value& entry : entries) {
      const Value word = itemAt(entry, 0), holder = itemAt(entry, 1);
      const Value method = itemAt(entry, 2), fourth = itemAt(entry, 3);
      try {
        if (isPlainRecord(holder) && shown(method).empty()) {
          // A launch element: a record on the target whose listener launches it.
          if (!carriesMembers(target))
            throw platform::ScriptError("the target takes no fields",
                                        platform::ScriptError::Type::TypeError);
          // The listener is a function made here and kept with the launch element in a record,
          // under a field named by the word and a drawn one. AddEvents is then called again with
          // «Fonction» as method, which no longer meets the condition above and goes through the
          // ordinary path.
          const std::string field = shown(word) + layer.callMethod("RandomMot").toText();
          auto record = platform::makeRecord({{"Evenements", holder}});
          // The function lives inside this record, so a strong pointer back to it would form a
          // cycle that keeps both alive.
          std::weak_ptr<Record> weakRecord = record;
          std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
          record->put("Fonction", Value(platform::Function::make(
                                      [weakRecord, weakLayer](const Args&) {
                                        auto r = weakRecord.lock();
                                        auto l = weakLayer.lock();
                                        if (r && l)
                                          static_cast<T&>(*l).copy_->Launch(r->at("Evenements"));
                                        return Value();
                                      },
                                      0, -1, "Fonction")));
          writeMember(target, field, Value(record));
          auto own = makeList({word, Value(record), "Fonction"});
          if (!fourth.isNothing()) own->push(fourth);
          layer.callMethod("AddEvents", {target, Value(own)});
          continue;
        }
        const Value kind = layer.eventKind(word);
        if (kind.isNothing()) {
          if (!shown(method).empty())
            layer.traceErreur("AddEvents",
                              Value(makeList({Value("Pour la fonction « " + shown(method) + " »"),
                                              Value(kindLine(word))})));
          continue;
        }
        // Replaces an alias by its kind in the caller's own list. StockEvents keeps that same
        // list, and RemoveEvents makes the same replacement before comparing text forms, so an
        // event added by an alias can be removed by its kind and the reverse.
        if (auto* list = entry.ptr<List>(); list && !platform::strictEquals(word, kind))
          list->put(0, kind);
        bool failed = false;
        const Value listener = readMember(holder, shown(method), &failed);
        if (failed || listener.isNothing()) {
          layer.traceErreur("AddEvents", Value("La fonction «" + shown(method) +
                                               "» n'existe pas sur " + shown(holder) + "."));
          continue;
        }
        // A fourth item of true records the event as paused: nothing listens and StockEvents gets
        // no record, but the entry keeps the flag, and PauseEvents with false later finds it
        // different and starts the listener.
        if (!(fourth.isBool() && fourth.asBool())) {
          layer.listenFor(target, kind, listener, true);
          layer.StockEvents->push(
              Value(platform::makeRecord({{"Cible", target}, {"Events", events}})));
        }
        // Positions matter to the readers: 3 is the paused flag that PauseEvents turns, 4 and 5
        // are the target and the layer that RemoveAllEvents copies for targets kept in the store.
        auto recorded =
            makeList({kind, holder, method, fourth.isNothing() ? Value(false) : fourth});
        if (!carriesMembers(target)) {
          // The layer is named without being held: it holds the store.
          recorded->push(target);
          recorded->push(WeakLink::wrap(Value(layer.shared_from_this())));
        }
        // By now the listener may already be on; without a list the event still works but cannot
        // be taken off through the registry, which the report says.
        if (auto list = layer.recordedEntries(target, true)) {
          list->push(Value(recorded));
        } else {
          layer.traceErreur(
              "AddEvents",
              Value(makeList(
                  {Value("Pour la fonction « " + shown(method) + " »"),
                   "L'élément récupérant l'événement n'est pas un objet capable de récupérer "
                   "d'autres",
                   "variables. Par conséquent le tableau de l'événement n'a pas pu lui être "
                   "confié et",
                   "cet événement ne pourra donc pas être retiré par un RemoveEvents."})));
        }
      } catch (const platform::ScriptError&) {
        layer.traceErreur(
            "AddEvents",
            Value(makeList(
                {Value("Pour la fonction « " + shown(method) + " »"),
                 Value("Impossible de donner l'événement à la cible + «" + shown(target) + "»."),
                 "Vérifiez votre premier argument pour vous assurer qu'il existe correctement.", "",
                 "Si vous utilisez cet AddEvents dans une class, il se peut que ce bug soit dûe",
                 "à la fonction de l'événement placé en private au lieu de public."})));
        // A target that refuses ends the whole call, and the entries after it share that target.
        // An unknown kind or a missing function only skips its own entry.
        break;
      }
    }
    return Value();
  });

  addFormer(info, "RemoveEvents", 1, 3, [](T& layer, const Args& a) {
    const Value target = arg(a, 0);
    const bool report = opt(a, 2, true).toBool();
    const std::vector<Value> entries = entriesOf(arg(a, 1));
    for (const Value& entry : entries) {
      const Value word = itemAt(entry, 0);
      const Value kind = layer.eventKind(word);
      if (kind.isNothing()) {
        if (report) layer.traceErreur("RemoveEvents", Value(kindLine(word)));
        continue;
      }
      if (auto* list = entry.ptr<List>(); list && !platform::strictEquals(word, kind))
        list->put(0, kind);
      const Value holder = itemAt(entry, 1), method = itemAt(entry, 2), from = itemAt(entry, 3);
      try {
        // An object as fourth item names where the listener really sits; RemoveAllEvents supplies
        // it for targets kept in the store, while a paused flag or nothing means the target. If
        // this call throws, the recorded entry is not erased either.
        layer.listenFor(from.isObject() ? from : target, kind, readMember(holder, shown(method)),
                        false);
        // With create on, an element that has no entries gets an empty list here rather than the
        // error below.
        auto recorded = layer.recordedEntries(target, true);
        if (!recorded)
          throw platform::ScriptError("no recorded entries",
                                      platform::ScriptError::Type::TypeError);
        eraseMatching(*recorded, kind, holder, method);
        if (!carriesMembers(target) && layer.copy_->IsKaLIpe(target)) {
          // A framework object keeps such entries in its own store.
          const Value store = readMember(target, "StockElementsEvenement");
          for (const std::string& key : keysOf(store))
            for (const std::string& field : keysOf(readMember(store, key)))
              if (auto* list = readMember(readMember(store, key), field).ptr<List>())
                eraseMatching(*list, kind, holder, method);
        }
      } catch (const platform::ScriptError&) {
        if (report) layer.traceErreur("RemoveEvents", Value(noEntriesLines()));
      }
    }
    // A record made by a call of several entries never reads as one entry: it stays.
    for (const Value& entry : entries) {
      // This runs after the loop above because aliases have been replaced in the entries by then,
      // and the forms must agree with those kept in StockEvents.
      const std::string form = textForm(entry);
      std::erase_if(layer.StockEvents->items(), [&](const Value& r) {
        return platform::strictEquals(readMember(r, "Cible"), target) &&
               textForm(readMember(r, "Events")) == form;
      });
    }
    return Value();
  });

  addFormer(info, "RemoveAllEvents", 1, 2, [](T& layer, const Args& a) {
    const Value target = arg(a, 0);
    const auto recorded = layer.recordedEntries(target, false);
    if (!recorded || recorded->empty()) return Value();
    const bool stored = !carriesMembers(target);
    // A fresh list is needed, since RemoveEvents erases from the recorded one while it goes
    // through the entries. The paused flag at 3 is dropped; for stored targets the recorded target
    // takes that place, where RemoveEvents looks for it.
    auto entries = std::make_shared<List>();
    for (const Value& r : recorded->items()) {
      auto entry = makeList({itemAt(r, 0), itemAt(r, 1), itemAt(r, 2)});
      if (stored) {
        entry->push(itemAt(r, 4));
        entry->push(itemAt(r, 5));
      }
      entries->push(Value(entry));
    }
    layer.callMethod("RemoveEvents", {target, Value(entries), opt(a, 1, true)});
    return Value();
  });

  addFormer(info, "AbsolutRemoveAllEvents", 1, 5, [](T& layer, const Args& a) {
    // A run given by name goes on counting; a new one takes a word no run has taken.
    std::string run = textOf(opt(a, 4, ""));
    if (run.empty()) do
        run = layer.callMethod("RandomMot").toText();
      while (layer.ConteneurSpecial->contains(run));
    return layer.removeAllEventsDeep(arg(a, 0), opt(a, 1, 10000000).toInteger(),
                                     opt(a, 2, true).toBool(), opt(a, 3, true), run);
  });

  addFormer(info, "RefreshAllEvents", 0, 0, [](T& layer, const Args&) {
    double passes = 0;
    while (!layer.StockEvents->empty()) {
      const Value first = layer.StockEvents->at(0);
      layer.callMethod("RemoveEvents",
                       {readMember(first, "Cible"), readMember(first, "Events"), true});
      // Each pass counts on RemoveEvents to drop the first record. One that does not leave would
      // be met again for ever, so the 9001st pass reports and breaks out, with the remaining
      // records still in place.
      if (++passes > kRefreshPasses) {
        layer.traceErreur(
            "RefreshAllEvents",
            Value(makeList({"La boucle n'a put supprimer tous les events",
                            "Il se peut qu'il y ait un events introuvable dans le tableau "
                            "StockEvents",
                            "Ou bien le nombre de vos events outrepasse 9000."})));
        break;
      }
    }
    return Value();
  });

  addFormer(info, "PauseEvents", 1, 3, [](T& layer, const Args& a) {
    const Value target = arg(a, 0), events = opt(a, 1, true);
    Value state = opt(a, 2, true);
    std::vector<Value> entries;
    // There are two forms of call. A boolean in second place is the state for all recorded
    // entries, as in (clip, false) to resume them, and the third argument is not used; otherwise
    // it gives the entries and the third argument the state, pausing by default.
    if (events.isBool()) {
      state = events;
      if (auto recorded = layer.recordedEntries(target, false)) entries = recorded->items();
    } else {
      entries = entriesOf(events);
    }
    const bool pausing = state.toBool();
    for (const Value& entry : entries) {
      const Value word = itemAt(entry, 0);
      const Value kind = layer.eventKind(word);
      if (kind.isNothing()) {
        layer.traceErreur("PauseEvents", Value(kindLine(word)));
        continue;
      }
      if (auto* list = entry.ptr<List>(); list && !platform::strictEquals(word, kind))
        list->put(0, kind);
      const Value holder = itemAt(entry, 1), method = itemAt(entry, 2);
      try {
        auto recorded = layer.recordedEntries(target, false);
        if (!recorded)
          throw platform::ScriptError("no recorded entries",
                                      platform::ScriptError::Type::TypeError);
        bool changed = false;
        for (const Value& r : recorded->items()) {
          auto* item = r.ptr<List>();
          // Entries already in the wanted state are passed, so pausing twice touches the listener
          // once. Several matching entries turn together, but the listener is added or removed one
          // time.
          if (!item || !sameEntry(r, kind, holder, method) || item->at(3).toBool() == pausing)
            continue;
          item->put(3, Value(pausing));
          changed = true;
        }
        if (changed) layer.listenFor(target, kind, readMember(holder, shown(method)), !pausing);
      } catch (const platform::ScriptError&) {
        layer.traceErreur("PauseEvents", Value(noEntriesLines()));
      }
    }
    return Value();
  });

  addFormer(info, "AbsolutPauseEvents", 1, 2, [](T& layer, const Args& a) {
    const Value state = opt(a, 1, true);
    // Depth first in child order, on an explicit stack; a failing child is passed over
    // with what it holds.
    std::vector<std::pair<Value, bool>> pending{{arg(a, 0), false}};
    while (!pending.empty()) {
      auto [node, isChild] = pending.back();
      pending.pop_back();
      try {
        layer.callMethod("PauseEvents", {node, state});
        const auto children = childrenOf(node);
        // Pushed in reverse so that the first child is popped first: for children A and B, B goes
        // in before A, and A with all it holds is treated before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
          pending.emplace_back(*it, true);
      } catch (const platform::ScriptError&) {
        if (!isChild) throw;
      }
    }
    return Value();
  });
}

}  // namespace kaLIpe
