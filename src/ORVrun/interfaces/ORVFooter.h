#pragma once
// The footer bar, as far as the core drives it: open or closed, the mode shown, its
// pop-ups. Its buttons and their layout come with the bar.

#include <string>

#include "platform/value/Record.h"

namespace orv {

class ORVFooter {
 public:
  // The bar clip `_Footer` and the footer clip holding it.
  static platform::Value& footer();
  static platform::Value& parent();
  static bool& isOpen();
  // The mode shown ("" before any).
  static std::string& actualMode();
  static std::shared_ptr<platform::Record>& listButtonByName();

  static void open(bool state = true, bool transition = true);
  static void change(const std::string& mode);
  static void closeAllSub() {}
  static void openStep() {}
  static void defineValues() {}
  static void defineEvent() {}
  static void applyStateOnButton(const std::string& name, bool active = true);
  // Opens the choice list above the button with one line per item {text, picto, call};
  // closes it when open (ORVFooter_Least.cpp until the bar comes).
  static void openCombo(const std::string& id = "", const std::string& title = "close",
                        const platform::Value& button = platform::Value(),
                        const platform::Value& list = platform::Value());
};

}  // namespace orv
