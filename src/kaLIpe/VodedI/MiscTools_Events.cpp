// The event registry: named listeners under the toolkit's event words, kept on their
// holders and in the toolkit object's own table, removed by name, function or word, paused
// and resumed per holder.
#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/EventRegistration.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace ev = platform::events;

namespace {

// The key is the toolkit's own word and joins the two tables built from this list: an alias leads
// to its key, and the key leads to the runtime name.
struct EventWord {
  const char* key;
  const char* runtimeName;
  std::vector<const char*> aliases;
};

// Both eventKeyTable and eventAliasTable are filled from this list, so a word added here reaches
// both. Aliases are compared exactly, which is why several spellings of a word are listed.
const std::vector<EventWord>& eventWords() {
  static const std::vector<EventWord> words = {
      {"MOUSE_DOWN", ev::kMouseDown, {"MDown", "MouseDown", "Mouse_Down", "Appuie Souris"}},
      {"MOUSE_UP", ev::kMouseUp, {"MUp", "MouseUp", "Mouse_Up", "Relache Souris"}},
      {"MOUSE_OVER", ev::kMouseOver, {"MOver", "MouseOver", "Mouse_Over", "Survol Souris"}},
      {"MOUSE_OUT", ev::kMouseOut, {"MOut", "MouseOut", "Mouse_Out", "Desurvol Souris"}},
      {"MOUSE_MOVE", ev::kMouseMove, {"MMove", "MouseMove", "Mouse_Move", "Bouge Souris"}},
      {"MOUSE_WHEEL", ev::kMouseWheel, {"MWheel", "MouseWheel", "Mouse_Wheel", "Molette Souris"}},
      {"ENTER_FRAME", ev::kEnterFrame, {"EF", "EnterFrame", "Enter_Frame", "Boucle"}},
      {"CLICK", ev::kClick, {"Clk", "Click", "Click Souris"}},
      {"KEY_DOWN", ev::kKeyDown, {"KDown", "KeyDown", "Appuie Touche"}},
      {"KEY_UP", ev::kKeyUp, {"KUp", "KeyUp", "Relache Touche"}},
      {"IO_ERROR", ev::kIoError, {"IOErr", "IOError", "Erreur"}},
      {"COMPLETE", ev::kComplete, {"Comp", "Complete", "Termine"}},
      {"UPLOAD_COMPLETE_DATA",
       ev::kUploadCompleteData,
       {"UCData", "UploadCompleteData", "Donnees Uploadees"}},
      {"SELECT", ev::kSelect, {"Slct", "Select", "Selection"}},
      {"PROGRESS", ev::kProgress, {"Prgs", "Progress", "Progression"}},
      {"SOUND_COMPLETE", ev::kSoundComplete, {"SCmp", "SoundComplete", "Son Termine"}},
      {"CONNECT", ev::kConnect, {"Conn", "Connect", "Connection"}},
      {"DATA", ev::kData, {"Data", "Data", "Donnees"}},
      {"CHANGE", ev::kChange, {"Change", "Change", "Changement", "Au Changement"}},
  };
  return words;
}

// Only the boolean true counts, not a number or a text that would convert to true. The launch
// wrapper and the counting in RemoveEvents depend on this.
bool isTrue(const Value& v) {
  return v.isBool() && v.asBool();
}

// Whether the target takes members: a probe member is written and cleared at once.
bool carriesMembers(const Value& target) {
  auto* o = target.object();
  if (!o) return false;
  try {
    // A refusal may come as a false answer or as a ScriptError, and both mean that the target
    // takes no members.
    if (!o->trySet("CanYouReallyGetItRightNow", true)) return false;
  } catch (const platform::ScriptError&) {
    return false;
  }
  o->remove("CanYouReallyGetItRightNow");
  return true;
}

// Does nothing when the value is no dispatcher or the listener is no function, so callers can pass
// an empty target without testing it first.
void listen(const Value& dispatcher, const std::string& type, const Value& listener, bool on) {
  auto* d = dispatcher.ptr<platform::EventDispatcher>();
  if (!d || !listener.isFunction()) return;
  if (on)
    d->addEventListener(type, listener);
  else
    d->removeEventListener(type, listener);
}

// Gives null for an entry of another kind. An events table also holds its "Pause" flag, and the
// loops over its keys skip that entry through this null.
std::shared_ptr<EventRegistration> registrationAt(const Record& table, const std::string& key) {
  return table.at(key).as<EventRegistration>();
}

}  // namespace

