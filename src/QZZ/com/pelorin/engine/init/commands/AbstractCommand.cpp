/*
 * The base execute throws instead of returning quietly, since a silent return would leave the
 * caller waiting for its completion action.
 */
#include "QZZ/com/pelorin/engine/init/commands/AbstractCommand.h"

#include "platform/value/ScriptError.h"

namespace qzz {

void AbstractCommand::execute(const platform::Value&, const platform::Value&) {
  throw platform::ScriptError("Abstract method execute: must be overridden in a subclass",
                              "IllegalOperationError");
}

}  // namespace qzz
