#pragma once
// A load control asked of a service's progress-group service (the `loadControl` option of
// the loaders): the control's updater when the service was given one, else the five-line
// error trace that says how to give it, and nothing.

#include <string>

#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

struct LoadControlRequest {
  // The class that reports, and the class named as lacking the link ("PaperTools").
  std::string traceClass;
  std::string operation;
  std::string service;
  // "chargement" or "lancement", and what was loaded or run.
  std::string action;
  std::string subject;
  // The link's name in the second line ("LoadProcess"; "WebLink" for the page bridge).
  std::string linkName = "LoadProcess";

  // AddLoadControl(arguments) of `load`; without it, the trace and nothing.
  platform::Value ask(MiscTools& reporter, const platform::Value& load,
                      const platform::Args& arguments) const;
};

}  // namespace kaLIpe