// The arguments of AddEvents once they are sorted out. The holder is where the registration is
// stored; it differs from the target when the target takes no members.
struct MiscTools::EventCall {
  Value target;
  Value holder;
  RecordPtr options;
  Value function;
  Value type;
  std::string name;
  bool launch = false;
};

MiscTools::RecordPtr MiscTools::eventKeyTable() {
  auto table = std::make_shared<Record>();
  for (const EventWord& w : eventWords()) table->put(w.key, Value(w.runtimeName));
  return table;
}

MiscTools::RecordPtr MiscTools::eventAliasTable() {
  auto table = std::make_shared<Record>();
  for (const EventWord& w : eventWords()) {
    auto aliases = std::make_shared<List>();
    for (const char* a : w.aliases) aliases->push(Value(a));
    table->put(w.key, Value(aliases));
  }
  return table;
}

void MiscTools::registerEventOperations(Table& t) {
  fields::object<MiscTools>(t.info(), "EventList", &MiscTools::EventList);
  fields::object<MiscTools>(t.info(), "EventNameList", &MiscTools::EventNameList);
  t.add("AddEvents", 1, 6, [](MiscTools& m, const Args& a) {
    static const Value frame("ENTER_FRAME"), noName(""), direct(false);
    return m.AddEvents(arg(a, 0), arg(a, 1), opt(a, 2, frame), opt(a, 3, noName), opt(a, 4, direct),
                       arg(a, 5));
  });
  t.add("RemoveEvents", 1, 6, [](MiscTools& m, const Args& a) {
    static const Value noName(""), protectedOnes(true);
    return m.RemoveEvents(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, noName),
                          opt(a, 4, protectedOnes), arg(a, 5));
  });
  t.add("RefreshAllEvents", 0, 1,
        [](MiscTools& m, const Args& a) { return m.RefreshAllEvents(opt(a, 0, true)); });
  t.add("TotalRefreshAllEvents", 0, 1, [](MiscTools& m, const Args& a) {
    m.TotalRefreshAllEvents(arg(a, 0));
    return Value();
  });
  t.add("PauseAllEvents", 1, 2, [](MiscTools& m, const Args& a) {
    m.PauseAllEvents(arg(a, 0), opt(a, 1, "Switch"));
    return Value();
  });
  t.add("TotalPauseAllEvents", 1, 2, [](MiscTools& m, const Args& a) {
    m.TotalPauseAllEvents(arg(a, 0), opt(a, 1, 0));
    return Value();
  });
}

// ---- holders and words ----

MiscTools::RecordPtr MiscTools::eventsObjectOf(const Value& holder, bool create) {
  // With create false this is a pure lookup that leaves the holder untouched. With create true the
  // new table starts unpaused, and the answer is still null if the holder refuses the member.
  if (auto events = readMember(holder, "EventsObject").as<Record>()) return events;
  if (!create) return nullptr;
  auto events = platform::makeRecord({{"Pause", false}});
  return writeMember(holder, "EventsObject", Value(events)) ? events : nullptr;
}

// A target that takes no members shares AlternateStockEvent as its holder, and the real target is
// noted in the options so that listeners are still attached to it. Since this writes to the
// options, callers pass their own copy.
Value MiscTools::holderFor(const Value& target, const RecordPtr& options) {
  if (carriesMembers(target)) return target;
  options->put("target", target);
  return Value(AlternateStockEvent);
}

// Looks for the toolkit word first and then for an alias. "MDown" is not a key of EventList, so
// the alias lists are searched, it is found under "MOUSE_DOWN", and the answer is that key's
// runtime name. A runtime name is not accepted as such; an unknown word gives nullopt and is
// reported only on request.
std::optional<std::string> MiscTools::resolveEventWord(const Value& word, const char* operation,
                                                       bool report) {
  if (word.isText()) {
    const std::string& w = word.asText();
    if (const Value* runtimeName = EventList->map().find(w)) return runtimeName->toText();
    for (const std::string& key : EventNameList->keys())
      for (const Value& alias : itemsOf(EventNameList->at(key)))
        if (alias.isText() && alias.asText() == w) return EventList->at(key).toText();
  }
  if (report)
    TraceError(edition_.classWord, operation,
               Value("L'événement \"" + textOf(word) + "\" n'existe pas ou n'a pas été trouvé."));
  return std::nullopt;
}

