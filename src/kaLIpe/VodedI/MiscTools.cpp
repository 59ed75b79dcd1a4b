// The toolkit frame: class table, construction, linking to the stage and the root, toolkit
// class names and the counting of former operation names.
#include "kaLIpe/VodedI/MiscTools.h"

#include "kaLIpe/VodedI/MiscTools_Obsolete.h"

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

std::shared_ptr<List> texts(std::initializer_list<const char*> items) {
  auto l = std::make_shared<List>();
  for (const char* s : items) l->push(Value(s));
  return l;
}

}  // namespace

const platform::ClassInfo& MiscTools::staticClassInfo() {
  static platform::ClassInfo info("MiscTools", &Vodedi::staticClassInfo(), "kaLIpe.VodedI");
  // The initializer of this static runs once, at the first call, so each operation is registered a
  // single time however often the table is asked for. A new theme file needs its own line in this
  // block, or its operations stay unknown to calls by name.
  static const bool built = [] {
    registerFields(info);
    Table t(info);
    // One line per theme file.
    registerFrameOperations(t);
    registerTraceOperations(t);
    registerTextOperations(t);
    registerNumberOperations(t);
    registerRandomOperations(t);
    registerListOperations(t);
    registerRecordOperations(t);
    registerPathOperations(t);
    registerNameOperations(t);
    registerLaunchOperations(t);
    registerDeferredOperations(t);
    registerEventOperations(t);
    registerXmlOperations(t);
    registerCodecOperations(t);
    registerElementOperations(t);
    registerCreationOperations(t);
    registerDestructionOperations(t);
    registerTreeOperations(t);
    registerTweenOperations(t);
    registerSizeOperations(t);
    registerColorOperations(t);
    registerStackingOperations(t);
    registerTimelineOperations(t);
    registerEvalOperations(t);
    registerPrototypeOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

// Binds each script name to a member pointer. The helper follows the member's type: `weak` for a
// WeakValue, `flag` for a bool, `value` for a loose Value, `object` for a shared pointer.
void MiscTools::registerFields(platform::ClassInfo& info) {
  using M = MiscTools;
  fields::weak<M>(info, "StageLink", &M::StageLink);
  fields::weak<M>(info, "RootLink", &M::RootLink);
  fields::weak<M>(info, "ThisLink", &M::ThisLink);
  fields::flag<M>(info, "IsConnected", &M::IsConnected);
  fields::self(info, "This");
  fields::self(info, "THIS");
  fields::value<M>(info, "TraceEffect", &M::TraceEffect);
  fields::flag<M>(info, "TraceExplain", &M::TraceExplain);
  fields::flag<M>(info, "Silence", &M::Silence);
  fields::flag<M>(info, "LaunchError_Argument", &M::LaunchError_Argument);
  fields::flag<M>(info, "Protection", &M::Protection);
  fields::value<M>(info, "HitLink", &M::HitLink);
  fields::value<M>(info, "KeyboardLink", &M::KeyboardLink);
  fields::value<M>(info, "PointCenter", &M::PointCenter);
  fields::object<M>(info, "SpecialContent", &M::SpecialContent);
  fields::object<M>(info, "kaLIpeLink", &M::kaLIpeLink);
  fields::object<M>(info, "Obsolete", &M::Obsolete);
  fields::object<M>(info, "ObsoletesFunctions", &M::ObsoletesFunctions);
  fields::object<M>(info, "TransitionCountdown", &M::TransitionCountdown);
  fields::object<M>(info, "TransitionInstant", &M::TransitionInstant);
  fields::object<M>(info, "TransitionWait", &M::TransitionWait);
  fields::object<M>(info, "kaLIpeScriptList", &M::kaLIpeScriptList);
  fields::object<M>(info, "kaLIpeModuleList", &M::kaLIpeModuleList);
  fields::object<M>(info, "PrototypeList", &M::PrototypeList);
  fields::object<M>(info, "AlphabetList", &M::AlphabetList);
  fields::object<M>(info, "AlphabetFullList", &M::AlphabetFullList);
  fields::object<M>(info, "HexadecimalList", &M::HexadecimalList);
  fields::object<M>(info, "ConversionNameList", &M::ConversionNameList);
  fields::object<M>(info, "ConversionNameAccentList", &M::ConversionNameAccentList);
  fields::object<M>(info, "SpeedCurvList", &M::SpeedCurvList);
  fields::object<M>(info, "ColorList", &M::ColorList);
}

// The two numbers are the fewest and the most arguments accepted. Calls by name arrive as an Args
// list and bypass the C++ default arguments, so the defaults are repeated in the lambdas:
// Connexion without arguments gets null and true here. Change a default in the header and here
// together.
void MiscTools::registerFrameOperations(Table& t) {
  t.add("Connexion", 0, 2, [](MiscTools& m, const Args& a) {
    return m.Connexion(opt(a, 0, Value::null()), opt(a, 1, true));
  });
  t.add("IsKaLIpe", 1, 1, [](MiscTools& m, const Args& a) { return m.IsKaLIpe(arg(a, 0)); });
  t.add("GetSceneName", 0, 1,
        [](MiscTools& m, const Args& a) { return m.GetSceneName(opt(a, 0, Value::null())); });
  t.add("SwitchValue", 0, 2,
        [](MiscTools& m, const Args& a) { return m.SwitchValue(arg(a, 0), arg(a, 1)); });
  t.add("Nothing", 0, 0, [](MiscTools& m, const Args&) {
    m.Nothing();
    return Value();
  });
  // Crash never returns, so the lambda has no return statement and must state its Value result
  // explicitly; it would otherwise be deduced as void.
  t.add("Crash", 0, 1, [](MiscTools& m, const Args& a) -> Value { m.Crash(opt(a, 0, "")); });
  t.add("setStandardPrototype", 0, 0, [](MiscTools& m, const Args&) {
    m.setStandardPrototype();
    return Value();
  });
  t.add("AddObsolete", 1, 1, [](MiscTools& m, const Args& a) {
    m.AddObsolete(arg(a, 0));
    return Value();
  });
  t.add("TraceObsolete", 0, 0, [](MiscTools& m, const Args&) {
    m.TraceObsolete();
    return Value();
  });
}

// ---- construction ----

MiscTools::MiscTools() : MiscTools(WithoutLayer{}) {
  Obsolete = MiscTools_Obsolete::create();
}

MiscTools::MiscTools(WithoutLayer)
    : kaLIpeScriptList(
          texts({"Element", "Grid",     "Word",  "Brain", "Desktop",  "Draw",    "Dynamic",
                 "Hit",     "Level",    "Loop",  "Manip", "Motion",   "Action",  "Assist",
                 "Misc",    "System",   "File",  "Paper", "Software", "Tree",    "Web",
                 "Scene",   "Sound",    "Video", "Deep",  "Console",  "Playing", "Picture",
                 "Cam",     "Keyboard", "Mouse", "Print", "Anim",     "Filter",  "Fx",
                 "Model",   "Optimize", "Pixel", "Show",  "Text"})),
      kaLIpeModuleList(texts({"Tools", "Process", "Chip", "Port", "Link", "Generator", "Factory",
                              "Camera", "Post", "Card", "Compiler"})),
      PrototypeList(texts({"String", "Number", "Array", "Clip"})),
      AlphabetList(std::make_shared<List>()),
      AlphabetFullList(alphabetFullTable()),
      HexadecimalList(
          texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})) {
  // The initializer list only made an empty list; the 26 lower-case letters are added here, one
  // text each.
  for (char c = 'a'; c <= 'z'; ++c) AlphabetList->push(Value(std::string(1, c)));
  ConversionNameList = nameCodecTable(false);
  ConversionNameAccentList = nameCodecTable(true);
}

