#pragma once
// The footer bar: a static class. Its buttons come from the footer definitions (slot,
// form, side, state and action by footer name, read from "define/footer"); a tap on a
// button calls the footer action its definition names. Switching definitions restyles the
// buttons when the same ones stay, else slides them out, rebuilds them and slides them
// back. Two pop-ups open above the bar from behind it: the menu (share and search) and the
// step preview (plan markers), whose tap opens its step.
//
// Files: ORVFooter.cpp (clips, state, set-up, showing and hiding, the buttons' dispatch),
// ORVFooter_Change.cpp (definitions, rebuild, states), ORVFooter_Combo.cpp (the menu),
// ORVFooter_Step.cpp (the step preview).

#include <memory>
#include <string>
#include <vector>

#include "platform/value/Record.h"

namespace orv {

class ORVFooter {
 public:
  using Value = platform::Value;

  // ---- Clips ----
  // The bar `_Footer._Footer` (its `_Back`, `_Mask` and `buttons`, the strip) and its holder
  // `_Footer`, wired before loading; the menu and the step preview, made by defineValues.
  static Value& footer();
  static Value& parent();
  static Value& combo();
  static Value& step();
  // Every button clip in the order found, and by clip name ("_" + form).
  static std::vector<Value>& listButton();
  static std::shared_ptr<platform::Record>& listButtonByName();

  // ---- State ----
  static bool& isOpen();
  // The bar's resting y (-1 until known).
  static double& yInit();
  // The definition shown, its footer name, the name current at the last change request
  // and the definition's id.
  static Value& actualFooter();
  static std::string& actualFooterName();
  static std::string& prevFooterName();
  static std::string& actualId();
  // A pop-up is sliding open: other openings wait.
  static bool& isMoving();
  struct ButtonAdd {
    std::string form, position, state, method;
  };
  // Buttons queued for the next rebuild.
  static std::vector<ButtonAdd>& listButtonsAdd();

  // ---- Set-up (once at the end of loading) ----
  // The bar's resting place, the pop-ups, every button taken out of the strip with its
  // press look and its tap.
  static void defineValues();
  // The step preview's close button and its tap that opens the step.
  static void defineEvent();

  // Shows or hides the bar with a slide (at once without transition).
  static void open(bool state = true, bool transition = true);

  // ---- Definitions (ORVFooter_Change.cpp) ----
  // Switches to the definition of that footer name; an unknown name, or the same id,
  // changes nothing but the memory of the previous name.
  static void change(const std::string& value);
  static void changeToPrev();
  // Once a plan has closed: the footer shown before the plan's, once.
  static void changeFromPlan();
  // Button "_" + name shown selected or not; its action and pointer stay.
  static void applyStateOnButton(const std::string& name, bool active = true);
  static void addButtonNext(const std::string& form = "test", const std::string& position = "left",
                            const std::string& state = "normal",
                            const std::string& method = "test");
  static Value getButton(const std::string& name);

  // ---- Pop-ups (ORVFooter_Combo.cpp, ORVFooter_Step.cpp) ----
  // Opens the menu above the button, a line per entry {text, picto, call}; any call while
  // it is open closes it.
  static void openCombo(const std::string& id = "", const std::string& title = "close",
                        const Value& button = Value(), const Value& list = Value());
  // With a circuit and a step: opens the preview of that step (or replaces the one shown);
  // without: closes it.
  static void openStep(const std::string& idWay = "", const std::string& idStep = "",
                       const std::string& text = "", const std::string& image = "",
                       bool afterMoving = false);
  static void closeAllSub(const Value& event = Value());

 private:
  static void rebuild();
  static void applyStates(const Value& definition);
  static void clearCombo();
  static void chooseLine(const Value& line);
  static void upCombo();
  static void clearStep();
  static void showStep();
  static void downStepBack();
  static void t(const std::string& text);
};

}  // namespace orv