// ---- AddEvents ----

bool MiscTools::AddEvents(const Value& target, const Value& function, const Value& type,
                          const Value& name, const Value& launch, const Value& options) {
  // The call is sorted out by the types of its arguments, because places may be left out and later
  // arguments then move forward. Nothing is registered until the target, options and name are
  // settled.
  EventCall call;
  call.target = target;
  call.function = function;
  call.type = type;
  Value givenName = name, flag = launch, givenOptions = options;
  if (target.isFunction()) {
    // A listener alone goes on the root; the next argument is then the launch flag.
    call.function = target;
    call.target = RootLink.value();
    // A lone function is launched through the wrapper by default; a second argument of false
    // attaches it directly instead.
    flag = function.isNothing() ? Value(true) : function;
  } else if (target.ptr<Record>() && function.isNothing() &&
             !readMember(target, "Fonction").isNothing()) {
    call.function = target;
    call.target = RootLink.value();
  }
  // A boolean in the name's place is the launch flag, and a record there is the options. A record
  // in the flag's place is also the options, and the flag then becomes false.
  if (givenName.isBool()) {
    flag = givenName;
    givenName = "";
  } else if (givenName.ptr<Record>()) {
    givenOptions = givenName;
    givenName = "";
  }
  if (flag.ptr<Record>()) {
    givenOptions = flag;
    flag = false;
  }
  call.launch = flag.toBool();
  call.name = textOf(givenName);

  if (call.target.isNothing()) {
    TraceError(edition_.classWord, "AddEvents",
               Value(Pop(call.name, "Event") + " : La cible n'existe pas."));
    return false;
  }
  // A copy, because holderFor may write "target" into it; the caller's record must stay as it was,
  // so that it can be used again for another target.
  call.options = givenOptions.ptr<Record>() ? givenOptions.as<Record>()->shallowCopy()
                                            : std::make_shared<Record>();
  call.holder = holderFor(call.target, call.options);
  // The name must be free in the holder's table, since registering under a name already in use
  // there replaces the earlier registration.
  if (call.name.empty())
    call.name = RandomFreeName("Event", "", Value(eventsObjectOf(call.holder, false)));

  auto* list = call.function.ptr<List>();
  if (!list) return addOneEvent(call);
  // Each member under the next name of the series; a member [function, word, name, flag,
  // options] falls back to the call's values where it leaves a place empty.
  const std::vector<Value> members = list->items();
  // Every member starts from this copy, so what one member sets does not carry over to the next.
  // Members without options of their own share one options record.
  const EventCall base = call;
  std::string running = call.name;
  bool all = true;
  for (const Value& member : members) {
    // The series advances for each member, even for one that brings its own name, so later
    // automatic names depend on the position in the list.
    running = PasteString(running);
    EventCall one = base;
    one.name = running;
    if (auto* tuple = member.ptr<List>()) {
      one.function = tuple->at(0);
      if (!tuple->at(1).isEmpty()) one.type = tuple->at(1);
      if (!tuple->at(2).isEmpty()) one.name = textOf(tuple->at(2));
      if (!tuple->at(3).isNothing()) one.launch = tuple->at(3).toBool();
      if (auto own = tuple->at(4).as<Record>()) {
        one.options = own->shallowCopy();
        // The fresh options do not contain the target that the first holderFor call may have
        // noted, so it has to be noted again.
        one.holder = holderFor(one.target, one.options);
      }
    } else {
      one.function = member;
    }
    // A member that fails does not stop the others; the answer is true only if all of them were
    // registered.
    if (!addOneEvent(one)) all = false;
  }
  return all;
}

