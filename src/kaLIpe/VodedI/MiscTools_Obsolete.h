#pragma once
// The legacy layer every toolkit object owns (its `Obsolete`): the table of the framework's
// former operation names with the text naming each replacement, which the owner's use
// counter reads, the owner's counting operation, copies of the owner's links, the layer's
// own tables and carrier clips, and the older copy of the toolkit's operations (offered
// by name, the event operations with the suffix 2). Only a toolkit object creates one.

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/Vodedi.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe {

class MiscTools_ObsoleteCopy;

class MiscTools_Obsolete : public Vodedi {
  PLATFORM_OBJECT(MiscTools_Obsolete)

  // The layer's older copy of the toolkit, which keeps the state its operations share with
  // the layer (links, trace settings, tables, registry, timers, carrier clips); the members
  // below that refer into it are that state. Declared first: they are bound to it.
  std::shared_ptr<MiscTools_ObsoleteCopy> copy_;

 public:
  MiscTools_Obsolete();
  ~MiscTools_Obsolete() override;
  static std::shared_ptr<MiscTools_Obsolete> create();

  // The owner's counting operation, set by the owner at its construction.
  platform::Value AddObsolete = platform::Value::null();
  // Copies of the owner's links, taken once at the owner's construction.
  WeakValue& StageLink;
  WeakValue& RootLink;

  platform::Value PointCentral = platform::Value::null();
  platform::Value& HitLink;
  platform::Value& KeyboardLink;
  platform::Value PointCenter = platform::Value::null();
  bool& Protection;
  bool& IsConnected;
  bool& Silence;
  platform::Value& TraceEffect;

  // Former operation name to the text naming its replacement (119 rows).
  std::shared_ptr<platform::Record> ObsoleteFunctionList;
  std::shared_ptr<platform::Record> ConteneurSpecial = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> SpecialContent = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> kaLIpeLink = std::make_shared<platform::Record>();

  // Tables of the older copy.
  std::shared_ptr<platform::List>& AlphabetList;
  std::shared_ptr<platform::List>& HexadecimalList;
  std::shared_ptr<platform::Record>& ColorList;
  std::shared_ptr<platform::Record>& ConversionNameList;
  std::shared_ptr<platform::Record>& ConversionSpecialList;
  std::shared_ptr<platform::Record>& EventList;
  std::shared_ptr<platform::List>& kaLIpeScriptList;
  std::shared_ptr<platform::List>& kaLIpeModuleList;
  std::shared_ptr<TimelineClip>& TransitionCountdown;
  std::shared_ptr<TimelineClip>& TransitionInstant;

  // Tables of the former operations.
  std::shared_ptr<platform::List> Alphabet;
  std::shared_ptr<platform::List> TableauHexadecimal;
  std::shared_ptr<platform::List> ObjectConversionOn;
  std::shared_ptr<platform::List> ObjectConversionOff;
  std::shared_ptr<platform::List> ObjectConversionUltimeOn;
  std::shared_ptr<platform::List> ObjectConversionUltimeOff;
  std::shared_ptr<platform::Record> TableauCouleurs;
  std::shared_ptr<platform::Record> Evenements;
  std::shared_ptr<platform::List> kaLIpeScripts;
  std::shared_ptr<platform::List> kaLIpeModule;
  std::shared_ptr<TimelineClip> TransitionRebours = newBareClip();

 private:
  using Value = platform::Value;
  using ListPtr = std::shared_ptr<platform::List>;

  // The former operations by theme, each in MiscTools_Obsolete_<Theme>.cpp.
  static void registerFormerValueOperations(platform::ClassInfo& info);
  static void registerFormerRecordOperations(platform::ClassInfo& info);
  static void registerFormerEventOperations(platform::ClassInfo& info);
  static void registerFormerDeferredOperations(platform::ClassInfo& info);
  static void registerFormerLaunchOperations(platform::ClassInfo& info);
  static void registerFormerConversionOperations(platform::ClassInfo& info);
  static void registerFormerGeometryOperations(platform::ClassInfo& info);
  static void registerFormerDestructionOperations(platform::ClassInfo& info);
  static void registerFormerWalkOperations(platform::ClassInfo& info);
  static void registerFormerElementOperations(platform::ClassInfo& info);
  static void registerFormerCopyOperations(platform::ClassInfo& info);
  // Adds a former operation: its use is counted, then the body runs.
  static void addFormer(
      platform::ClassInfo& info, const char* name, int minArgs, int maxArgs,
      std::function<platform::Value(MiscTools_Obsolete&, const platform::Args&)> body);
  // Counts one use of a former operation with the owner.
  void countUse(const std::string& name);
  // The framed error block of a former operation, written through TraceErreur.
  void traceErreur(const char* operation, const Value& lines);

  // ---- the former event registry (MiscTools_Obsolete_Events.cpp) ----
  // The kind an event word stands for (a key of Evenements), or nothing.
  Value eventKind(const Value& word) const;
  // The recorded entries of a target: its own EvenementsImplantes, or those of its record in
  // StockElementsEvenement for a target that takes no fields; null when there are none and
  // `create` is false.
  ListPtr recordedEntries(const Value& target, bool create);
  // Starts or stops a listener of the kind on the target; raises when the target cannot listen.
  void listenFor(const Value& target, const Value& kind, const Value& listener, bool on);
  // The text form of a value (lists flattened, objects as "[object Type]").
  static std::string textForm(const Value& value);
  // RemoveAllEvents over fields and children, one call per node reached, every call counted
  // in the run's counter; an explicit stack, each object walked once along a path.
  Value removeAllEventsDeep(const Value& clip, double cap, bool searchElement, const Value& erreur,
                            const std::string& run);
  // A frame step registered on `holder` under `method` for ENTER_FRAME through the former
  // registry, on the target `on`.
  void addFrameStep(const Value& on, const Value& holder, const std::string& method);
  void removeFrameStep(const Value& on, const Value& holder, const std::string& method);
  // A random word of RandomMot followed by the suffix, free on the holder.
  std::string freeFormerName(const Value& holder, const std::string& suffix);

  // ---- destruction (MiscTools_Obsolete_Destruction.cpp) ----
  // Annihilation of one element and all it takes with it, on an explicit stack.
  void annihilate(const Value& target, const Value& parent, bool erreur, bool testing);
  // Its last stages: the framework links, the parent's field and the element's own fields.
  void finishAnnihilation(const Value& element, const Value& parent, bool erreur, bool testing);
  // The elements under destruction now: one met again is passed over.
  std::unordered_set<const platform::Object*> annihilating_;

  // ---- walks (MiscTools_Obsolete_Walks.cpp) ----
  // The clip a former walk starts at: the clip, or its ancestor found with Parental.
  Value formerWalkStart(const Value& clip, const Value& levels);

  std::shared_ptr<platform::Record>& EventNameList;
  std::shared_ptr<platform::Record> TransitionEvenements;
  std::shared_ptr<platform::Record> StockElementsEvenement = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> StockElementsIntervale = std::make_shared<platform::Record>();
  std::shared_ptr<platform::List> StockEvents = std::make_shared<platform::List>();
};

}  // namespace kaLIpe
