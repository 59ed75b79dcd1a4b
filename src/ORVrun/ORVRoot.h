#pragma once
// The application's root. This is the start of the class: its trace functions, through
// which every application class writes its log lines with a label of its own. They write
// nothing (tr and tError only call t). The root's life cycle joins them with the core.

#include <string>

#include "insert/Tools.h"

namespace orv {

class ORVRoot {
 public:
  static void t(const std::string& text, const std::string& label = "");
  static void ti(const std::string& text, bool condition);
  static void tr(const std::string& label = "", const std::string& type = "");
  static void tError(const std::string& functionName, const std::string& text,
                     const std::string& label = "");

  // These functions as the trace root of the device services.
  static Tools::TraceRoot traceRoot();
};

}  // namespace orv
