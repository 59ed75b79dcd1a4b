/*
 * Calls `AddLoadControl` on the progress-group object when there is one and hands back what it
 * returns. A script error from that call, or a `load` that is no object, becomes a trace on
 * `reporter` and null, so the caller has a single null to test and can go on with its own work.
 */
#include "kaLIpe/Link/LoadControlRequest.h"

#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::Value;

Value LoadControlRequest::ask(MiscTools& reporter, const Value& load,
                              const platform::Args& arguments) const {
  if (load.isObject()) {
    try {
      return load.callMethod("AddLoadControl", arguments);
    } catch (const platform::ScriptError& e) {
      reporter.TraceError(
          traceClass, operation,
          Value("Le LoadControl de " + subject + " n'a pas pu être créé : " + e.what()));
      return Value::null();
    }
  }
  // With `service` "PaperTools" and the default link name, the last line reads "Exemple : var
  // PaperTools_Instance = new PaperTools( this, new LoadProcess( this ) );".
  reporter.TraceError(
      traceClass, operation,
      Value(platform::makeList(
          {Value("Un LoadControl a été demandé pour le " + action + " de " + subject),
           Value("Cependant, aucun lien vers un " + linkName +
                 " n'a été donné à l'initialisation du " + service),
           "Si vous souhaité opérer des LoadControl, vous devez donner le LoadProcess comme",
           Value("second argument à l'initialisation du " + service + " : "),
           Value("Exemple : var " + service + "_Instance = new " + service +
                 "( this, new LoadProcess( this ) );")})));
  return Value::null();
}

}  // namespace kaLIpe