bool MiscTools::addOneEvent(EventCall& call) {
  // A text or a record cannot be attached as a listener itself, so it goes through the launch
  // wrapper whatever flag was given.
  if (call.function.isText() || call.function.ptr<Record>()) call.launch = true;
  const auto runtimeType = resolveEventWord(call.type, "AddEvents", true);
  // A missing stage or root link is first sought through the target, so the warning below appears
  // only if this attempt gave no stage. That warning does not prevent the registration.
  if (StageLink.isNothing() || RootLink.isNothing()) Connexion(call.target, false);
  if (runtimeType && *runtimeType == ev::kEnterFrame && StageLink.isNothing())
    TraceError(
        edition_.classWord, "AddEvents",
        Value(platform::makeList(
            {"Vous avez demandez l'application d'une boucle ENTER_FRAME par le biais d'AddEvents,",
             "cependant, le script que vous utilisez pour cela ne dispose pas de lien vers sa "
             "racine.",
             "La boucle ne pourra, ainsi, pas être correctement nettoyée par "
             "TotalRefreshAllEvents() si",
             "la scène est chargée dans une autre.",
             "Pour éviter ce problème, il est recommandé de donner \"this\" comme premier "
             "argument lors",
             "de la création du script ou bien de lui donner directement par sa méthode "
             "Connexion().",
             "Exemple : World.Connexion( this );"})));
  if (!runtimeType) return false;
  // Nothing registered (no usable function) answers false.
  return registerListener(call, *runtimeType);
}

bool MiscTools::registerListener(EventCall& call, const std::string& runtimeType) {
  auto events = eventsObjectOf(call.holder, true);
  if (!events) return false;
  // The earlier registration of this name must be detached before its entry is overwritten;
  // otherwise its listener would remain attached with no entry to remove it by.
  if (registrationAt(*events, call.name))
    removeEventByName(call.holder, call.name, call.options->at("target"), false);

  auto reg = std::make_shared<EventRegistration>();
  reg->type = runtimeType;
  reg->name = call.name;
  reg->holder = call.holder;
  reg->initial = call.function;
  reg->options = call.options;
  // The options are also set as members of the registration itself, and empty ones are left out.
  for (const std::string& key : call.options->keys()) {
    const Value v = call.options->at(key);
    if (!v.isEmpty()) reg->trySet(key, v);
  }

  Value listener, compareWith;
  // A direct registration listens with the function itself. The value in compareWith is what
  // RemoveEvents later compares with its function argument, so it has to be what the caller gave
  // and not the wrapper.
  if (!call.launch) {
    if (call.function.isFunction()) listener = call.function;
    compareWith = call.function;
    reg->function = call.function;
  } else {
    // A text names a member of the target; the wrapper reads it again at every event and
    // does not hold the target (which holds the wrapper).
    std::string member;
    std::weak_ptr<platform::Object> weakTarget;
    Value element = call.function;
    if (call.function.isText()) {
      member = call.function.asText();
      if (call.target.isObject()) weakTarget = call.target.asObject();
      element = Value(platform::makeRecord({{"Fonction", call.function}, {"Cible", call.target}}));
    }
    // Asks Launch for the function without running it. An empty answer leaves the listener empty,
    // which leads to the warning and the false answer below.
    const Value prepared = Launch(element, "GetFunction");
    if (!prepared.isEmpty()) {
      // The wrapper holds the toolkit object only weakly: it does not keep it alive, and once the
      // object is gone an event has no effect.
      std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
      // This record holds the target in "Cible", so the wrapper must not capture it; the member's
      // name and the weak target are enough to build it again at each event.
      if (!member.empty()) element = Value();
      listener = Value(platform::Function::make(
          [self, element, member, weakTarget](const Args& a) -> Value {
            auto m = self.lock();
            if (!m) return Value();
            Value launched = element;
            if (!member.empty()) {
              auto t = weakTarget.lock();
              launched = Value(platform::makeRecord(
                  {{"Fonction", member}, {"Cible", t ? Value(t) : Value::null()}}));
            }
            const Value withEvent(platform::makeList({arg(a, 0)}));
            // The two modes differ in when the event is passed. Here the function runs without
            // arguments first, and any answer other than the boolean true makes it run a second
            // time with the event. In the other mode the second run happens only after a
            // ScriptError, for instance from a function that requires its event argument.
            if (m->edition_.retryOnFalse) {
              if (!isTrue(m->Launch(launched))) m->Launch(launched, withEvent);
              return Value();
            }
            try {
              m->Launch(launched);
            } catch (const platform::ScriptError&) {
              m->Launch(launched, withEvent);
            }
            return Value();
          },
          0, -1, "EventListener"));
    }
    reg->function = prepared;
    reg->launchForm = true;
    // A function or a name is compared as given, and a launch record by its "Fonction" member, so
    // the caller need not keep the same record to remove the event.
    if (call.function.isFunction())
      compareWith = call.function;
    else if (call.function.isText())
      compareWith = call.function;
    else
      compareWith = readMember(call.function, "Fonction");
  }

  if (!listener.isFunction()) {
    TraceError(edition_.classWord, "AddEvents",
               Value(platform::makeList(
                   {Value("Impossible d'appliquer l'événement à l'élément " +
                          TraceElement(call.holder, true)),
                    Value("La fonction indiquée pour le type d'événement \"" + runtimeType +
                          "\" n'existe pas."),
                    Value("Cet Event est nommé \"" + Pop(call.name, "Event") +
                          "\" ( Si vous n'avez indiqué aucun nom, ce dernier a été donné par "
                          "défaut. )")})));
    return false;
  }
  reg->listener = listener;
  reg->compareWith = compareWith;
  events->put(call.name, Value(reg));
  // On a paused holder the registration is stored but does not listen yet; PauseAllEvents attaches
  // it when the holder is resumed.
  if (!events->at("Pause").toBool()) listen(reg->dispatcher(), reg->type, reg->listener, true);
  // The stock covers all holders of this toolkit object, and two holders may use the same event
  // name, so the entry gets a name that is free in the stock as well.
  reg->stockName = RandomFreeName(call.name, "", Value(StockEvent));
  StockEvent->put(reg->stockName, Value(reg));
  return true;
}

