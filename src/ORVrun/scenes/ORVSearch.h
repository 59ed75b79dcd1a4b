#pragma once
// The search screen: pages of the downloaded circuits found by words (in their titles and
// descriptions) or by step code (a step's first page). Typing starts a countdown; the
// search runs when it ends or at the search button; a tap on a result opens its page on
// the step screen, and the header's return from there finds the screen as it was left.
// Most of its state is static: the footer actions set the mode and refresh it.
//
// Files: ORVSearch.cpp (set-up, opening, the ready step, the countdown, leaving),
// ORVSearch_Find.cpp (the search and the excerpts), ORVSearch_Lines.cpp (result lines and
// their taps, the footer's search button).

#include <string>
#include <vector>

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVSearch : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVSearch)
 public:
  std::string name() const override { return "search"; }
  std::string classSection() const override { return "SectionSearch"; }

  // The mode: by step code (true) or by words.
  static bool& isCode();
  // The screen is opened again by the header's return from the step screen (no reload,
  // the text and results kept); cleared whenever the screen is left.
  static bool& isOpenFromReturn();
  // Makes the screen ready again in the current mode, while it is the current screen.
  static void refresh();

  void defineLoad() override;
  void defineUnload() override;
  void loopGlobal() override;

  // ---- The search (ORVSearch_Find.cpp) ----
  // One match: {data: the page's attributes, text (words) or code (code), way, step, page}.
  // Words: `term` in the title and description of every page of every searchable step of
  // the held descriptions; code: in every searchable step's code. Both sides compared in
  // lower case.
  static std::vector<platform::Value> findResults(const std::string& term, bool byCode);
  // A text of the markup without its tags (a link's address with them).
  static std::string plainText(const std::string& text);
  // The page text searched by words: title, " : " and description without their markup,
  // as written.
  static std::string searchedText(const platform::Value& pageAttributes);
  // The text around the first occurrence of term in any case, `budget` characters on each
  // side (the share a side does not use goes to the other), "..." where a side is cut, the
  // occurrence as written between "[b]" and "[/b]".
  static std::string excerpt(const std::string& text, const std::string& term, int budget);

  // The typing countdown in frames.
  struct Countdown {
    int actual = 0;
    int max = 0;
  };
  static Countdown& time();

 protected:
  std::string traceLabel() const override { return "> SEARCH"; }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineOpen() override;
  void defineFirstOpen() override;
  void defineClose() override;

 private:
  // The descriptions are in: the input is ready for typing.
  static void defineInput();
  static void changeInput();
  static void checkSearch();
  static void eraseSearch();
  // The inner header with the title of the current mode.
  static void openHeader();
  // The prompt, wait and no-result texts of the current mode.
  static void takeTexts();
  static void emptyList();
  static void showNothing(bool state, const std::string& text = "");
  // ---- Result lines and the footer's button (ORVSearch_Lines.cpp) ----
  static void applyResults(const std::vector<platform::Value>& results, const std::string& term);
  static void downLine(const platform::Value& line);
  static void footerLook(bool selected);
};

}  // namespace orv