MiscTools::~MiscTools() = default;

std::shared_ptr<MiscTools> MiscTools::create(const Value& link, const Value& prototypes) {
  auto m = std::make_shared<MiscTools>();
  // Kept out of the constructor because construct() calls shared_from_this(), which works only
  // once a shared_ptr owns the object.
  m->construct(link, prototypes);
  return m;
}

void MiscTools::construct(const Value& link, const Value& prototypes) {
  // Must come before the layer receives its links below: they are copied from StageLink and
  // RootLink, and Connexion itself does not touch the layer. With a null link this step changes
  // nothing.
  Connexion(link, true);
  // The layer counts through its owner; the function holds the owner weakly, as the owner
  // holds the layer.
  std::weak_ptr<MiscTools> self = std::static_pointer_cast<MiscTools>(shared_from_this());
  Obsolete->AddObsolete = Value(platform::Function::make(
      [self](const Args& a) {
        if (auto m = self.lock()) m->AddObsolete(arg(a, 0));
        return Value();
      },
      1, 1, "AddObsolete"));
  Obsolete->StageLink = StageLink.value();
  Obsolete->RootLink = RootLink.value();
  if (prototypes.toBool()) installPrototypes(prototypes);
}

// Accepts a boolean, meaning every name of PrototypeList, or one name or a list of names, which
// CapsuleArray brings to a common form. construct() filters out false beforehand.
void MiscTools::installPrototypes(const Value& prototypes) {
  std::vector<Value> names;
  if (prototypes.isBool())
    names = PrototypeList->items();
  else
    names = itemsOf(CapsuleArray(prototypes));
  for (const Value& name : names) {
    // The installers are internal operations, reached through their alias fields.
    const std::string installer = "set" + name.toText() + "Prototype";
    // "Clip" gives "setClipPrototype". The name is looked up first so that an unknown one is only
    // traced and the loop goes on with the names after it.
    if (classInfo().findMethod(installer))
      callMethod(installer);
    else
      TraceError(edition_.classWord, "Initialisation",
                 Value("Le Prototypage de " + name.toText() + " n'existe pas."));
  }
}