// ---- removal ----

void MiscTools::detachRegistration(const Value& holder, Record& events,
                                   const std::shared_ptr<EventRegistration>& reg,
                                   const Value& dispatcher) {
  // A registration made with its own dispatcher is detached from it, whatever the call says.
  Value from = reg->options->at("target");
  // Without a target of its own, the registration is detached from the dispatcher given by the
  // call, or else from the holder.
  if (from.isNothing()) from = dispatcher.isNothing() ? holder : dispatcher;
  // Entries are erased only if they still hold this very registration, so a newer one under the
  // same name survives. The erasing has to come before the loop below, which would otherwise find
  // the registration itself and leave its listener attached.
  if (registrationAt(events, reg->name) == reg) events.erase(reg->name);
  if (registrationAt(*StockEvent, reg->stockName) == reg) StockEvent->erase(reg->stockName);
  // One function given under two names listens once: it stays while another one holds it.
  for (const std::string& key : events.keys()) {
    auto other = registrationAt(events, key);
    if (other && other->listener.object() == reg->listener.object() && other->type == reg->type &&
        other->dispatcher().object() == from.object())
      return;
  }
  listen(from, reg->type, reg->listener, false);
}

// Removal by name looks at neither the event type nor the protection: naming a protected
// registration removes it. The answer tells whether it was found.
bool MiscTools::removeEventByName(const Value& holder, const std::string& name,
                                  const Value& dispatcher, bool report) {
  auto events = eventsObjectOf(holder, false);
  auto reg = events ? registrationAt(*events, name) : nullptr;
  if (!reg) {
    if (report)
      TraceError(edition_.classWord, "RemoveEvents",
                 Value("L'événement nommé \"" + Pop(name, "Event") + "\" n'a pas été trouvé sur " +
                       TraceElement(holder, true)));
    return false;
  }
  detachRegistration(holder, *events, reg, dispatcher);
  return true;
}

