#pragma once
// What joins the two bars to the rest of the application: the footer actions (called by
// the footer bar by the name its definition gives, with the button clip), the bar metrics
// by which every screen places its content between the bars, the wiring of the bars' clips
// and their set-up when loading ends, the leave confirmation and the opening of a page of
// a step from anywhere. A static class.
//
// Files: ORVInterfaces.cpp (wiring, metrics, the action table), ORVInterfaces_Share.cpp,
// ORVInterfaces_Map.cpp, ORVInterfaces_Pages.cpp (pages, bookmarks, links, navigation).

#include <functional>
#include <string>
#include <vector>

#include "platform/value/Record.h"

namespace orv {

class ORVInterfaces {
 public:
  using Value = platform::Value;

  // ---- Wiring and set-up ----
  // The interfaces' `_Header` clip: hands the header bar its clip, parent, `_Home`,
  // `_Intern` and the parent's `_Webview`.
  static Value& header();
  static void setHeader(const Value& clip);
  // The interfaces' `_Footer` clip: hands the footer bar its `_Footer` and the clip.
  static Value& footer();
  static void setFooter(const Value& clip);
  // When loading ends: defineValues, then the header's defineEvent and the footer's
  // defineValues and defineEvent.
  static void defineGlobal();
  // Hides the contest bar; the inner header's `_Numero` becomes the header bar's numero.
  static void defineValues();

  // ---- Bar metrics, in design units ----
  static double headerRealHeight();
  static double headerHeight();
  static double headerLiteHeight();
  static double footerHeight();
  static double footerRealHeight();

  // ---- Footer actions (each takes the button clip, or nothing) ----
  // Runs the action of that name; false (traced) when there is none.
  static bool callAction(const std::string& method, const Value& button = Value());
  static void share(const Value& button = Value());
  static void share_feed();
  static void share_fail();
  static void openURL(const Value& button = Value());
  static void openSearch(const Value& button = Value());
  static void openSearchTerm();
  static void openSearchCode();
  static void openSetting(const Value& button = Value());
  static void openCredits(const Value& button = Value());
  static void openMap(const Value& button = Value());
  static void centerMap(const Value& button = Value());
  static void mapUser(const Value& button = Value());
  static void mapPositionsAll(const Value& button = Value());
  static void nextPage(const Value& button = Value());
  static void openScore(const Value& button = Value());
  static void openTarget(const Value& button = Value());
  static void bookmark(const Value& button = Value());
  static void test(const Value& button = Value());
  static void openConfiguration(const Value& button = Value());
  static void openInformation(const Value& button = Value());
  static void openList(const Value& button = Value());
  static void showMeOnMap(const Value& button = Value());

  // ---- Called directly ----
  // The leave confirmation; its first button opens url in the system browser.
  static void openUrlAt(const std::string& url);
  // Opens page `page` of step `step` of circuit `way` from anywhere; a circuit that is not
  // downloaded, or not in the configuration, gets the alert errorWayNotLoad.
  static void openPageByTarget(const std::string& way, const std::string& step, double page = 1,
                               bool transition = true);
  static void openPageByTarget_step2(const Value& dataWay, const Value& thisWay,
                                     const std::string& step, double page = 1,
                                     bool transition = true);

  // The map shows the circuit's personal positions instead of its step marks.
  static bool& isMapPositionShow();
  // The address waiting for the leave confirmation.
  static std::string& actualUrl();

  // ---- Helpers shared by the actions ----
  // The current language's text list (or text) under key, cut into its items; fallback
  // when the configuration has none.
  static std::vector<std::string> textList(const std::string& key,
                                           const std::vector<std::string>& fallback = {});
  // The first item of the text under key, or the fallback when it is missing or empty.
  static std::string textOr(const std::string& key, const std::string& fallback);
  // A line of the footer's choice list: {text, picto, call}.
  static Value comboLine(const std::string& text, const std::string& picto,
                         std::function<void()> call);
  // A one- or two-button alert from a text list: title item 0, message 1, buttons 2 and 3.
  static void alertFrom(const std::vector<std::string>& items,
                        std::function<void(const Value& answer)> answer = {});
  // The title of a way entry in its language (its list by the current language's index).
  static std::string titleOf(const Value& wayEntry);

  static void t(const std::string& text);
};

}  // namespace orv
