#pragma once
// The legacy layer every toolkit object owns (its `Obsolete`): the table of the framework's
// former operation names with the text naming each replacement, which the owner's use
// counter reads, the owner's counting operation, copies of the owner's links, and the
// layer's own tables and carrier clips. Only a toolkit object creates one.

#include <memory>

#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/Vodedi.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe {

class MiscTools_Obsolete : public Vodedi {
  PLATFORM_OBJECT(MiscTools_Obsolete)
 public:
  MiscTools_Obsolete();
  ~MiscTools_Obsolete() override;
  static std::shared_ptr<MiscTools_Obsolete> create() {
    return std::make_shared<MiscTools_Obsolete>();
  }

  // The owner's counting operation, set by the owner at its construction.
  platform::Value AddObsolete = platform::Value::null();
  // Copies of the owner's links, taken once at the owner's construction.
  WeakValue StageLink;
  WeakValue RootLink;

  platform::Value PointCentral = platform::Value::null();
  platform::Value HitLink = platform::Value::null();
  platform::Value KeyboardLink = platform::Value::null();
  platform::Value PointCenter = platform::Value::null();
  bool Protection = false;
  bool IsConnected = false;
  bool Silence = false;
  platform::Value TraceEffect = "";

  // Former operation name to the text naming its replacement (119 rows).
  std::shared_ptr<platform::Record> ObsoleteFunctionList;
  std::shared_ptr<platform::Record> ConteneurSpecial = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> SpecialContent = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> kaLIpeLink = std::make_shared<platform::Record>();

  std::shared_ptr<platform::List> AlphabetList;
  std::shared_ptr<platform::List> HexadecimalList;
  std::shared_ptr<platform::List> Alphabet;
  std::shared_ptr<platform::List> TableauHexadecimal;
  std::shared_ptr<platform::Record> ColorList;
  std::shared_ptr<platform::Record> TableauCouleurs;
  std::shared_ptr<platform::List> kaLIpeScriptList;
  std::shared_ptr<platform::List> kaLIpeModuleList;
  std::shared_ptr<platform::List> kaLIpeScripts;
  std::shared_ptr<platform::List> kaLIpeModule;

  std::shared_ptr<TimelineClip> TransitionCountdown = newBareClip();
  std::shared_ptr<TimelineClip> TransitionInstant = newBareClip();
  std::shared_ptr<TimelineClip> TransitionRebours = newBareClip();

 private:
  double TraceNumber = 0;
  std::shared_ptr<platform::Record> StockNormalEvents = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> StockIntervalEvents = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> StockEvent = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> AlternateStockEvent = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> StockElementsEvenement = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> StockElementsIntervale = std::make_shared<platform::Record>();
  std::shared_ptr<platform::List> StockEvents = std::make_shared<platform::List>();
};

}  // namespace kaLIpe
