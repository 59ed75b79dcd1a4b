#pragma once
// The framework's utility class. Its operations take and answer loose values; each is in
// the class table once, under its name and its lower-case alias field, so that launch
// elements and texts call it by name. The operations are split by theme over the files
// MiscTools_<Theme>.cpp, each registering its own operations (see `staticClassInfo`).
//
// Construction: `MiscTools::create(link)`. A class derived from it (the services) is made
// with std::make_shared, then runs `construct()` without link and links itself with
// `Connexion(link)`.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/Vodedi.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe {

class EventRegistration;
class MiscTools_ObsoleteCopy;

class MiscTools : public Vodedi {
  PLATFORM_OBJECT(MiscTools)
 public:
  using Value = platform::Value;
  using Args = platform::Args;
  using List = platform::List;
  using Record = platform::Record;
  using ListPtr = std::shared_ptr<platform::List>;
  using RecordPtr = std::shared_ptr<platform::Record>;

  static std::shared_ptr<MiscTools> create(const Value& link = Value::null(),
                                           const Value& prototypes = false);
  MiscTools();
  ~MiscTools() override;
  // The legacy layer's older copy of the toolkit (MiscTools_ObsoleteCopy) runs these
  // operations, internals included, on the layer's own state.
  friend class MiscTools_ObsoleteCopy;
  // The construction steps after the fields: Connexion(link), the legacy layer's counting
  // operation and links, the prototype sets asked for.
  void construct(const Value& link = Value::null(), const Value& prototypes = false);

  // ---- Frame: linking, toolkit classes, former names (MiscTools.cpp) ----
  bool Connexion(const Value& link = Value::null(), const Value& report = true);
  bool IsKaLIpe(const Value& value);
  Value GetSceneName(const Value& element = Value::null());
  Value SwitchValue(const Value& value = Value(), const Value& pairs = Value());
  void Nothing() {}
  // Gives every timeline clip the method getChild(index = 0): the child at that index (the
  // last for -1) when it is a timeline clip, else null.
  void setStandardPrototype();
  // Traces its reason and raises a script error that the toolkit does not catch.
  [[noreturn]] void Crash(const Value& reason = "");
  void AddObsolete(const Value& name);
  void TraceObsolete();

  // ---- Tracing (MiscTools_Trace.cpp) ----
  void Trace(const Value& value, const Value& on = true, const Value& destination = Value::null());
  void T();
  void Tn(const Value& first = -1);
  void Td();
  void Tr();
  void TraceAll(const Value& values);
  void TraceKeys(const Value& holder);
  void TraceObject(const Value& record, const Value& indent = "\t", const Value& kinds = true,
                   const Value& level = 0);
  std::string TraceElement(const Value& value, const Value& onlyAnswer = false);
  virtual std::string TraceError(const Value& className, const Value& operation, const Value& lines,
                                 const Value& show = true);
  std::string TraceSoftError(const Value& className, const Value& operation, const Value& text,
                             const Value& show = true);
  bool TraceIfNotBe(const Value& value, const Value& types, const Value& className,
                    const Value& operation, const Value& name = "");
  bool TraceIfNotKey(const Value& record, const Value& keys, const Value& className,
                     const Value& operation, const Value& name = "");
  void Chut(const Value& state = true);

  // ---- Texts (MiscTools_Text.cpp) ----
  Value GetIn(const Value& text, const Value& separator, const Value& part);
  double FindIn(const Value& text, const Value& part);
  std::string MultipleString(const Value& text, const Value& count);
  std::string DecadeNumber(const Value& number, const Value& digits = 2);
  std::string Pop(const Value& text, const Value& parts);
  std::string PopBetween(const Value& text, const Value& opener, const Value& closer,
                         const Value& replacement = "");
  std::string PopAfter(const Value& text, const Value& count = 30, const Value& unit = "character",
                       const Value& ending = "...");
  std::string ReverseString(const Value& text);
  std::string NameCase(const Value& text);
  std::string ConcatUnicite(const Value& text, const Value& suffix, const Value& markers = "");
  std::string PasteString(const Value& text);
  std::string TrimSpace(const Value& text, const Value& replacement = "_");
  std::string ScrubString(const Value& text, const Value& mask = " ");
  std::string CharacterConversion(const Value& text, const Value& targets,
                                  const Value& replacements = "");
  std::string CharacterLoop(const Value& text, const Value& size, const Value& separator,
                            const Value& from = "Debut");
  Value OrderAlphabet(const Value& first, const Value& second, const Value& firstWins = true);
  Value NearSentence(const Value& text, const Value& reference, const Value& tolerance = 1,
                     const Value& margin = 3);
  std::string CorrectionSentence(const Value& sentence, const Value& blank = " ");

