#pragma once
// One registration of the event registry: a record kept under its name in the holder's
// `EventsObject` and in the toolkit object's `StockEvent`. Its own fields are read-only
// properties (Fonction, Type, Cible, Nom, Parametres, initial, SetFonction, GetFonction,
// InitialFonction, NomStock); the options of the call are copied onto it as members.
//
// The holder (`Cible`) and the prepared function (`Fonction`, often a method of the holder)
// are held weakly: the record lives on the holder itself.

#include <memory>
#include <string>

#include "kaLIpe/Global/WeakValue.h"
#include "platform/value/Record.h"

namespace kaLIpe {

class EventRegistration : public platform::Record {
  PLATFORM_OBJECT(EventRegistration)
 public:
  EventRegistration() = default;

  // The object whose listeners it adds: the `target` option, else the holder.
  platform::Value dispatcher() const;
  bool isProtected();

  std::string type;  // the runtime's event name
  std::string name;
  std::string stockName;
  WeakValue holder;
  WeakValue function;
  platform::Value initial;
  platform::Value listener;     // attached to the dispatcher
  platform::Value compareWith;  // what a removal by function compares
  bool launchForm = false;
  std::shared_ptr<platform::Record> options = std::make_shared<platform::Record>();
};

}  // namespace kaLIpe
