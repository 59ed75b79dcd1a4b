/*
 * Funnels the trace helpers into t, whose empty body discards the text; a body given to t would
 * make ti, tr and tError write as well.
 */
#include "ORVrun/ORVRoot.h"

namespace orv {

void ORVRoot::t(const std::string&, const std::string&) {}

void ORVRoot::ti(const std::string& text, bool condition) {
  if (condition) t(text);
}

// The arguments change places on the way: tr("A", "B") calls t("B", "A"), so the type becomes the
// text.
void ORVRoot::tr(const std::string& label, const std::string& type) {
  t(type, label);
}

void ORVRoot::tError(const std::string& functionName, const std::string& text,
                     const std::string& label) {
  t(functionName + "() : " + text, label);
}

Tools::TraceRoot ORVRoot::traceRoot() {
  return Tools::TraceRoot{&ORVRoot::t, &ORVRoot::tr};
}

}  // namespace orv