  // ---- Numbers (MiscTools_Numbers.cpp) ----
  bool IsEven(const Value& number);
  bool IsBetween(const Value& value, const Value& min, const Value& max = Value::null());
  double NumberBetween(const Value& a, const Value& b = -1, const Value& percent = 50);
  bool NearEqual(const Value& number, const Value& reference, const Value& tolerance = 1);
  double Round(const Value& number, const Value& decimals = 0, const Value& mode = "round");
  Value EqualNear(const Value& value, const Value& candidates, const Value& max = 100);
  ListPtr CutDivision(const Value& a, const Value& b = 2);
  double NumberGoTo(const Value& from, const Value& to, const Value& speed = 10,
                    const Value& tolerance = 1);
  bool AddBoolean(const Args& values);
  double MathOperator(const Value& value, const Value& operand, const Value& op = "");
  bool MathCheck(const Value& value, const Value& condition, const Value& op = "");

  // ---- Random draws (MiscTools_Random.cpp) ----
  double Random(const Value& min = 0, const Value& max = 1, const Value& rounded = false,
                const Value& mode = "Ensemble");
  bool RandomBoolean(const Value& percent = 50);
  ListPtr randomInt(const Value& min = 0, const Value& max = 1, const Value& count = 3);
  std::string RandomLetters(const Value& length = 10);
  std::string RandomWord(const Value& length = 10);
  std::string RandomHexadecimal(const Value& red = "", const Value& green = "",
                                const Value& blue = "", const Value& twice = false);
  std::string GetEncryption(const Value& count = 10);
  // A random name (prefix + random word + suffix) that `inUse` does not know: a name
  // already taken is drawn again, so a registration never silently replaces another.
  std::string RandomFreeName(std::string_view prefix, std::string_view suffix,
                             const std::function<bool(std::string_view)>& inUse);
  // The same against the keys of a registry record.
  std::string RandomFreeName(std::string_view prefix, std::string_view suffix,
                             const Value& registry);

  // ---- Type test and lists (MiscTools_Lists.cpp) ----
  Value TypeOf(const Value& value, const Value& test = "");
  Value CapsuleArray(const Value& value);
  bool IndexOf(const Value& list, const Value& value);
  bool PushUnicite(const Value& list, const Value& value);
  Value DeleteFromArray(const Value& list, const Value& value = Value::null());
  Value FusionArray(const Value& first, const Value& second);
  ListPtr UniciteArray(const Value& list);
  Value GetLastOf(const Value& list);
  ListPtr PushAt(const Value& list, const Value& index, const Value& value,
                 const Value& inPlace = false);
  virtual Value RandomArray(const Value& list, const Value& remove = false,
                            const Value& avoid = Value::null(), const Value& count = 1);
  ListPtr ChaosArray(const Value& list);
  ListPtr chaosArrayByInt(const Value& list);
  Value MostArray(const Value& list);
  double AverageArray(const Value& list);
  ListPtr OrderArray(const Value& list, const Value& choice = "Valeur");
  Value RythmArray(const Value& list, const Value& form = "String");
  ListPtr ObjectOrderArray(const Value& list, const Value& key, const Value& order = "Croissant");
  // The member `name` of every plain record of the list, each also handed to the launch
  // element as its leading argument.
  ListPtr ForEachObject(const Value& list, const Value& name, const Value& element = Value::null());

  // ---- Records (MiscTools_Records.cpp) ----
  Value LengthObject(const Value& record, const Value& form = "Nombre");
  Value GetKeys(const Value& record, const Value& type = "Nombre",
                const Value& excluded = Value::null(), const Value& report = true);
  // The lines GetKeys reports for a kind of answer it does not know.
  static ListPtr unknownKeyKindLines(const std::string& kind);
  ListPtr allKeys(const Value& record, const Value& kind = "name");
  bool IsKey(const Value& record, const Value& key);
  Value GetOn(const Value& pair);
  Value KeyByValue(const Value& record, const Value& value);
  Value KeyByName(const Value& record, const Value& name);
  Value ObjectByKey(const Value& record, const Value& path, const Value& value);
  double FindInObject(const Value& record, const Value& value, const Value& key = "",
                      const Value& field = "");
  Value RandomKey(const Value& record, const Value& ignore = Value::null(),
                  const Value& mode = "object");
  Value CloneObject(const Value& value, const Value& second = Value::null(),
                    const Value& exclusions = Value::null());
  Value PushObject(const Value& record, const Value& name, const Value& value = "");
  Value MultiPushObject(const Value& record, const Value& name, const Value& value = Value());
  Value TotalNull(const Value& value);
  Value TotalModif(const Value& value, const Value& reference, const Value& newValue,
                   const Value& type = "Nom");
  Value TotalChangeObject(const Value& target, const Value& changes);
  Value Find(const Value& what, const Value& member = Value::null());
  // Walks nested plain records depth first and launches the element once for every other
  // value, with the leading argument {Valeur: the value, Nom: its key}.
  void ForEachKey(const Value& value, const Value& element, const Value& name = "");

