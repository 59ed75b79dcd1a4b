// Prototype extensions: method tables that let texts, numbers, lists and timeline clips
// answer the toolkit's operations as their own methods, the value as first argument.
#include <vector>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::Args;
using platform::Kind;
using platform::Value;

namespace {

// Where the value and the method's arguments go in the operation's arguments.
enum class Placing {
  ValueFirst,     // value, then the arguments
  NoValue,        // the arguments alone
  ValueAndIndex,  // pushAt(value, index): the list, the index, the value, in place
  NameFirst,      // next(name, ...): the tween's name, the value, the other arguments
};

// One row of a method table: the method a value gains and the toolkit operation that answers it.
struct Forward {
  const char* method;
  const char* operation;
  // The method's own defaults by position (undefined: none; the operation's own applies).
  std::vector<Value> defaults = {};
  // Most operations take the value first, so a row names its placing only when it differs.
  Placing placing = Placing::ValueFirst;
  // How many of the method's arguments reach the operation (-1: all).
  int passed = -1;
};

// An undefined value that marks a position without a default in the tables. It differs from
// Value::null(), which is a real default and is passed on.
const Value none;

// The operation's arguments for a call of the method on the value.
Args operationArgs(const Forward& f, const Value& self, const Args& given) {
  // A copy, since it is cut and padded below while the caller's arguments must stay as they are.
  Args own = given;
  // Surplus arguments are cut before the defaults are added. The random method of lists passes 1,
  // so a second argument never reaches RandomArray.
  if (f.passed >= 0 && own.size() > static_cast<std::size_t>(f.passed)) own.resize(f.passed);
  // Trailing undefined defaults are dropped, so the operation sees a shorter call and applies its
  // own. An undefined default with a real one behind it stays, to hold its place.
  std::size_t filled = f.defaults.size();
  while (filled > 0 && f.defaults[filled - 1].isUndefined()) --filled;
  // Fills just the positions the call left out: setAngle(45), with defaults {0, 10}, becomes
  // AngleGoTo(clip, 45, 10). An undefined that was passed explicitly is not replaced.
  for (std::size_t i = own.size(); i < filled; ++i) own.push_back(f.defaults[i]);
  Args out;
  switch (f.placing) {
    case Placing::ValueFirst:
      out.push_back(self);
      out.insert(out.end(), own.begin(), own.end());
      break;
    case Placing::NoValue:
      out = std::move(own);
      break;
    case Placing::ValueAndIndex:
      // list.pushAt("x", 2) becomes PushAt(list, 2, "x", true); the final true asks for the change
      // in place. Further arguments are dropped.
      out = {self, platform::arg(own, 1), platform::arg(own, 0), true};
      break;
    case Placing::NameFirst:
      // Defaults were filled in the method's own order, before this move: clip.next("a", "b")
      // becomes Next("a", clip, "b", 10, "Constant", null, null).
      out = {platform::arg(own, 0), self};
      // The size test keeps begin() + 1 valid when there are no arguments at all.
      if (own.size() > 1) out.insert(out.end(), own.begin() + 1, own.end());
      break;
  }
  return out;
}

// Calls the operation of the toolkit object that installed the method.
Value forward(const std::weak_ptr<platform::Object>& owner, const Forward& f, const Value& self,
              const Args& given) {
  // The installed methods hold the toolkit object weakly and can outlast it; a call after its end
  // raises a ReferenceError in the script. The lock keeps the object alive until the operation
  // returns.
  auto tools = owner.lock();
  if (!tools)
    throw platform::ScriptError(
        std::string("The toolkit object behind ") + f.method + " no longer exists.",
        platform::ScriptError::Type::ReferenceError);
  return tools->callMethod(f.operation, operationArgs(f, self, given));
}

// Methods of texts. A row without defaults passes on just what the call gives: "a.b".turnKey(r)
// becomes StringToKey("a.b", r), while "a.b".turnElement() is completed to StringToElement("a.b",
// null, true, ""). Defaults written here win over those of the operation, so a changed default
// must be changed in both places.
const std::vector<Forward>& stringTable() {
  static const std::vector<Forward> table = {
      {"getIn", "GetIn", {none, 1}},
      {"findIn", "FindIn"},
      {"multiple", "MultipleString"},
      {"nearSentence", "NearSentence"},
      {"pop", "Pop"},
      {"popBetween", "PopBetween"},
      {"popAfter", "PopAfter"},
      {"reverse", "ReverseString"},
      {"nameCase", "NameCase"},
      {"concatUnicite", "ConcatUnicite"},
      {"paste", "PasteString"},
      {"trim", "TrimSpace", {"_"}},
      {"scrub", "ScrubString", {"_"}},
      {"conversion", "CharacterConversion"},
      {"loop", "CharacterLoop"},
      {"correction", "CorrectionSentence", {" "}},
      {"orNumber", "StringOrNumber"},
      {"turnElement", "StringToElement", {Value::null(), true, ""}},
      {"turnKey", "StringToKey"},
      {"turnClass", "StringToClass"},
      {"turnHexaNumber", "HexaToNumber"},
      {"turnColorPercent", "ColorToPercent"},
      {"turnName", "StringToName"},
      {"cancelName", "NameToString"},
      {"turnSpecial", "StringToSpecial"},
      {"cancelSpecial", "SpecialToString"},
      {"turnStrings", "StringToStrings"},
      {"getNumber", "NumberInString"},
      {"turnGetObject", "GetToObject"},
      {"eval", "Eval"},
  };
  return table;
}

// Methods of numbers. In {none, 10} the first position has no default, so goTo(5) on a number n
// becomes NumberGoTo(n, 5, 10). The orNumber row stands in the text table as well, because each
// kind is extended from its own table.
const std::vector<Forward>& numberTable() {
  static const std::vector<Forward> table = {
      {"decade", "DecadeNumber"},
      {"isEven", "IsEven"},
      {"isBetween", "IsBetween"},
      {"near", "NearEqual"},
      {"random", "Random", {1}},
      {"mathOperator", "MathOperator"},
      {"round", "Round"},
      {"equalNear", "EqualNear"},
      {"bump", "BumpNumber"},
      {"cutDivision", "CutDivision"},
      {"goTo", "NumberGoTo", {none, 10}},
      {"turnLetter", "NumberToLetter"},
      {"turnHexa", "NumberToHexa"},
      {"turnTime", "NumberToTime"},
      {"turnSeconds", "TimeToNumber", {0, 0}},
      {"orNumber", "StringOrNumber"},
  };
  return table;
}

// Methods of lists. The random row fixes both a default and a limit: random() becomes
// RandomArray(list, false), and at most one argument is passed on. The pushAt row needs its own
// placing because the method takes the value before the index.
const std::vector<Forward>& arrayTable() {
  static const std::vector<Forward> table = {
      {"most", "MostArray"},
      {"random", "RandomArray", {false}, Placing::ValueFirst, 1},
      {"average", "AverageArray"},
      {"order", "OrderArray", {"Taille"}},
      {"rythm", "RythmArray", {"String"}},
      {"getLast", "GetLastOf"},
      {"pushAt", "PushAt", {}, Placing::ValueAndIndex},
      {"pushUnicite", "PushUnicite"},
      {"deleteOf", "DeleteFromArray"},
      {"unicite", "UniciteArray"},
      {"chaos", "ChaosArray"},
      {"objectOrder", "ObjectOrderArray"},
      {"turnObject", "ArrayToObject"},
      {"turnElement", "ArrayToElement", {Value::null(), true}},
  };
  return table;
}

// Installed on every value.
const std::vector<Forward>& capsuleTable() {
  // A table of its own because it goes to values that get no other table, such as booleans.
  static const std::vector<Forward> table = {{"capsule", "CapsuleArray"}};
  return table;
}

// Methods of timeline clips. Nearly all pass the clip first; next puts the tween's name before it,
// while Tn and T leave the clip out, so clip.Tn() becomes Tn(-1).
const std::vector<Forward>& clipTable() {
  // Copied into the rows when the table is first built; on later calls this local has no effect.
  const Value null = Value::null();
  static const std::vector<Forward> table = {
      {"getParent", "GetParent", {1}},
      {"getTheChild", "GetTheChild", {none, 0}},
      {"all", "GetAll", {null}},
      {"realScale", "GetRealScale"},
      {"scaleWithout", "GetScaleWithout", {none, null}},
      {"setAll", "SetAll", {none, null, null}},
      {"destroyIt", "DestroyElement", {null, true}},
      {"cleanIt", "CleanElement"},
      {"next", "Next", {none, null, 10, "Constant", null, null}, Placing::NameFirst},
      {"setDirection", "SetDirectionTo", {1, null, 0}},
      {"setRealScale", "SetRealScale", {none, "width"}},
      {"setProRataSize", "ProRataSize", {none, "width"}},
      {"setProRataSizeBy", "ProRataSizeBy", {none, "Max"}},
      {"setAngle", "AngleGoTo", {0, 10}},
      {"totalSet", "TotalSet", {none, none, 0}},
      {"setColor", "SetColor", {null}},
      {"setRandomColor", "SetRandomColor", {"", "", "", false, ""}},
      {"setNearColor", "SetNearColor", {-10, null}},
      {"setDarkerColor", "SetDarkerColor", {10}},
      {"setClearerColor", "SetClearerColor", {10}},
      {"setNextColor", "SetNextColor"},
      {"putAt", "ChangeView"},
      {"putFront", "FirstView"},
      {"putBack", "LastView"},
      {"putBy", "ViewBy", {"y", "Croissant"}},
      {"disappear", "Disappear", {"Alpha", 20, "Constant"}},
      {"addBump", "AddBump", {200, "Rond", false, "Bump", 0}},
      {"randomFrame", "RandomFrame", {"Stop", -1, 0}},
      {"totalPlay", "TotalPlay", {0}},
      {"totalStop", "TotalStop", {0}},
      {"totalPause", "TotalPause", {true, 0, false}},
      {"totalGotoAndPlay", "TotalGotoAndPlay", {1, 0}},
      {"totalGotoAndStop", "TotalGotoAndStop", {1, 0}},
      {"scroll", "AnimationScroll", {1}},
      {"turnElement", "ElementToElement"},
      {"turnClass", "ElementToClass", {true}},
      {"turnString", "ElementToString", {null}},
      {"turnArray", "ElementToArray", {null}},
      {"turnData", "ElementToData", {null, "&", "="}},
      {"turnLabels", "LabelsToArray", {"name", false}},
      {"angle", "GetAngle", {none, 0}},
      {"distance", "GetDistance"},
      {"directionTo", "GetDirectionTo", {1, 0, 1}},
      {"isInDirectionTo", "IsInDirection", {none, 10}},
      {"addEvent", "AddEvents", {null, "ENTER_FRAME", "", false, null}},
      {"removeEvent", "RemoveEvents", {null, null, "", true, null}},
      {"pauseAllEvents", "PauseAllEvents", {"Switch"}},
      {"Tn", "Tn", {-1}, Placing::NoValue},
      {"T", "T", {}, Placing::NoValue},
  };
  return table;
}

// Installs a table on a primitive kind. The tables are static: methods keep references.
void extendKind(Kind kind, const std::vector<Forward>& table,
                const std::weak_ptr<platform::Object>& owner) {
  // f must stay a reference to the table's row: the installed function keeps its address, and a
  // copy made by the loop would be gone after the turn. The owner is captured by value, as its own
  // weak reference.
  for (const Forward& f : table)
    platform::PrimitiveMembers::extend(
        kind, {f.method},
        [owner, &f](const Value& self, const Args& a) { return forward(owner, f, self, a); });
}

// Installs a table on a class (and so on its subclasses).
void extendClass(const platform::ClassInfo& info, const std::vector<Forward>& table,
                 const std::weak_ptr<platform::Object>& owner) {
  // As in extendKind, the function keeps the address of the static row and its own weak reference
  // to the owner.
  for (const Forward& f : table)
    info.extend({f.method}, [owner, &f](platform::Object& o, const Args& a) {
      // The method receives a bare object, so a value that shares its ownership is made to pass it
      // on as an argument.
      return forward(owner, f, Value(o.sharedSelf()), a);
    });
}

}  // namespace