// The answer depends on the call: true or false for a registration name, a number of registrations
// for a function or a word, and false when the target is missing or its holder has no events
// table.
Value MiscTools::RemoveEvents(const Value& target, const Value& function, const Value& type,
                              const Value& name, const Value& protection, const Value& options) {
  Value givenType = type, givenName = name, protect = protection, givenOptions = options;
  if (givenName.ptr<Record>()) {
    givenOptions = givenName;
    givenName = "";
  }
  if (protect.ptr<Record>()) {
    givenOptions = protect;
    protect = true;
  }
  // A boolean in the type's place is the protection flag, so the type can be left out.
  if (givenType.isBool()) {
    protect = givenType;
    givenType = Value();
  }
  if (target.isNothing()) {
    TraceError(edition_.classWord, "RemoveEvents",
               Value(Pop(textOf(givenName), "Event") + " : La cible n'existe pas."));
    return false;
  }
  auto opts = givenOptions.ptr<Record>() ? givenOptions.as<Record>()->shallowCopy()
                                         : std::make_shared<Record>();
  const Value holder = holderFor(target, opts);
  if (!eventsObjectOf(holder, false)) return false;

  auto* list = function.ptr<List>();
  if (!list)
    return removeEventsOnce(target, function, givenType, givenName, protect.toBool(), opts);
  const std::vector<Value> members = list->items();
  double count = 0;
  for (const Value& member : members) {
    Value f = member, t = givenType, p = protect;
    if (auto* tuple = member.ptr<List>()) {
      f = tuple->at(0);
      if (!tuple->at(1).isEmpty()) t = tuple->at(1);
      if (!tuple->at(3).isNothing()) p = tuple->at(3);
    }
    const Value r = removeEventsOnce(target, f, t, givenName, p.toBool(), opts);
    // With a list, the answer counts the members that removed something, not the registrations. If
    // the first function was held under three names and the second under none, the results 3 and 0
    // give an answer of 1.
    if (isTrue(r) || (r.isNumber() && r.asNumber() != 0)) ++count;
  }
  return count;
}

// Works out what the function argument stands for, then removes either one registration by name or
// every registration on the holder that passes the filters.
Value MiscTools::removeEventsOnce(const Value& target, const Value& function, const Value& type,
                                  const Value& name, bool protection, const RecordPtr& options) {
  const Value holder = holderFor(target, options);
  Value match = function, word = type;
  std::string registration = textOf(name);
  if (function.isText()) {
    // A function member's name, else an event word, else a registration name.
    const Value member = readMember(target, function.asText());
    if (!member.isFunction()) {
      match = Value();
      if (resolveEventWord(function, "RemoveEvents", false)) {
        // An explicit type takes precedence over an event word given in the function's place.
        if (word.isNothing()) word = function;
      } else if (registration.empty()) {
        registration = function.asText();
      }
    }
  } else if (function.ptr<Record>()) {
    match = readMember(function, "Fonction");
    // A launch record is matched by the text in its "Fonction"; without such a text, only a
    // registration name can identify the event.
    if (!match.isText() && registration.empty()) {
      TraceError(edition_.classWord, "RemoveEvents",
                 Value(platform::makeList(
                     {"Pour pouvoir retirer une événement à partir d'un objet Launch vous devez ",
                      "donner le nom de votre fonction sous forme de string."})));
      return 0;
    }
  }
  const Value dispatcher = options->at("target");
  // Once there is a name, it alone decides: function, type and protection are not looked at.
  if (!registration.empty()) {
    const Value error = options->at("error");
    // An "error" option of false silences the message for a name that is not found, in editions
    // that know this option; another value leaves the message on.
    const bool quiet = edition_.removalErrorOption && error.isBool() && !error.asBool();
    return removeEventByName(holder, registration, dispatcher, !quiet);
  }

  std::optional<std::string> runtimeType;
  if (!word.isNothing()) runtimeType = resolveEventWord(word, "RemoveEvents", true);
  auto events = eventsObjectOf(holder, false);
  if (!events) return 0;
  double count = 0;
  for (const std::string& key : events->keys()) {
    auto reg = registrationAt(*events, key);
    if (!reg) continue;
    // Runtime names are compared, so an event added as "MDown" is also removed by "MOUSE_DOWN".
    if (runtimeType && reg->type != *runtimeType) continue;
    // Without a function this filter is off: giving only a word removes all registrations of that
    // type that are not held back by protection.
    if (!match.isNothing() && !platform::strictEquals(reg->compareWith, match)) continue;
    if (protection && reg->isProtected()) continue;
    detachRegistration(holder, *events, reg, dispatcher);
    ++count;
  }
  return count;
}