  // ---- Paths (MiscTools_Paths.cpp) ----
  Value StringToElement(const Value& path, const Value& root = Value::null(),
                        const Value& report = true, const Value& separator = "");
  Value ArrayToElement(const Value& names, const Value& root = Value::null(),
                       const Value& report = true);
  Value StringToKey(const Value& path, const Value& element, const Value& report = true);

  // ---- Name codec (MiscTools_Names.cpp) ----
  std::string StringToName(const Value& text, const Value& accents = false);
  std::string NameToString(const Value& text, const Value& accents = false);

  // ---- Launch elements (MiscTools_Launch.cpp) ----
  // Runs a launch element: a function, a shortcut word, a record {Fonction, Cible, Argument,
  // Arguments, Countdown} or a list of these. Answers true when the call ran, false on any
  // failure (traced), the call's result with the option Return, and the prepared function
  // without calling it when `leading` is the word "GetFunction".
  virtual Value Launch(const Value& element, const Value& leading = Value(),
                       const Value& trailing = Value(), const Value& options = Value());
  // Launches the element for the clip and, depth first, for every clip of its tree, each one
  // being the element's `Cible` (or the clip's member named by the element's `Element`).
  void TotalLaunch(const Value& clip, const Value& element, const Value& leading = Value(),
                   const Value& trailing = Value());
  void ShortLaunch_Trace(const Value& first = Value(), const Value& second = Value());
  void ShortLaunch_Modifie(const Value& first = Value(), const Value& second = Value());
  void ShortLaunch_Calcul(const Value& first = Value(), const Value& second = Value());
  // A word of ValueToLaunchList as its launch element aimed at `element`; functions, lists,
  // records and empty values unchanged; nothing for an unknown word (traced).
  Value ValueToLaunch(const Value& value, const Value& element = Value::null());
  // Numeric texts to numbers; records and lists converted in place.
  Value StringOrNumber(const Value& value);

  // ---- Deferred calls (MiscTools_Deferred.cpp) ----
  void CountdownLaunch(const Value& element, const Value& frames = 1, const Value& stack = "");
  void InstantLaunch(const Value& element, const Value& frames = 10);
  void WaitLaunch(const Value& element, const Value& path, const Value& value = "*Exist*",
                  const Value& options = Value());
  Value TimeLaunch(const Value& element, const Value& delay = 1000);
  Value AddInterval(const Value& name, const Value& element, const Value& period = 25,
                    const Value& link = Value());
  void RemoveInterval(const Value& name);

  // ---- Event registry (MiscTools_Events.cpp) ----
  // Registers a named listener under a toolkit event word; true when the word was found and
  // the target exists (for a list: when every member was registered).
  bool AddEvents(const Value& target, const Value& function = Value(),
                 const Value& type = "ENTER_FRAME", const Value& name = "",
                 const Value& launch = false, const Value& options = Value());
  // Removes registrations by name (true or false), by function or type (the number removed),
  // or for each member of a list (the number of members that removed something).
  Value RemoveEvents(const Value& target, const Value& function = Value(),
                     const Value& type = Value(), const Value& name = "",
                     const Value& protection = true, const Value& options = Value());
  double RefreshAllEvents(const Value& protection = true);
  void TotalRefreshAllEvents(const Value& list = Value());
  void PauseAllEvents(const Value& target, const Value& state = "Switch");
  void TotalPauseAllEvents(const Value& clip, const Value& levels = 0);

  // ---- The XML object (MiscTools_Xml.cpp) ----
  // The XML object of an element, or of XML text. Malformed text raises the parser's failure
  // as a script error, unless `parseError` is given: it then receives the parser's report and
  // the answer is null.
  Value XMLToObject(const Value& source, const Value& target = "",
                    std::string* parseError = nullptr);
  Value XMLToArray(const Value& source, std::string* parseError = nullptr);
  double NodeNumber(const Value& node);
  std::string ObjectToXML(const Value& record, const Value& name = "XML");