void MiscTools::registerPrototypeOperations(Table& t) {
  // Internal operations, reached only through their alias fields.
  using Installer = void (MiscTools::*)();
  // The list of pairs lives just as long as the loop, so the installed function takes its own copy
  // of the member pointer. Each alias accepts no arguments.
  for (const auto& [alias, installer] : {std::pair<std::string_view, Installer>{
                                             "setStringPrototype", &MiscTools::SetStringPrototype},
                                         {"setNumberPrototype", &MiscTools::SetNumberPrototype},
                                         {"setArrayPrototype", &MiscTools::SetArrayPrototype},
                                         {"setClipPrototype", &MiscTools::SetClipPrototype}})
    t.info().method(
        {alias},
        [installer = installer](platform::Object& o, const Args&) {
          (static_cast<MiscTools&>(o).*installer)();
          // The installers have no result, so the script gets undefined.
          return Value();
        },
        0, 0);
}

// The methods reach texts everywhere in the runtime, not just those of this object. weak_from_this
// needs an object already owned by a shared pointer; otherwise the reference is empty and each
// installed method throws when called.
void MiscTools::SetStringPrototype() {
  extendKind(Kind::Text, stringTable(), weak_from_this());
}

void MiscTools::SetNumberPrototype() {
  extendKind(Kind::Number, numberTable(), weak_from_this());
}

// Installs two tables: the list methods on lists alone, and capsule on everything.
void MiscTools::SetArrayPrototype() {
  const auto owner = weak_from_this();
  extendClass(platform::List::staticClassInfo(), arrayTable(), owner);
  // `capsule` reaches every value: every object and the three primitive kinds.
  extendClass(platform::Object::staticClassInfo(), capsuleTable(), owner);
  // Texts, numbers and booleans are no objects, so extending the Object class does not reach them.
  for (Kind kind : {Kind::Text, Kind::Number, Kind::Boolean})
    extendKind(kind, capsuleTable(), owner);
}

void MiscTools::SetClipPrototype() {
  extendClass(platform::MovieClip::staticClassInfo(), clipTable(), weak_from_this());
}

}  // namespace kaLIpe
