#include "kaLIpe/VodedI/MiscTools_Obsolete.h"

#include <initializer_list>
#include <utility>

#include "kaLIpe/Global/Fields.h"

namespace kaLIpe {

using platform::List;
using platform::Record;
using platform::Value;

namespace {

std::shared_ptr<List> texts(std::initializer_list<const char*> items) {
  auto l = std::make_shared<List>();
  for (const char* s : items) l->push(Value(s));
  return l;
}

std::shared_ptr<List> letters() {
  auto l = std::make_shared<List>();
  for (char c = 'a'; c <= 'z'; ++c) l->push(Value(std::string(1, c)));
  return l;
}

std::shared_ptr<List> hexDigits() {
  return texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"});
}

const std::initializer_list<const char*> kScriptNames = {
    "Anim",    "Composite", "Filter",  "Fx",    "Model",    "Movement", "Pixel",
    "Space",   "Console",   "Debug",   "Pure",  "Action",   "Computer", "Loop",
    "World",   "Draw",      "Hit",     "Inter", "Manip",    "Platform", "Player",
    "Link",    "Paper",     "Parabol", "Map",   "Keyboard", "Mouse",    "Print",
    "Subtext", "Calendar",  "Grid",    "Time",  "Echo",     "Music"};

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
  auto r = std::make_shared<Record>();
  for (const auto& [name, replacement] : kRows) r->put(name, Value(replacement));
  return r;
}

}  // namespace

MiscTools_Obsolete::MiscTools_Obsolete()
    : ObsoleteFunctionList(obsoleteFunctionList()),
      AlphabetList(letters()),
      HexadecimalList(hexDigits()),
      Alphabet(letters()),
      TableauHexadecimal(hexDigits()),
      ColorList(std::make_shared<Record>()),
      TableauCouleurs(std::make_shared<Record>()),
      kaLIpeScriptList(texts(kScriptNames)),
      kaLIpeModuleList(texts(
          {"Tools", "Process", "Post", "Chip", "Generator", "Plug", "Factory", "Port", "Camera"})),
      kaLIpeScripts(texts(kScriptNames)),
      kaLIpeModule(texts({"Tools", "Process", "Post", "Chip", "Generator", "Incubator", "Pixel",
                          "Factory", "Port", "Camera"})) {
  for (const auto& c : kColours) {
    ColorList->put(c.name, Value(c.text));
    TableauCouleurs->put(c.name, Value(c.number));
  }
}

MiscTools_Obsolete::~MiscTools_Obsolete() = default;

const platform::ClassInfo& MiscTools_Obsolete::staticClassInfo() {
  using T = MiscTools_Obsolete;
  static platform::ClassInfo info("MiscTools_Obsolete", &Vodedi::staticClassInfo(),
                                  "kaLIpe.VodedI");
  static const bool built = [] {
    fields::value<T>(info, "AddObsolete", &T::AddObsolete);
    fields::weak<T>(info, "StageLink", &T::StageLink);
    fields::weak<T>(info, "RootLink", &T::RootLink);
    fields::value<T>(info, "PointCentral", &T::PointCentral);
    fields::value<T>(info, "HitLink", &T::HitLink);
    fields::value<T>(info, "KeyboardLink", &T::KeyboardLink);
    fields::value<T>(info, "PointCenter", &T::PointCenter);
    fields::flag<T>(info, "Protection", &T::Protection);
    fields::flag<T>(info, "IsConnected", &T::IsConnected);
    fields::flag<T>(info, "Silence", &T::Silence);
    fields::value<T>(info, "TraceEffect", &T::TraceEffect);
    fields::self(info, "This");
    fields::self(info, "THIS");
    fields::object<T>(info, "ObsoleteFunctionList", &T::ObsoleteFunctionList);
    fields::object<T>(info, "ConteneurSpecial", &T::ConteneurSpecial);
    fields::object<T>(info, "SpecialContent", &T::SpecialContent);
    fields::object<T>(info, "kaLIpeLink", &T::kaLIpeLink);
    fields::object<T>(info, "AlphabetList", &T::AlphabetList);
    fields::object<T>(info, "HexadecimalList", &T::HexadecimalList);
    fields::object<T>(info, "Alphabet", &T::Alphabet);
    fields::object<T>(info, "TableauHexadecimal", &T::TableauHexadecimal);
    fields::object<T>(info, "ColorList", &T::ColorList);
    fields::object<T>(info, "TableauCouleurs", &T::TableauCouleurs);
    fields::object<T>(info, "kaLIpeScriptList", &T::kaLIpeScriptList);
    fields::object<T>(info, "kaLIpeModuleList", &T::kaLIpeModuleList);
    fields::object<T>(info, "kaLIpeScripts", &T::kaLIpeScripts);
    fields::object<T>(info, "kaLIpeModule", &T::kaLIpeModule);
    fields::object<T>(info, "TransitionCountdown", &T::TransitionCountdown);
    fields::object<T>(info, "TransitionInstant", &T::TransitionInstant);
    fields::object<T>(info, "TransitionRebours", &T::TransitionRebours);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace kaLIpe