  // ---- Codecs (MiscTools_Codecs.cpp) ----
  std::string StringToSpecial(const Value& text);
  std::string SpecialToString(const Value& text);
  RecordPtr GetToObject(const Value& text, const Value& pairSeparator = "&",
                        const Value& valueSeparator = "=", const Value& unescape = false);
  std::string ObjectToGet(const Value& record, const Value& pairSeparator = "&",
                          const Value& valueSeparator = "=", const Value& escape = false);
  Value ArrayToObject(const Value& list, const Value& target = Value());
  ListPtr ObjectToArray(const Value& record, const Value& key = "Numero");
  ListPtr ObjectToOrderArray(const Value& record, const Value& choice = "Taille");
  ListPtr StringToStrings(const Value& text);
  double NumberInString(const Value& text, const Value& fromEnd = true);
  Value NumberToLetter(const Value& value, const Value& digits = Value());
  std::string NumberToHexa(const Value& number);
  double HexaToNumber(const Value& digit);
  double ColorToPercent(const Value& text);
  RecordPtr NumberToTime(const Value& seconds);
  double TimeToNumber(const Value& seconds, const Value& minutes = 0, const Value& hours = 0);

  // ---- Display paths and classes (MiscTools_Elements.cpp) ----
  Value ElementToArray(const Value& object, const Value& root = Value::null());
  Value ElementToString(const Value& object, const Value& root = Value::null());
  std::string ElementToData(const Value& object, const Value& names = Value::null(),
                            const Value& pairSeparator = "&", const Value& valueSeparator = "=");
  Value ElementToElement(const Value& value);
  Value ValueOrElement(const Value& value, const Value& name = "");
  ListPtr LabelsToArray(const Value& clip, const Value& field = "name",
                        const Value& nameCase = false);
  Value StringToClass(const Value& name, const Value& warn = true);
  Value ElementToClass(const Value& object, const Value& warn = true);

  // ---- Display elements: creation and settings (MiscTools_Creation.cpp) ----
  // A new element in `parent` from a class, a class name, a descriptor text or a tree
  // record {Classe, Enfants}; without parent, a bare clip inside the first argument. The
  // name (default "myElement") is made free on the parent. Nothing when it cannot be made.
  Value NewElement(const Value& element = Value::null(), const Value& parent = Value::null(),
                   const Value& name = Value(), const Value& state = Value::null(),
                   const Value& options = Value::null());
  // Copies the values onto the target; numbers take the relative forms of MathOperator.
  void SetAll(const Value& target, const Value& values, const Value& rejected = Value::null(),
              const Value& options = Value::null());
  // The value, or the default (false without one) for an empty value (0 is kept).
  Value SetDefault(const Value& value, const Value& byDefault = Value());

  // ---- Display elements: destruction (MiscTools_Destruction.cpp) ----
  // Tears the element down (or fades it out first when it has a `Disparition`): its
  // children, registrations, timelines, toolkit objects, links and members.
  void DestroyElement(const Value& element, const Value& parent = Value::null(),
                      const Value& report = true);
  // Destroys every child; answers how many left at once.
  double CleanElement(const Value& container);

  // ---- Display elements: tree queries (MiscTools_Tree.cpp) ----
  Value GetParent(const Value& element, const Value& levels = 1);
  Value GetTheChild(const Value& container, const Value& name, const Value& ignored = Value());
  double GetTotal(const Value& element, const Value& key, const Value& running = NAN);
  RecordPtr GetAll(const Value& target, const Value& keys = Value::null());
  Value GetNearValue(const Value& element, const Value& text = "", const Value& minimum = 3,
                     const Value& kind = "Nom");
  RecordPtr GetRealScale(const Value& element);
  RecordPtr GetScaleWithout(const Value& element, const Value& names,
                            const Value& options = Value::null());
  // Notes each clip's frame now and sets its `isPlaying` one frame later.
  void TotalIsPlaying(const Value& clip, const Value& levels = 0, const Value& secondPass = false);

  // ---- Frame tween and speed curves (MiscTools_Tween.cpp) ----
  // The values of one property from start to end along a curve of SpeedCurvList, a
  // percentage or a list of percentages.
  ListPtr MorphNumber(const Value& start, const Value& end, const Value& steps = 10,
                      const Value& curve = "Constant");
  double BumpNumber(const Value& number, const Value& min = NAN, const Value& max = NAN);
  // Moves numeric properties of the element to the targets, one precomputed value per frame
  // event, then runs the final. Without a name as first argument (short form) every
  // argument is taken one place earlier and the tween is "NextTransition".
  void Next(const Value& name, const Value& element, const Value& targets = Value::null(),
            const Value& frames = 10, const Value& curve = "Constant",
            const Value& final = Value::null(), const Value& options = Value::null());
  // Fades or shrinks the element to nothing, then destroys it.
  void Disappear(const Value& element, const Value& type = "Alpha", const Value& speed = 20,
                 const Value& curve = "Constant");
  // Steps the element's tint towards the colour, one hex digit per frame.
  void SetNextColor(const Value& element, const Value& colour);

