/*
 * Publishes a registration's fields to scripts through getters that read the record at each
 * access, and works out from its options and own members which object it listens on and whether it
 * is protected.
 */
#include "kaLIpe/VodedI/EventRegistration.h"

namespace kaLIpe {

using platform::Value;

const platform::ClassInfo& EventRegistration::staticClassInfo() {
  static platform::ClassInfo info("EventRegistration", &platform::Record::staticClassInfo(),
                                  "kaLIpe.VodedI", true);
  static const bool built = [] {
    using R = EventRegistration;
    info.prop<R>("Fonction", [](R& r) { return r.function.value(); });
    info.prop<R>("Type", [](R& r) { return r.type; });
    info.prop<R>("Cible", [](R& r) { return r.holder.value(); });
    info.prop<R>("Nom", [](R& r) { return r.name; });
    info.prop<R>("Parametres", [](R& r) { return r.options; });
    info.prop<R>("initial", [](R& r) { return r.initial; });
    info.prop<R>("SetFonction", [](R& r) { return r.listener; });
    info.prop<R>("GetFonction", [](R& r) { return r.compareWith; });
    // Same value as SetFonction when the registration is in launch form, undefined otherwise.
    info.prop<R>("InitialFonction",
                 [](R& r) { return r.launchForm ? r.listener : Value::undefined(); });
    info.prop<R>("NomStock", [](R& r) { return r.stockName; });
    return true;
  }();
  (void)built;
  return info;
}

Value EventRegistration::dispatcher() const {
  // A `target` that is nothing counts as not given, so the holder takes its place.
  const Value target = options->at("target");
  return target.isNothing() ? holder.value() : target;
}

bool EventRegistration::isProtected() {
  return tryGet("Protection").toBool();
}

}  // namespace kaLIpe
