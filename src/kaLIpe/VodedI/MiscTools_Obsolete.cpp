/*
 * Keeps the former names of the toolkit's operations and tables usable, as a layer over an older
 * copy of the toolkit that does the work. The layer is made through create, which builds the copy,
 * replaces some of its tables with the older contents and then joins the two. The class
 * description is built once: it exposes the shared members, offers the copy's operations, and
 * routes former names to them after reporting their use. Calls arrive on the layer but run on
 * copy_, so both must agree on the state they share. Destruction ends the registrations and timers
 * the layer still holds.
 */
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/core/Runtime.h"

namespace kaLIpe {

using platform::List;
using platform::Record;
using platform::Value;

namespace {

// Makes a new list on each call, so two members filled from the same names can be changed
// independently.
std::shared_ptr<List> texts(std::initializer_list<const char*> items) {
  auto l = std::make_shared<List>();
  for (const char* s : items) l->push(Value(s));
  return l;
}

std::shared_ptr<List> letters() {
  auto l = std::make_shared<List>();
  // Relies on the letters a to z having consecutive codes, as they do in ASCII, and gives 26
  // one-letter texts.
  for (char c = 'a'; c <= 'z'; ++c) l->push(Value(std::string(1, c)));
  return l;
}

std::shared_ptr<List> hexDigits() {
  // The position of a digit is its value: "A" sits at index 10 and "F" at 15.
  return texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"});
}

// The strings behind this list live as long as the constant itself, so the constructor can read it
// for each new layer. It does so twice, once for kaLIpeScripts and once for kaLIpeScriptList.
const std::initializer_list<const char*> kScriptNames = {
    "Anim",    "Composite", "Filter",  "Fx",    "Model",    "Movement", "Pixel",
    "Space",   "Console",   "Debug",   "Pure",  "Action",   "Computer", "Loop",
    "World",   "Draw",      "Hit",     "Inter", "Manip",    "Platform", "Player",
    "Link",    "Paper",     "Parabol", "Map",   "Keyboard", "Mouse",    "Print",
    "Subtext", "Calendar",  "Grid",    "Time",  "Echo",     "Music"};

// One row feeds two tables: the constructor puts the text into ColorList and the number into
// TableauCouleurs, under the same name. The two are stored separately, because the text cannot
// always be converted into the number. For "orange" the text is "FF660" and the number is
// 0xFF6600, or 16737792.
struct Colour {
  const char* name;
  const char* text;
  double number;
};
// The layer's orange has five digits; its number is the full one.
const Colour kColours[] = {
    {"jaune", "FFFF00", 0xFFFF00},     {"rouge", "FF0000", 0xFF0000},
    {"bleu", "0000FF", 0x0000FF},      {"vert", "00FF00", 0x00FF00},
    {"bleu_ciel", "00FFFF", 0x00FFFF}, {"magenta", "FF00FF", 0xFF00FF},
    {"blanc", "FFFFFF", 0xFFFFFF},     {"noir", "000000", 0x000000},
    {"gris", "999999", 0x999999},      {"orange", "FF660", 0xFF6600},
    {"rose", "FF99FF", 0xFF99FF},
};

std::shared_ptr<Record> obsoleteFunctionList() {
  // Former names on the left, and on the right the text shown as advice for replacing them. The
  // right side is free text, with warnings and sample calls, so it cannot be used to look up an
  // operation. The names that really run as something else are in kFormerAs.
  static const std::pair<const char*, const char*> kRows[] = {
      {"PoppingEspace", "TrimSpace()"},
      {"ConversionCaractère", "CharacterConversion()"},
      {"BoucleCaractère", "CharacterLoop()"},
      {"Extract", "GetIn()"},
      {"RandomLettres", "RandomLetters()"},
      {"RandomMot", "RandomWord()"},
      {"Near", "NearSentence()"},
      {"HighLowCase", "NameCase()"},
      {"Gommage", "ScrubString()"},
      {"CopieString", "PasteString()"},
      {"HardPop", "PopBetween()"},
      {"CleeCryptee", "GetEncryption()"},
      {"Fluidite",
       "NumberGoTo(), Attention ! La méthode ne renvoie plus la valeur entre les deux mais la "
       "nouvelle valeur du premier chiffre passé la modification."},
      {"EstPair", "IsEven()"},
      {"Arrondie", "Round()"},
      {"BumpNum", "BumpNumber()"},
      {"NearEgal", "NearEqual()"},
      {"ValeurBetween", "NumberBetween()"},
      {"CalculOperateur", "MathOperator()"},
      {"TabOrdreObjet", "ObjectOrderArray()"},
      {"FreshArray", "DeleteFromArray()"},
      {"IsInArray", "IndexOf()"},
      {"NoDouble", "UniciteArray()"},
      {"TakeOn", "GetOn()"},
      {"AbsolutNull", "TotalNull()"},
      {"AbsolutModif", "TotalModif()"},
      {"TreatmentObject", "ForEachKey()"},
      {"FullModificationObject", "TotalChangeObject()"},
      {"MassiveKey", "MultiPushObject()"},
      {"GetClees", "GetKeys()"},
      {"WayObject", "StringToKey()"},
      {"GetChemin", "StringToKey()"},
      {"Search", "ElementToElement()"},
      {"RealScale",
       "GetRealScale(), Attention ! La méthode ne renvoie plus l'une des deux valeurs mais un "
       "objet contenant width et height."},
      {"Annihilation", "DestroyElement()"},
      {"ForAllClipIn", "ForEachChild()"},
      {"AbsolutStop", "TotalStop()"},
      {"AbsolutPlay", "TotalPlay()"},
      {"AbsolutGotoAndPlay", "TotalGotoAndPlay()"},
      {"AbsolutGotoAndStop", "TotalGotoAndStop()"},
      {"Absolut", "GetTotal()"},
      {"Defile", "AnimationScroll()"},
      {"Parental", "GetParent()"},
      {"AbsolutIsPlaying", "TotalIsPlaying()"},
      {"AbsolutPause", "TotalPause()"},
      {"MyWay", "ElementToString()"},
      {"AbsolutGift", "TotalSet()"},
      {"FindChild", "GetTheChild()"},
      {"ParamBoolean", "ValueBoolean()"},
      {"TextNextTransition", "TextNextTransition() du Script TextProcess"},
      {"TextTransition", "TextTransition() du Script TextProcess"},
      {"Homotethie", "ProRataSize()"},
      {"HomotethieBy", "ProRataSizeBy()"},
      {"GoDirection", "SetDirectionTo() Attention! Les deux seconds arguments ont été inversés!!!"},
      {"NextColor", "SetNextColor()"},
      {"Assombrie", "SetDarkerColor()"},
      {"Eclaircie", "SetClearerColor()"},
      {"SetRandomNearColor", "SetNearColor()"},
      {"AngleFluide", "AngleGoTo()"},
      {"RealScaleMod", "SetRealScale()"},
      {"DisparitionAlpha", "Disappear( monClip , \"Alpha\" )"},
      {"DisparitionTaille", "Disappear( monClip , \"Taille\" )"},
      {"PremierPlan", "FirstView()"},
      {"DernierPlan", "LastView()"},
      {"ModifiePlan", "ChangeView()"},
      {"PlanBy", "ViewBy()"},
      {"Duplicate", "NewCopyCat() du script ElementTools"},
      {"IsLiaison", "ApplyLinkEffect()"},
      {"Repulse", "ApplyRepulseEffect()"},
      {"InsertBump", "AddBump()"},
      {"TakeAll", "SetAll()"},
      {"TakeAllPerfect", "SetAll( monElement , mesModifs , mesRejets , { Unicite:true } )"},
      {"ExtractAll", "GetAll()"},
      {"Mimetisme", "CopyValue() sur le script ElementTools"},
      {"AnimaMimetisme", "CopyAnimation() sur le script ElementTools"},
      {"EventsMimetisme", "CopyEvent() sur le script ElementTools"},
      {"DefaultNotVoid", "SetDefault()"},
      {"MultiLaunch", "Rien, cette fonction n'avait aucun sens, Utilise Launch() !"},
      {"FullLaunch", "Launch( [ maFonction1 , maFonction2 , etc. ] )"},
      {"AbsolutLaunch", "TotalLaunch()"},
      {"Rebours", "CountdownLaunch()"},
      {"MultiRebours", "CountdownLaunch( [ maFonction1 , maFonction2 , etc. ] )"},
      {"Instant", "InstantLaunch()"},
      {"FocusSur", "FocusOn() du script TextProcess"},
      {"Array2Object", "ArrayToObject"},
      {"Object2Array", "ObjectToArray()"},
      {"Number2Hexa", "NumberToHexa()"},
      {"Hexa2Number", "HexaToNumber()"},
      {"Array2Element", "ArrayToElement()"},
      {"Element2Array", "ElementToArray()"},
      {"String2Element", "StringToElement()"},
      {"Element2String", "ElementToString()"},
      {"DataElement", "ElementToData()"},
      {"ChainString", "NumberToLetter()"},
      {"String2Name", "StringToName()"},
      {"Name2String", "NameToString()"},
      {"String2Special", "StringToSpecial()"},
      {"Special2String", "SpecialToString()"},
      {"ObjectGet", "GetToObject()"},
      {"GetObject", "ObjectToGet()"},
      {"ClasseIs", "StringToClass()"},
      {"ClasseTo", "ElementToClass()"},
      {"RegardTo", "GetAngle()"},
      {"GimmeDistance", "GetDistance()"},
      {"GoAngle", "GetDirectionTo()"},
      {"Exceed", "Rien, cette méthode est naze"},
      {"InDirection", "IsInDirection()"},
      {"AddEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée AddEvents2()"},
      {"RemoveEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée RemoveEvents2()"},
      {"RemoveAllEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée RemoveEvents2()"},
      {"AbsolutRemoveAllEvents", "Rien, cette méthode est nulle et plantée réguliérement"},
      {"RefreshAllEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée RefreshAllEvents2()"},
      {"PauseEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée PauseEvents2()"},
      {"AbsolutPauseEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée AbsolutPauseEvents2()"},
      {"AddIntervale", "AddInterval()"},
      {"RemoveIntervale", "RemoveInterval()"},
      {"SceneName", "GetSceneName()"},
      {"TraceEnsemble", "TraceAll()"},
      {"TraceError", "TraceError()"},
  };
  // The rows are shared by all layers but the record is new each time, so a change to one layer's
  // list does not show in another's.
  auto r = std::make_shared<Record>();
  for (const auto& [name, replacement] : kRows) r->put(name, Value(replacement));
  return r;
}

// The toolkit's name tokens without the six the older table lacks.
std::shared_ptr<Record> olderNameTable(const Record& toolkit) {
  // Compared by text with the characters of the table, so an entry here must be spelled exactly as
  // in the Back list. A table with the 28 pairs of nameCodecTable(false) would come out with 22.
  static const std::unordered_set<std::string> kNewer = {"’", "$", ">", "<", "\r", "\n"};
  auto back = std::make_shared<List>(), next = std::make_shared<List>();
  // Held in local values for the whole loop, since the raw pointers taken from them below do not
  // keep the lists alive themselves.
  const Value from = toolkit.at("Back"), to = toolkit.at("Next");
  const auto* chars = from.ptr<List>();
  const auto* tokens = to.ptr<List>();
  // If either member is not a list, the loop does not run and the result has two empty lists. The
  // length comes from the characters alone, so the token list must be at least as long.
  for (std::size_t i = 0; chars && tokens && i < chars->size(); ++i) {
    // Skips the character and its token together, which keeps the two new lists aligned by index.
    if (kNewer.contains(chars->at(i).toText())) continue;
    back->push(chars->at(i));
    next->push(tokens->at(i));
  }
  return platform::makeRecord({{"Back", Value(back)}, {"Next", Value(next)}});
}

// The former registry's event words: the toolkit's without CHANGE, the frame event's last
// alias being "En Boucle".
std::shared_ptr<Record> formerEventTable(const Record& toolkit, bool aliases) {
  auto out = std::make_shared<Record>();
  toolkit.map().forEach([&](const std::string& key, const Value& v) {
    if (key == "CHANGE") return;
    // Without aliases the value is passed on as it stands, which suits the plain event table. With
    // aliases it is treated as a list of words that may need changing.
    if (!aliases) {
      out->put(key, v);
      return;
    }
    // The words are copied into a new list before the last one is replaced. Editing the given list
    // would change the toolkit's own table as well. A value that is not a list ends up as an empty
    // one.
    auto words = std::make_shared<List>();
    if (const auto* given = v.ptr<List>()) words->items() = given->items();
    // The empty check protects back(), which is undefined on an empty vector. With two aliases a
    // and b, the frame event keeps a and gets "En Boucle" in place of b.
    if (key == "ENTER_FRAME" && !words->empty()) words->items().back() = Value("En Boucle");
    out->put(key, Value(words));
  });
  return out;
}

// A different code from the toolkit's name tokens and not interchangeable with it. Tokens have
// single underscores, digits are encoded too, and "_SLASH_" stands for the backslash, where the
// toolkit's "__SLASH__" stands for "/". The constructor splits the pairs into ObjectConversionOn
// and ObjectConversionOff.
const std::pair<const char*, const char*> kFormerTokens[] = {
    {"-", "_MOINS_"},  {"+", "_PLUS_"},     {"*", "_MULTI_"},    {"/", "_DIVI_"},
    {"(", "_PARAUN_"}, {")", "_PARADEUX_"}, {"[", "_CROUN_"},    {"]", "_CRODEUX_"},
    {"{", "_ACOUN_"},  {"}", "_ACODEUX_"},  {",", "_VIRGULE_"},  {";", "_POINTVIR_"},
    {"?", "_INTERO_"}, {"!", "_EXCLA_"},    {"1", "_UN_"},       {"2", "_DEUX_"},
    {"3", "_TROIS_"},  {"4", "_QUATRE_"},   {"5", "_CINQ_"},     {"6", "_SIX_"},
    {"7", "_SEPT_"},   {"8", "_HUIT_"},     {"9", "_NEUF_"},     {"0", "_ZERO_"},
    {".", "_POINT_"},  {" ", "_ESPACE_"},   {"=", "_EGAL_"},     {"&", "_ET_"},
    {"$", "_DOLLAR_"}, {"'", "_GUIUN_"},    {"\"", "_GUIDEUX_"}, {"\\", "_SLASH_"},
};

// Former names of operations that behave as the copy's operation of the second name.
const std::pair<const char*, const char*> kFormerAs[] = {
    {"PoppingEspace", "TrimSpace"},
    {"BoucleCaractère", "CharacterLoop"},
    {"Extract", "GetIn"},
    {"RandomLettres", "RandomLetters"},
    {"HighLowCase", "NameCase"},
    {"Gommage", "ScrubString"},
    {"CopieString", "PasteString"},
    {"HardPop", "PopBetween"},
    {"CleeCryptee", "GetEncryption"},
    {"EstPair", "IsEven"},
    {"Arrondie", "Round"},
    {"NearEgal", "NearEqual"},
    {"CalculOperateur", "MathOperator"},
    {"TabOrdreObjet", "ObjectOrderArray"},
    {"FreshArray", "DeleteFromArray"},
    {"TakeOn", "GetOn"},
    {"AbsolutNull", "TotalNull"},
    {"AbsolutModif", "TotalModif"},
    {"FindChild", "GetTheChild"},
    {"RegardTo", "GetAngle"},
    {"GimmeDistance", "GetDistance"},
    {"String2Special", "StringToSpecial"},
    {"Special2String", "SpecialToString"},
    {"ObjectGet", "GetToObject"},
    {"GetObject", "ObjectToGet"},
    {"Absolut", "GetTotal"},
    {"Defile", "AnimationScroll"},
    {"Parental", "GetParent"},
    {"ParamBoolean", "ValueBoolean"},
    {"Homotethie", "ProRataSize"},
    {"AngleFluide", "AngleGoTo"},
    {"InsertBump", "AddBump"},
    {"PremierPlan", "FirstView"},
    {"DernierPlan", "LastView"},
    {"ModifiePlan", "ChangeView"},
    {"ExtractAll", "GetAll"},
    {"DefaultNotVoid", "SetDefault"},
};

std::shared_ptr<List> listAt(const Record& table, const char* key) {
  // Returns the table's own list, so the caller shares it with the table and changes show on both
  // sides. A member that is not a list gives a new empty list, so the result is never null.
  auto l = table.at(key).as<List>();
  return l ? l : std::make_shared<List>();
}

// A member of the layer that lives in its older copy, reachable by name.
template <class Access>
void forwarded(platform::ClassInfo& info, std::string_view name, Access access) {
  using T = MiscTools_Obsolete;
  using X = std::remove_reference_t<decltype(access(std::declval<T&>()))>;
  // Takes an accessor function instead of a pointer to member, because C++ has no pointers to
  // reference members. Reading and writing both go through the accessor, so they reach the same
  // variable. The type it returns decides at compile time how values are converted.
  info.property(
      name,
      [access](platform::Object& o) {
        const X& member = access(static_cast<T&>(o));
        // A weak member hands out the value it refers to rather than its weak holder. The other
        // types are wrapped in a Value directly.
        if constexpr (std::is_same_v<X, WeakValue>)
          return member.value();
        else
          return Value(member);
      },
      [access](platform::Object& o, const Value& v) {
        X& member = access(static_cast<T&>(o));
        // A flag accepts whatever is assigned and stores its truth value, so it cannot end up
        // holding another type.
        if constexpr (std::is_same_v<X, bool>) {
          member = v.toBool();
        } else if constexpr (std::is_same_v<X, Value> || std::is_same_v<X, WeakValue>) {
          member = v;
        } else {
          // For lists, records and clips an assignment of the wrong type is ignored and the old
          // object stays. Assigning a number to ColorList therefore leaves it unchanged, and code
          // that dereferences the member does not meet a null because of it.
          if (auto p = v.as<typename X::element_type>()) member = std::move(p);
        }
      });
}

}  // namespace

// The copy has to exist before the members that read from it. C++ initialises members in the order
// of their declaration, not of this list, so copy_ must be declared ahead of them.
MiscTools_Obsolete::MiscTools_Obsolete()
    : copy_(MiscTools_ObsoleteCopy::create()),
      StageLink(copy_->StageLink),
      RootLink(copy_->RootLink),
      HitLink(copy_->HitLink),
      KeyboardLink(copy_->KeyboardLink),
      Protection(copy_->Protection),
      IsConnected(copy_->IsConnected),
      Silence(copy_->Silence),
      TraceEffect(copy_->TraceEffect),
      ObsoleteFunctionList(obsoleteFunctionList()),
      AlphabetList(copy_->AlphabetList),
      HexadecimalList(copy_->HexadecimalList),
      ColorList(copy_->ColorList),
      ConversionNameList(copy_->ConversionNameList),
      ConversionSpecialList(copy_->ConversionSpecialList),
      EventList(copy_->EventList),
      kaLIpeScriptList(copy_->kaLIpeScriptList),
      kaLIpeModuleList(copy_->kaLIpeModuleList),
      TransitionCountdown(copy_->TransitionCountdown),
      TransitionInstant(copy_->TransitionInstant),
      Alphabet(letters()),
      TableauHexadecimal(hexDigits()),
      ObjectConversionOn(std::make_shared<List>()),
      ObjectConversionOff(std::make_shared<List>()),
      TableauCouleurs(std::make_shared<Record>()),
      kaLIpeScripts(texts(kScriptNames)),
      kaLIpeModule(texts({"Tools", "Process", "Post", "Chip", "Generator", "Incubator", "Pixel",
                          "Factory", "Port", "Camera"})),
      EventNameList(copy_->EventNameList) {
  // From here on the older contents replace what the copy started with. ColorList gets the texts
  // and TableauCouleurs the numbers, under the same eleven names.
  ColorList = std::make_shared<Record>();
  for (const auto& c : kColours) {
    ColorList->put(c.name, Value(c.text));
    TableauCouleurs->put(c.name, Value(c.number));
  }
  // A second list with the same names as kaLIpeScripts, not a shared one. The module lists do
  // differ: kaLIpeModule has "Incubator" and "Pixel" where kaLIpeModuleList has "Plug".
  kaLIpeScriptList = texts(kScriptNames);
  kaLIpeModuleList =
      texts({"Tools", "Process", "Post", "Chip", "Generator", "Plug", "Factory", "Port", "Camera"});
  // The right side is evaluated first, so the shortened table is built from the current one before
  // the pointer is replaced.
  ConversionNameList = olderNameTable(*ConversionNameList);
  // These two share their lists with ConversionSpecialList instead of copying them, so a change
  // through either name is seen through the other.
  ObjectConversionUltimeOn = listAt(*ConversionSpecialList, "Back");
  ObjectConversionUltimeOff = listAt(*ConversionSpecialList, "Next");
  // Pushes both halves of a pair in the same pass, so an index means the same pair in both lists.
  for (const auto& [c, token] : kFormerTokens) {
    ObjectConversionOn->push(Value(c));
    ObjectConversionOff->push(Value(token));
  }
  // Derived from the event tables as they stand at this moment. A later change to EventList adds
  // or removes nothing in the former table.
  Evenements = formerEventTable(*EventList, false);
  TransitionEvenements = formerEventTable(*EventNameList, true);
}

// The way to get a working layer: one made with the constructor alone has its tables but is not
// joined to its copy.
std::shared_ptr<MiscTools_Obsolete> MiscTools_Obsolete::create() {
  auto layer = std::make_shared<MiscTools_Obsolete>();
  // Joining needs the shared pointer to the layer, which does not exist until the constructor has
  // finished, so this step cannot move into it.
  layer->copy_->joinAs(layer);
  return layer;
}

// Runs while the members are still alive, so the carriers and the timer table can be read here.
// Either carrier may be null and is then passed over.
MiscTools_Obsolete::~MiscTools_Obsolete() {
  // The carriers' former registrations name the carriers themselves: they go with the
  // layer, and so do its named timers.
  for (const auto& carrier : {TransitionRebours, TransitionInstant})
    if (carrier) carrier->trySet("EvenementsImplantes", Value::null());
  // The layer can outlive the runtime, for instance at shutdown, and then there is no loop to
  // clear timers from. Otherwise each stored entry's "Intervale" number is turned back into a
  // timer id and cleared, since a timer left running would outlast the layer.
  if (auto* rt = platform::Runtime::currentOrNull())
    for (const std::string& key : StockElementsIntervale->keys())
      rt->loop().clearTimer(static_cast<platform::MainLoop::TimerId>(
          StockElementsIntervale->at(key).get("Intervale").toNumber()));
}

const platform::ClassInfo& MiscTools_Obsolete::staticClassInfo() {
  using T = MiscTools_Obsolete;
  // A static local that lives until the program ends, which is why a reference to it can be
  // returned. It must be declared before the static below, whose initialiser fills it.
  static platform::ClassInfo info("MiscTools_Obsolete", &Vodedi::staticClassInfo(),
                                  "kaLIpe.VodedI");
  // The language runs this initialiser once, on the first call, so later calls return the finished
  // description without registering anything twice.
  static const bool built = [] {
    fields::value<T>(info, "AddObsolete", &T::AddObsolete);
    // Members shared with the copy go through forwarded, and members of the layer itself go
    // through the fields helpers. A new member must use the form that fits where it lives.
    forwarded(info, "StageLink", [](T& o) -> WeakValue& { return o.StageLink; });
    forwarded(info, "RootLink", [](T& o) -> WeakValue& { return o.RootLink; });
    fields::value<T>(info, "PointCentral", &T::PointCentral);
    forwarded(info, "HitLink", [](T& o) -> Value& { return o.HitLink; });
    forwarded(info, "KeyboardLink", [](T& o) -> Value& { return o.KeyboardLink; });
    fields::value<T>(info, "PointCenter", &T::PointCenter);
    forwarded(info, "Protection", [](T& o) -> bool& { return o.Protection; });
    forwarded(info, "IsConnected", [](T& o) -> bool& { return o.IsConnected; });
    forwarded(info, "Silence", [](T& o) -> bool& { return o.Silence; });
    forwarded(info, "TraceEffect", [](T& o) -> Value& { return o.TraceEffect; });
    fields::self(info, "This");
    fields::self(info, "THIS");
    fields::object<T>(info, "ObsoleteFunctionList", &T::ObsoleteFunctionList);
    fields::object<T>(info, "ConteneurSpecial", &T::ConteneurSpecial);
    fields::object<T>(info, "SpecialContent", &T::SpecialContent);
    fields::object<T>(info, "kaLIpeLink", &T::kaLIpeLink);
    forwarded(info, "AlphabetList", [](T& o) -> std::shared_ptr<List>& { return o.AlphabetList; });
    forwarded(info, "HexadecimalList",
              [](T& o) -> std::shared_ptr<List>& { return o.HexadecimalList; });
    forwarded(info, "ColorList", [](T& o) -> std::shared_ptr<Record>& { return o.ColorList; });
    forwarded(info, "ConversionNameList",
              [](T& o) -> std::shared_ptr<Record>& { return o.ConversionNameList; });
    forwarded(info, "ConversionSpecialList",
              [](T& o) -> std::shared_ptr<Record>& { return o.ConversionSpecialList; });
    forwarded(info, "EventList", [](T& o) -> std::shared_ptr<Record>& { return o.EventList; });
    forwarded(info, "kaLIpeScriptList",
              [](T& o) -> std::shared_ptr<List>& { return o.kaLIpeScriptList; });
    forwarded(info, "kaLIpeModuleList",
              [](T& o) -> std::shared_ptr<List>& { return o.kaLIpeModuleList; });
    forwarded(info, "TransitionCountdown",
              [](T& o) -> std::shared_ptr<TimelineClip>& { return o.TransitionCountdown; });
    forwarded(info, "TransitionInstant",
              [](T& o) -> std::shared_ptr<TimelineClip>& { return o.TransitionInstant; });
    fields::object<T>(info, "Alphabet", &T::Alphabet);
    fields::object<T>(info, "TableauHexadecimal", &T::TableauHexadecimal);
    fields::object<T>(info, "ObjectConversionOn", &T::ObjectConversionOn);
    fields::object<T>(info, "ObjectConversionOff", &T::ObjectConversionOff);
    fields::object<T>(info, "ObjectConversionUltimeOn", &T::ObjectConversionUltimeOn);
    fields::object<T>(info, "ObjectConversionUltimeOff", &T::ObjectConversionUltimeOff);
    fields::object<T>(info, "TableauCouleurs", &T::TableauCouleurs);
    fields::object<T>(info, "Evenements", &T::Evenements);
    fields::object<T>(info, "kaLIpeScripts", &T::kaLIpeScripts);
    fields::object<T>(info, "kaLIpeModule", &T::kaLIpeModule);
    fields::object<T>(info, "TransitionRebours", &T::TransitionRebours);

    // The older copy's operations, under the toolkit's names (event operations with the
    // suffix 2), run by the copy on the layer's state.
    const platform::ClassInfo& copy = MiscTools_ObsoleteCopy::staticClassInfo();
    // Gathers the toolkit's names first and then the copy's. A name may come up in both lists, and
    // the set below makes sure it is registered once.
    std::vector<std::string> names = MiscTools::staticClassInfo().ownMethodNames();
    for (const auto& n : copy.ownMethodNames()) names.push_back(n);
    std::unordered_set<std::string> done;
    for (const std::string& name : names) {
      // The name a script sees can differ from the name used for the lookup. An empty result means
      // the operation is not offered on the layer.
      const std::string offered = MiscTools_ObsoleteCopy::layerName(name);
      // The method is always taken from the copy, so an operation found only in the toolkit is
      // left out, as is a lookup that ends at a method of another name. The insertion into the set
      // comes last on purpose: a name rejected by an earlier test is not marked as done.
      const platform::ClassInfo::Method* method = copy.findMethod(name);
      if (offered.empty() || !method || method->name != name || !done.insert(offered).second)
        continue;
      // The function expects the copy as its object, so the wrapper swaps the layer for copy_
      // before the call. It stores the function itself, which spares a lookup by name on each
      // call. The argument limits are passed on unchanged.
      info.method(
          {offered},
          [fn = method->fn](platform::Object& o, const platform::Args& a) {
            return fn(*static_cast<T&>(o).copy_, a);
          },
          method->minArgs, method->maxArgs);
    }

    // Former operations that run as an operation of the copy, after counting their use.
    for (const auto& [former, current] : kFormerAs) {
      // Looks up the copy's own name for the operation, not the name offered on the layer.
      // "EstPair" thus finds "IsEven" and takes over its argument limits.
      const platform::ClassInfo::Method* method = copy.findMethod(current);
      // A former name whose target the copy lacks is left unregistered, so no wrapper is made
      // around a null method.
      if (!method) continue;
      info.method(
          {former},
          [fn = method->fn, name = std::string(former)](platform::Object& o,
                                                        const platform::Args& a) {
            auto& layer = static_cast<T&>(o);
            // Reported before the operation runs, so the use is recorded even if the operation
            // fails. The name passed on is the former one, as the caller wrote it.
            layer.countUse(name);
            return fn(*layer.copy_, a);
          },
          method->minArgs, method->maxArgs);
    }
    // These groups add the former operations that need more than a change of name. They run inside
    // the same initialiser, so the description is complete before anyone receives it.
    registerFormerValueOperations(info);
    registerFormerRecordOperations(info);
    registerFormerEventOperations(info);
    registerFormerDeferredOperations(info);
    registerFormerLaunchOperations(info);
    registerFormerConversionOperations(info);
    registerFormerGeometryOperations(info);
    registerFormerDestructionOperations(info);
    registerFormerWalkOperations(info);
    registerFormerElementOperations(info);
    registerFormerCopyOperations(info);
    return true;
  }();
  (void)built;
  return info;
}

void MiscTools_Obsolete::countUse(const std::string& name) {
  // Reporting is optional: unless AddObsolete holds a function, the call does nothing and the
  // operation goes on as usual. The function receives the former name as its single argument.
  if (AddObsolete.isFunction()) AddObsolete.call({Value(name)});
}

void MiscTools_Obsolete::traceErreur(const char* operation, const Value& lines) {
  // Goes through the method's name instead of a direct C++ call, so whatever is registered as
  // "TraceErreur" on this object handles it. The first argument is fixed, and the operation and
  // its lines follow.
  callMethod("TraceErreur", {"WorldTools", operation, lines});
}

}  // namespace kaLIpe