  // ---- Sizes, directions and angles (MiscTools_Sizes.cpp) ----
  void ProRataSize(const Value& element, const Value& size, const Value& side = "width");
  void ProRataSizeBy(const Value& element, const Value& size, const Value& by = "Max");
  void SetRealScale(const Value& element, const Value& value, const Value& member = "width");
  Value SetDirectionTo(const Value& element, const Value& force = 1,
                       const Value& direction = Value(), const Value& added = 0);
  RecordPtr GetDirectionTo(const Value& element, const Value& force = 1, const Value& direction = 0,
                           const Value& added = 1);
  double GetAngle(const Value& from, const Value& to, const Value& added = 0);
  double GetDistance(const Value& first, const Value& second);
  bool IsInDirection(const Value& element, const Value& other, const Value& tolerance = 10);
  void AngleGoTo(const Value& clip, const Value& angle = 0, const Value& speed = 10);
  void ApplyLinkEffect(const Value& element, const Value& first, const Value& second,
                       const Value& offset = Value::null(), const Value& lengthOffset = 0);
  void ApplyRepulseEffect(const Value& element, const Value& other, const Value& force = 50);
  // Each frame, counters the reference's change of the member.
  void Keep(const Value& element, const Value& member, const Value& reference = Value::null(),
            const Value& kind = "Negatif", const Value& factor = 1);
  void ValueBoolean(const Value& element, const Value& member, const Value& on = true);

  // ---- Colours (MiscTools_Colors.cpp) ----
  // Tints the element (a falsy colour removes the tint); answers the colour as text.
  std::string SetColor(const Value& element, const Value& colour = Value::null());
  std::string SetRandomColor(const Value& element, const Value& red = "", const Value& green = "",
                             const Value& blue = "", const Value& twice = false,
                             const Value& limit = "");
  std::string SetNearColor(const Value& element, const Value& min = -10,
                           const Value& max = Value::null());
  std::string SetDarkerColor(const Value& element, const Value& percent = 10);
  std::string SetClearerColor(const Value& element, const Value& percent = 10);

  // ---- Stacking and children (MiscTools_Stacking.cpp) ----
  void ChangeView(const Value& element, const Value& shift);
  void FirstView(const Value& element);
  void LastView(const Value& element);
  void ViewBy(const Value& container, const Value& member = "y", const Value& order = "Croissant");
  // Runs the launch element (or word of ValueToLaunchList) for each child but shapes.
  void ForEachChild(const Value& container, const Value& element);
  Value AddBump(const Value& element, const Value& size = 200, const Value& shape = "Rond",
                const Value& pointer = false, const Value& name = "Bump", const Value& opacity = 0);

  // ---- Timeline control (MiscTools_Timeline.cpp) ----
  void RandomFrame(const Value& clip, const Value& mode = "Stop", const Value& max = -1,
                   const Value& min = 0);
  void AnimationScroll(const Value& clip, const Value& frames = 1);
  void TotalPlay(const Value& clip, const Value& levels = 0);
  void TotalStop(const Value& clip, const Value& levels = 0);
  void TotalGotoAndPlay(const Value& clip, const Value& frame = 1, const Value& levels = 0);
  void TotalGotoAndStop(const Value& clip, const Value& frame = 1, const Value& levels = 0);
  void TotalSet(const Value& clip, const Value& name, const Value& value, const Value& levels = 0);
  // Pausing takes effect one frame later (after the playing test); resuming at once.
  void TotalPause(const Value& clip, const Value& pause = true, const Value& levels = 0,
                  const Value& secondPass = false);

  // ---- Expression evaluator (MiscTools_Eval.cpp) ----
  // Runs the calls of a script: statements separated by ";" (or a list of them), each a call
  // of a registered definition or of a path from the root (default: RootLink) with at most
  // 10 literal or named arguments. Statements holding a keyword of CodeList are handed to
  // the handler "Eval_" + kind, and reported when there is none (there is none here).
  void Eval(const Value& script, const Value& root = Value::null());

  // ---- Fields ----
  WeakValue StageLink;
  WeakValue RootLink;
  WeakValue ThisLink;
  bool IsConnected = false;
  // Trace destination: "" (the debug output), a function, a text field, a list of these.
  Value TraceEffect = "";
  bool TraceExplain = true;
  bool Silence = false;
  bool LaunchError_Argument = true;
  bool Protection = false;
  Value HitLink = Value::null();
  Value KeyboardLink = Value::null();
  Value PointCenter = Value::null();
  RecordPtr SpecialContent = std::make_shared<Record>();
  RecordPtr kaLIpeLink = std::make_shared<Record>();
  std::shared_ptr<MiscTools_Obsolete> Obsolete;
  RecordPtr ObsoletesFunctions = std::make_shared<Record>();
  std::shared_ptr<TimelineClip> TransitionCountdown = newBareClip();
  std::shared_ptr<TimelineClip> TransitionInstant = newBareClip();
  std::shared_ptr<TimelineClip> TransitionWait = newBareClip();

