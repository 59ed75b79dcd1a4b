#pragma once
// The legacy layer every toolkit object owns (its `Obsolete`): the table of the framework's
// former operation names with the text naming each replacement, which the owner's use
// counter reads, the owner's counting operation, copies of the owner's links, the layer's
// own tables and carrier clips, and the older copy of the toolkit's operations (offered
// by name, the event operations with the suffix 2). Only a toolkit object creates one.

#include <functional>
#include <memory>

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
  // The former operations by theme (MiscTools_Obsolete_Values.cpp).
  static void registerFormerValueOperations(platform::ClassInfo& info);
  static void registerFormerRecordOperations(platform::ClassInfo& info);
  // Adds a former operation: its use is counted, then the body runs.
  static void addFormer(
      platform::ClassInfo& info, const char* name, int minArgs, int maxArgs,
      std::function<platform::Value(MiscTools_Obsolete&, const platform::Args&)> body);
  // Counts one use of a former operation with the owner.
  void countUse(const std::string& name);

  std::shared_ptr<platform::Record>& EventNameList;
  std::shared_ptr<platform::Record> TransitionEvenements;
  std::shared_ptr<platform::Record> StockElementsEvenement = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> StockElementsIntervale = std::make_shared<platform::Record>();
  std::shared_ptr<platform::List> StockEvents = std::make_shared<platform::List>();
};

}  // namespace kaLIpe