// ---- linking ----

bool MiscTools::Connexion(const Value& link, const Value& report) {
  // While both links are alive they are never replaced, even by a different link. An object that
  // is linked but could not be entered in the root's list also stops here, answering false. To
  // link it elsewhere, the stage or root link must first be empty.
  if ((!StageLink.isNothing() && !RootLink.isNothing()) || link.isNothing()) return IsConnected;
  // A link whose root and stage cannot be asked ends the step silently.
  if (!link.isObject()) return IsConnected;
  // Both are read into locals first, so a failure on either leaves StageLink and RootLink as they
  // were rather than half updated.
  Value root, stage;
  try {
    root = link.asObject()->get("root");
    stage = link.asObject()->get("stage");
  } catch (const platform::ScriptError&) {
    if (report.toBool() && edition_.reportsUnreadableLinks) {
      const auto kind = typeOf(link);
      TraceError(edition_.classWord, "Connexion",
                 Value(platform::makeList(
                     {Value("L'élément transmis de type " + kind.value_or("null") +
                            " ne convient pas pour récupérer root et stage."),
                      "Essayer plutôt de transmettre une instance quelconque d'un clip."})));
    }
    return IsConnected;
  }
  // Here the link could be read but lacks a root or a stage. Unlike the unreadable case above,
  // this is reported in every edition, unless the caller passes a false `report`.
  if (root.isNothing() || stage.isNothing()) {
    if (report.toBool())
      TraceError(
          edition_.classWord, "Connexion",
          Value("Impossible de récupérer le stage ou le root depuis " + link.toText() + "."));
    return IsConnected;
  }
  StageLink = stage;
  RootLink = root;
  if (edition_.keepsThisLink) ThisLink = link;
  // Connexion never sets the flag back to false. An object whose links were lost and are renewed
  // therefore gets the new links above without a second entry in the list.
  if (IsConnected) return IsConnected;
  // A root that cannot carry members keeps no list: the object stays linked but unconnected.
  bool failed = false;
  // `failed` separates a root that cannot be read from one that simply has no list yet. Only the
  // second case goes on to create the list, so the first toolkit object linked to a root makes it
  // and later ones share it.
  Value list = readMember(root, "kaLIpeScriptList", &failed);
  if (failed) return IsConnected;
  if (list.isNothing()) {
    list = Value(std::make_shared<List>());
    if (!writeMember(root, "kaLIpeScriptList", list)) return IsConnected;
  }
  // A member of that name holding something other than a list is left untouched, and the object
  // stays unconnected.
  auto* scripts = list.ptr<List>();
  if (!scripts) return IsConnected;
  // The entry comes from a virtual method, so a derived class can put another object than itself
  // in the list. The flag is set only after the push, so true means that the entry was made.
  scripts->push(scriptListEntry());
  IsConnected = true;
  return IsConnected;
}

// Strips every module word from the type name and looks for what remains in the script list.
// "MiscTools" loses "Tools" and leaves "Misc", which is listed, so the answer is true. "Camera" is
// itself a module word and leaves an empty text, so the answer is false. The place of the module
// word does not matter, and a bare "Grid" passes too.
bool MiscTools::IsKaLIpe(const Value& value) {
  const auto kind = typeOf(value);
  // A value without a type name is no toolkit object.
  if (!kind) return false;
  std::string stem = *kind;
  for (const Value& word : kaLIpeModuleList->items())
    stem = utf8::replaceAll(stem, word.toText(), "");
  for (const Value& word : kaLIpeScriptList->items())
    if (word.toText() == stem) return true;
  return false;
}