  // Tables.
  ListPtr kaLIpeScriptList;
  ListPtr kaLIpeModuleList;
  ListPtr PrototypeList;
  ListPtr AlphabetList;
  ListPtr AlphabetFullList;
  ListPtr HexadecimalList;
  RecordPtr ConversionNameList;
  RecordPtr ConversionNameAccentList;
  // Launch words of the frame tween and ForEachChild: word to launch element.
  RecordPtr ValueToLaunchList = valueToLaunchTable();
  // The toolkit's event words: key to the runtime's event name, key to its aliases.
  RecordPtr EventList = eventKeyTable();
  RecordPtr EventNameList = eventAliasTable();
  // The symbol codec's table {Back: characters, Next: symbol texts}.
  RecordPtr ConversionSpecialList = specialCodecTable();
  // Speed curves of the frame tween: name to its list of percentages.
  RecordPtr SpeedCurvList = speedCurveTable();
  // Colour names to six-digit colour texts.
  RecordPtr ColorList = colorNameTable();
  // The evaluator's statement kinds and their keywords, in the order they are tried.
  RecordPtr CodeList = codeTable();

 protected:
  // What differs when these operations run as the legacy layer's older copy of the toolkit
  // (MiscTools_ObsoleteCopy); a toolkit object keeps the defaults.
  struct Edition {
    // The class word of the error blocks and the writer their third line names (empty:
    // this object's class name).
    std::string classWord = "MiscTools";
    std::string writer;
    bool dates = true;                      // TypeOf knows dates
    bool emptyReplacementTakesLast = true;  // CharacterConversion
    bool unnumberedAtRandom = true;         // ObjectOrderArray: records without a number
    bool linkedObjects = true;              // Find: a `link` that is no path is the object
    bool queryNumbers = true;               // GetToObject: numeric values as numbers
    bool numberedXmlKeys = true;            // XMLToObject: repeated keys numbered
    bool listDestinations = true;           // Trace: lists and consoles as destinations
    bool keepsThisLink = true;              // Connexion notes ThisLink
    bool reportsUnreadableLinks = false;    // Connexion: a link that raises is reported
    // Launch listeners run again with the event when the first launch answers false
    // (otherwise when it raises).
    bool retryOnFalse = true;
    bool removalErrorOption = true;  // RemoveEvents reads the option `error`
    bool mathOption = true;          // SetAll reads the option `math`
    bool originalParent = true;      // NewElement notes it, DestroyElement falls back on it
    bool destroyMember = false;      // NewElement gives the element its `Destroy`
    bool pictureHolders = true;      // DestroyElement releases picture holders
    std::string videoStop = "stopVideo";
    bool tweenStates = true;          // Next reads the element's States
    bool launchWords = true;          // Next and ForEachChild translate their final words
    bool tweenEndOptions = true;      // Next: options hide and remove, kept on the element
    bool launchElementSteps = false;  // Next, Keep, SetNextColor register {Fonction, Cible}
    bool tintClears = true;           // SetColor: no colour clears the tint; tint noted quietly
    double directionOffset = 0;       // ApplyRepulseEffect's added angle
    bool launchCountdown = true;      // Launch defers an element with a `Countdown`
    // Launch takes an options record, catches the call's errors (traced, false) and can
    // answer its result; otherwise its fourth argument is only the error flag, errors reach
    // the caller and a call answers true.
    bool guardedLaunch = true;
  };
  Edition edition_;

  // Whether this object offers the operation (launch shortcuts are looked up through it).
  virtual bool offers(std::string_view) const { return true; }
  // The object the root's list of toolkit objects receives from Connexion.
  virtual Value scriptListEntry() { return Value(shared_from_this()); }
  // The speed curve of a tween as percentages, and the values of one property along it.
  virtual std::vector<double> curvePercentages(const Value& curve);
  virtual std::vector<double> morphValues(double start, double end, int steps,
                                          const std::vector<double>& curve);

  // A toolkit object without a legacy layer (the layer's own copy of the toolkit).
  struct WithoutLayer {};
  explicit MiscTools(WithoutLayer);

  double TraceNumber = 0;
  RecordPtr StockIntervalEvents = std::make_shared<Record>();
  RecordPtr StockEvent = std::make_shared<Record>();
  RecordPtr AlternateStockEvent = std::make_shared<Record>();
  RecordPtr StockNormalEvents = std::make_shared<Record>();
  Value RootInstant = Value::null();

  // The evaluator's steps: one call statement, one argument, blanks trimmed, one name.
  Value Eval_LaunchFunction(const Value& statement);
  Value Eval_CheckCode(const Value& text);
  std::string Eval_CleanCode(const Value& text);
  Value Eval_CheckElement(const Value& name);