// Removes what was registered through this toolkit object, whichever holder it is on, by going
// through the stock. Protection is not considered here. The answer counts the registrations
// removed, not those found missing or replaced.
double MiscTools::RefreshAllEvents(const Value&) {
  double count = 0;
  for (const std::string& key : StockEvent->keys()) {
    auto reg = registrationAt(*StockEvent, key);
    if (!reg) continue;
    const Value holder = reg->holder.value();
    auto events = eventsObjectOf(holder, false);
    if (holder.isNothing()) {
      // The holder is gone with its table; only a listener on another object remains.
      listen(reg->options->at("target"), reg->type, reg->listener, false);
      StockEvent->erase(key);
      // The case still counts as a removal, because the registration was in force until its holder
      // went away.
      ++count;
    } else if (events && registrationAt(*events, reg->name) == reg) {
      detachRegistration(holder, *events, reg, Value());
      ++count;
    } else {
      // Removed or replaced through another toolkit object.
      TraceError(edition_.classWord, "RemoveEvents",
                 Value("L'événement nommé \"" + Pop(reg->name, "Event") +
                       "\" n'a pas été trouvé sur " + TraceElement(holder, true)));
      // Only the stock entry is dropped, so the same message does not come back at the next call.
      StockEvent->erase(key);
    }
  }
  return count;
}

void MiscTools::TotalRefreshAllEvents(const Value& list) {
  refreshEach(list, "TotalRefreshAllEvents", "RefreshAllEvents");
}

// Calls the method on each object in the list. Without a list it uses the kaLIpeScriptList of the
// topmost root, or that of RootLink itself if it has no "root" member.
void MiscTools::refreshEach(const Value& list, const char* operation, const std::string& method) {
  Value scripts = list;
  if (scripts.isNothing()) {
    const Value root = RootLink.value();
    if (root.isNothing()) {
      TraceError(edition_.classWord, operation,
                 Value("Le script ne possède pas de lien vers le root."));
      return;
    }
    Value top = readMember(root, "root");
    if (top.isNothing()) top = root;
    scripts = readMember(top, "kaLIpeScriptList");
  }
  for (const Value& item : itemsOf(scripts)) {
    if (item.isEmpty()) continue;
    // Another MiscTools is called directly. Other objects are asked by name, only if they have the
    // method, and an error in one of them does not keep the rest from being refreshed.
    if (auto* misc = item.ptr<MiscTools>(); misc && method == "RefreshAllEvents") {
      misc->RefreshAllEvents();
    } else if (auto* o = item.object(); o && o->has(method)) {
      try {
        o->callMethod(method);
      } catch (const platform::ScriptError&) {
      }
    }
  }
}

// ---- pause ----

void MiscTools::PauseAllEvents(const Value& target, const Value& state) {
  // The target's own table is used, so a target without one is left alone and no table is created
  // for it.
  auto events = eventsObjectOf(target, false);
  if (!events) return;
  const bool paused = events->at("Pause").toBool();
  // "Switch" turns the present state round, while another value is taken as the state wanted.
  const bool next = state.isText() && state.asText() == "Switch" ? !paused : state.toBool();
  // Leaving early when nothing changes avoids attaching or detaching the same listeners again.
  if (next == paused) return;
  // The flag lives in the holder's table, so registerListener also sees it and events added during
  // a pause wait for the resume.
  events->put("Pause", next);
  for (const std::string& key : events->keys())
    if (auto reg = registrationAt(*events, key))
      listen(reg->dispatcher(), reg->type, reg->listener, !next);
}

void MiscTools::TotalPauseAllEvents(const Value& clip, const Value& levels) {
  Value start = clip;
  // Climbs one parent per level: 0 starts at the clip, 2 at its grandparent. If the parents run
  // out, the call ends below and nothing is paused.
  for (double i = levels.toNumber(); i >= 1 && !start.isNothing(); --i)
    start = readMember(start, "parent");
  if (start.isNothing()) return;
  std::function<void(const Value&)> walk = [&](const Value& element) {
    // Each element is switched from its own state, so one that was already paused is resumed while
    // the others pause.
    PauseAllEvents(element, "Switch");
    auto* d = element.ptr<platform::DisplayObject>();
    if (!d || !d->asContainer()) return;
    const auto children = d->asContainer()->children();
    for (const auto& child : children) {
      // A shape, or a child that cannot carry members, has no events table of its own, so the walk
      // does not enter it.
      if (dynamic_cast<platform::Shape*>(child.get()) || !child->canCarryMembers()) continue;
      walk(Value(child));
    }
  };
  walk(start);
}

}  // namespace kaLIpe