Value MiscTools::GetSceneName(const Value& element) {
  // Without an element the linked root is used, so the error below appears only when the object
  // has no root link either.
  const Value target = element.isNothing() ? RootLink.value() : element;
  if (target.isNothing()) {
    TraceError(edition_.classWord, "GetSceneName",
               Value("Vous devez donner un lien de la scène à la fonction en argumentou une "
                     "connexion RootLink au script"));
    return Value::null();
  }
  bool failed = false;
  const Value url = readMember(readMember(target, "loaderInfo", &failed), "url", &failed);
  // A failed read or a missing url answers null without a trace, unlike the missing element above.
  if (failed || url.isNothing()) return Value::null();
  // Keeps the part after the last slash, then cuts at the last dot: "movies/intro.v2.swf" becomes
  // "intro.v2.swf", then "intro.v2". A name without a dot is kept whole.
  std::string name = utf8::split(url.toText(), "/").back();
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Each pair is [value to match, answer]. The first match wins: 2 with [[1, "a"], [2, "b"], [2,
// "c"]] gives "b". Pairs with fewer than two items are skipped, and a value that matches nothing
// comes back unchanged.
Value MiscTools::SwitchValue(const Value& value, const Value& pairs) {
  for (const Value& pair : itemsOf(pairs)) {
    const auto items = itemsOf(pair);
    if (items.size() >= 2 && platform::looseEquals(items[0], value)) return items[1];
  }
  return value;
}

void MiscTools::Crash(const Value& reason) {
  const std::string rule = utf8::repeat("—", 60);
  const std::string why = textOf(reason);
  // The traces come before the throw, since nothing after it runs. An empty reason shortens both
  // messages to "Crash automatique"; the reason "x" raises "Crash automatique : x".
  Trace(rule);
  Trace(Value("Crash automatique" + (why.empty() ? "" : " Pour les raisons suivantes : " + why)));
  Trace(rule);
  throw platform::ScriptError("Crash automatique" + (why.empty() ? "" : " : " + why));
}

void MiscTools::setStandardPrototype() {
  // A prototype extension: it reaches every clip (installing again replaces it).
  platform::MovieClip::staticClassInfo().extend(
      {"getChild"},
      [](platform::Object& o, const Args& a) -> Value {
        auto* clip = dynamic_cast<platform::MovieClip*>(&o);
        if (!clip) return Value::null();
        int index = static_cast<int>(opt(a, 0, 0).toInteger());
        // With three children, -1 becomes index 2. Other indexes go to getChildAt as given.
        if (index == -1) index = clip->numChildren() - 1;
        auto child = clip->getChildAt(index);
        // The cast turns a child that is no timeline clip, or an empty pointer, into null.
        return std::dynamic_pointer_cast<platform::MovieClip>(child) ? Value(child) : Value::null();
      },
      0, 1);
}

// ---- former names ----

void MiscTools::AddObsolete(const Value& name) {
  // Counts a use only when the layer's table gives the name a non-empty replacement text.
  // TraceObsolete relies on this: it looks up the replacement of each counted name without testing
  // it again.
  const std::string key = textOf(name);
  const Value* replacement = Obsolete->ObsoleteFunctionList->map().find(key);
  if (!replacement || !replacement->isText() || replacement->asText().empty()) return;
  // A name not counted before starts from 0 explicitly instead of converting a missing entry to a
  // number, so its first use stores 1 and its third stores 3.
  const double count =
      ObsoletesFunctions->at(key).isNothing() ? 0 : ObsoletesFunctions->at(key).toNumber();
  ObsoletesFunctions->put(key, count + 1);
}

// Collects the whole report before handing it to TraceAll in one call. The counts are not cleared,
// so a later call shows running totals, and with no use counted the heading and rules are still
// traced.
void MiscTools::TraceObsolete() {
  const std::string rule = utf8::repeat("—", 54);
  std::vector<std::string> lines = {rule, utf8::repeat("—", 8) + " - - TRACE OBSOLETE",
                                    "Vous avez utilisées les méthodes obsoletes suivantes :"};
  ObsoletesFunctions->map().forEach([&](const std::string& name, const Value& count) {
    lines.push_back(name + "() a été utilisée " + count.toText() + " fois : " +
                    "Il vaut mieux utiliser " + Obsolete->ObsoleteFunctionList->at(name).toText());
  });
  lines.push_back(rule);
  std::vector<Value> items(lines.begin(), lines.end());
  TraceAll(Value(platform::makeList(std::move(items))));
}

}  // namespace kaLIpe