 private:
  using Table = OperationTable<MiscTools>;
  static void registerFields(platform::ClassInfo& info);
  static void registerFrameOperations(Table& t);
  static void registerTraceOperations(Table& t);
  static void registerTextOperations(Table& t);
  static void registerNumberOperations(Table& t);
  static void registerRandomOperations(Table& t);
  static void registerListOperations(Table& t);
  static void registerRecordOperations(Table& t);
  static void registerPathOperations(Table& t);
  static void registerNameOperations(Table& t);
  static void registerLaunchOperations(Table& t);
  static void registerDeferredOperations(Table& t);
  static void registerEventOperations(Table& t);
  static RecordPtr valueToLaunchTable();
  static RecordPtr eventKeyTable();
  static RecordPtr eventAliasTable();
  static void registerXmlOperations(Table& t);
  static void registerCodecOperations(Table& t);
  static void registerElementOperations(Table& t);
  static RecordPtr specialCodecTable();
  static void registerCreationOperations(Table& t);
  static void registerDestructionOperations(Table& t);
  static void registerTreeOperations(Table& t);
  static void registerTweenOperations(Table& t);
  static void registerSizeOperations(Table& t);
  static void registerColorOperations(Table& t);
  static void registerStackingOperations(Table& t);
  static void registerTimelineOperations(Table& t);
  static RecordPtr speedCurveTable();
  static RecordPtr colorNameTable();
  static void registerEvalOperations(Table& t);
  static RecordPtr codeTable();
  static void registerPrototypeOperations(Table& t);
  // The prototype installers (MiscTools_Prototypes.cpp), reached by their alias fields: the
  // method tables of texts, numbers, lists (and `capsule` on every value) and timeline
  // clips, each method forwarding to this object's operation with the value first.
  void SetStringPrototype();
  void SetNumberPrototype();
  void SetArrayPrototype();
  void SetClipPrototype();
  // The name codec's table {Back: characters, Next: tokens}.
  static RecordPtr nameCodecTable(bool accents);
  // The 75 symbols of the alphabetical collation, in order.
  static ListPtr alphabetFullTable();
  // Whether the first text comes first in the collation (ties go to the first).
  static bool comesFirstAlphabetically(const std::string& first, const std::string& second);

  // Steps of the operations above that the legacy layer also runs with its own tables,
  // words or hooks.
  std::vector<std::string> framedError(const Value& className, const Value& operation,
                                       const Value& lines);
  std::string randomLetters(const Value& length, const List& alphabet);
  // `onDraw` runs once per letter drawn, redrawn letters included.
  std::string randomWord(const Value& length, const List& alphabet,
                         const std::function<void()>& onDraw);
  // `onWordTest` runs once per word compared in a sentence.
  Value nearSentence(const Value& text, const Value& reference, const Value& tolerance,
                     const Value& margin, const std::function<void()>& onWordTest);
  // TotalChangeObject with the holder of each change found by `holderAt` (from its path)
  // and each relative change worked out by `apply` (value, operand, operator).
  Value changeObject(const Value& target, const Value& changes,
                     const std::function<Value(const Value&)>& holderAt,
                     const std::function<double(const Value&, const Value&, const Value&)>& apply);
  // ElementToElement; a record with a `Cible` and no name answers itself when asked.
  Value referenceOf(const Value& value, bool unnamedGivesItself);
  // The names from the top down to the object, climbing to `top` (by identity or name) or
  // to the main root "root1".
  Value elementNames(const Value& object, const Value& top);
  // ArrayToElement from a given start.
  Value followNames(const Value& names, const Value& start, const Value& report);
  Value arrayToObject(const Value& list, const Value& target, bool refuseClassTexts);
  // The playing test's passes: each clip's frame noted under `key`, then compared.
  void notePlaying(const Value& start, const std::string& key);
  void markPlayingTree(const Value& start, const std::string& key);
  // One clip of a pause walk: its own `Pause`, else its timeline.
  void pauseNode(const Value& node, bool pausing);
  // Every digit of the shown colour one step towards the aimed one.
  std::string nextColourDigits(const std::string& shown, const std::string& aimed, bool& changed);
  // A named repeating timer kept in `store`: each tick launches the element, then `stop`
  // ends it when `linkGone` says so.
  Value startNamedInterval(const RecordPtr& store, const std::string& key, const Value& element,
                           const Value& period, std::function<bool(MiscTools&)> linkGone,
                           std::function<void(MiscTools&, double)> stop);
  void clearNamedInterval(const RecordPtr& store, const std::string& key);
  // Calls the refresh operation `method` of each toolkit object of the list (default: the
  // root's list), an error block under `operation` without list and root.
  void refreshEach(const Value& list, const char* operation, const std::string& method);

  // A launch element made ready to call: the function and its own arguments.
  struct PreparedLaunch {
    Value function;
    std::vector<Value> arguments;
  };
  bool prepareLaunch(const Value& element, bool comment, PreparedLaunch& out);
  void forEachKeyIn(const Value& value, const Value& element, const Value& name,
                    std::unordered_set<const platform::Object*>& walking);
  void traceLaunchFailure(const Value& element, const Value& function);
  void totalLaunchOne(const Value& clip, const RecordPtr& element, const Value& leading,
                      const Value& trailing);

  // Deferred call internals: a run named `name` on a carrier clip.
  bool runIsActive(TimelineClip& carrier, const std::string& name);
  // The run's name for a stack text (false: the call changed an active run and ends there).
  bool stackedRun(TimelineClip& carrier, const Value& stack, double frames, std::string_view suffix,
                  std::string& name);
  void startRun(const std::shared_ptr<TimelineClip>& carrier, const std::string& name,
                std::function<void()> step);
  void endRun(TimelineClip& carrier, const std::string& name);
  void stopInterval(const RecordPtr& store, const std::string& name, double id);

  // Event registry internals.
  struct EventCall;
  bool addOneEvent(EventCall& call);
  bool registerListener(EventCall& call, const std::string& runtimeType);
  Value holderFor(const Value& target, const RecordPtr& options);
  static RecordPtr eventsObjectOf(const Value& holder, bool create);
  std::optional<std::string> resolveEventWord(const Value& word, const char* operation,
                                              bool report);
  bool removeEventByName(const Value& holder, const std::string& name, const Value& dispatcher,
                         bool report);
  void detachRegistration(const Value& holder, platform::Record& events,
                          const std::shared_ptr<EventRegistration>& reg, const Value& dispatcher);
  Value removeEventsOnce(const Value& target, const Value& function, const Value& type,
                         const Value& name, bool protection, const RecordPtr& options);

  // Display elements.
  void setAllInto(const Value& target, const Value& values,
                  const std::vector<std::string>& rejected, platform::Record& options);
  Value makeElement(const Value& cls, const Value& parent, const Value& name, const Value& state);
  Value newElementFromDescriptor(const std::string& text, const Value& parent, const Value& name,
                                 const Value& state, const std::string& pairSep,
                                 const std::string& keySep);
  RecordPtr newElementState(const Value& state);
  void reportUncreatable(const Value& cls, const Value& parent);
  void destroyChildren(const Value& element);
  void releaseToolkitObjects(const Value& element);
  void releaseLinks(const Value& element, bool report);
  void clearParentMember(const Value& element, const Value& parent, bool report);
  // The clip a walk starts at: the clip, or its ancestor `levels` up.
  Value walkStart(const Value& clip, const Value& levels);
  // Visits the node and, depth first, every descendant that carries members (shapes are
  // not entered); a failure in one visit is ignored.
  void forEachMemberNode(const Value& start, const std::function<void(const Value&)>& visit);
  void markPlaying(const Value& node, bool playing);
  bool markedPlaying(const Value& node);
  std::unordered_map<const platform::Object*, std::pair<std::weak_ptr<platform::Object>, bool>>
      playingMarks_;

  // A function for the frame event or a deferred run that calls `step` with this toolkit
  // object and the element while both exist; it holds neither.
  Value elementCall(const Value& element, std::function<void(MiscTools&, const Value&)> step,
                    const std::string& name);

  // Frame tweens.
  struct TweenRun {
    WeakValue element;
    std::string name;
    RecordPtr change;
    Value finalElement;
    RecordPtr options;
  };
  void stepTween(TweenRun& run);
  void stepColour(const Value& element);
  // What a frame step is registered as: the step itself, or the launch element naming it
  // on its holder.
  Value stepListener(const Value& holder, const std::string& member, const Value& step);
  void keepStep(const Value& element, const Value& reference, const std::string& key,
                const platform::Record& memory);
  std::string shiftColour(const Value& element, double percent, const char* operation);

  // Writes one trace to one destination (see Trace).
  void traceTo(const Value& text, const Value& destination);
  void traceObjectLevel(platform::Object& holder, const std::string& indent, bool kinds, int level,
                        std::vector<const platform::Object*>& open);
  void installPrototypes(const Value& prototypes);
  // One pick of RandomArray.
  Value pickOne(platform::List& list, bool remove, const std::vector<Value>& avoid);
  // CloneObject of a record into a target, `open` holding the records being copied.
  void cloneInto(platform::Object& source, platform::Record& target,
                 const std::vector<std::string>& exclusions,
                 std::vector<const platform::Object*>& open);
};

}  // namespace kaLIpe
