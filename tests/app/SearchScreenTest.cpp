// The search screen on the real guide and the demo board: words and step codes, the
// countdown after typing, the results and their excerpts, a result opening its page and
// the return finding the screen as it was, the other mode, the clear button.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/SearchState.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "support/ScreensTest.h"

namespace {

using orv::ORVCore;
using orv::ORVSearch;
using platform::Value;

// The excerpt around a match: the budget of a side that is not used goes to the other.
TEST(SearchExcerpt, KeepsItsBudgetAroundTheFirstMatch) {
  // One text shorter than the budget of 50 and one far longer, so a single pair covers both a side
  // with room to spare and a side that is cut.
  const std::string a40(40, 'a'), b200(200, 'b');
  struct Case {
    const char* name;
    std::string text, term;
    // Counted in characters for each side of the match, not for the whole excerpt.
    int budget;
    std::string expected;
  };
  // With a budget of 50, ten characters before the match leave 40 over, so 50 + 40 = 90 follow it.
  // Two characters after it leave 48, so 98 come before. With 40 before, the other side may have
  // 60, and exactly 60 still gets the dots. In the last case nothing follows, so 3 + 3 = 6
  // characters come before: the space, "à", a space, "la" and a space.
  const std::vector<Case> cases = {
      {"match 10 from the start, phone", std::string(10, 'a') + "xyz" + b200, "xyz", 50,
       std::string(10, 'a') + "[b]xyz[/b]" + std::string(90, 'b') + "..."},
      {"match near the end", b200 + "xyz" + "cc", "xyz", 50,
       "..." + std::string(98, 'b') + "[b]xyz[/b]cc"},
      {"both sides short", "le mur est haut", "mur", 50, "le [b]mur[/b] est haut"},
      {"a side of exactly its budget is cut", a40 + "xyz" + std::string(60, 'c'), "xyz", 50,
       a40 + "[b]xyz[/b]" + std::string(60, 'c') + "..."},
      {"later matches stay after", "un xyz deux xyz", "xyz", 50, "un [b]xyz[/b] deux xyz"},
      {"matched in any case, shown as written", "La Porte des TANNEURS", "porte des tanneurs", 50,
       "La [b]Porte des TANNEURS[/b]"},
      {"capitals typed", "le xvie siècle", "XVIE", 50, "le [b]xvie[/b] siècle"},
      {"characters, not bytes; an unused budget goes before", "été à la tour", "tour", 3,
       "... à la [b]tour[/b]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ORVSearch::excerpt(c.text, c.term, c.budget), c.expected) << c.name;
}

// Reads the screen from its display objects, not from the search's inner lists, so a result counts
// only if it has a line. Both circuits are downloaded at the start, which lets one search find
// pages in either.
class SearchScreenTest : public app_test::ScreensTest {
 protected:
  void SetUp() override { startGuide("fr", {"remparts", "vieilleville"}); }
  orv::SearchState& search() { return orv::SearchState::current(); }
  // Null while the input clip is not there, which is why the first test asserts it once the screen
  // is open.
  platform::TextField* field() {
    auto* input = kaLIpe::containerOf(search().input);
    return input ? dynamic_cast<platform::TextField*>(input->getChildByName("_Input").get())
                 : nullptr;
  }
  // The pointers are borrowed from the display list and not kept alive here. The tests ask again
  // after each search and do not hold lines across a change of the results.
  std::vector<platform::DisplayObject*> lines() {
    std::vector<platform::DisplayObject*> all;
    if (auto* list = kaLIpe::containerOf(search().listScroll))
      for (const auto& line : list->children()) all.push_back(line.get());
    return all;
  }
  // "way step page" of each result line.
  std::vector<std::string> results() {
    std::vector<std::string> all;
    for (auto* line : lines()) {
      // Each line carries the entry it was made from under "data", so the checks do not depend on
      // the wording shown.
      const Value entry = Value(line->shared_from_this()).get("data");
      all.push_back(kaLIpe::textOf(entry.get("way")) + " " + kaLIpe::textOf(entry.get("step")) +
                    " " + kaLIpe::textOf(entry.get("page")));
    }
    return all;
  }
  // An index past the last line throws through at(), while a part that is missing or not a text
  // gives an empty string.
  std::string lineText(std::size_t index, const char* part) {
    auto* line = lines().at(index)->asContainer();
    auto* text = dynamic_cast<platform::TextField*>(line->getChildByName(part).get());
    return text ? text->text() : "";
  }
  // Tells whether the panel is visible. The text is read on request even from a hidden panel, so
  // the two have to be checked together.
  bool nothingShown(std::string* text = nullptr) {
    auto* panel = kaLIpe::displayOf(search().nothing);
    if (text) {
      auto* field =
          dynamic_cast<platform::TextField*>(panel->asContainer()->getChildByName("_Text").get());
      *text = field->text();
    }
    return panel->visible();
  }
  // Ready for typing in a mode: no result, an empty field, the mode's prompt in the panel.
  void expectReady(const std::string& prompt) {
    EXPECT_TRUE(results().empty());
    std::string panel;
    EXPECT_TRUE(nothingShown(&panel));
    EXPECT_EQ(panel, prompt);
    EXPECT_EQ(field()->text(), "");
  }
  void searchFor(const std::string& text) {
    type(text);
    // The search waits thirty frames after the last change, so forty are enough for the results to
    // be in.
    settle(40);
  }
  void openByWords() {
    orv::ORVInterfaces::openSearchTerm();
    settle();
    // A fatal failure here leaves only this helper; the test that called it goes on.
    ASSERT_EQ(currentScene(), "search");
  }
};

TEST_F(SearchScreenTest, ByWordsAResultOpensItsPageAndTheReturnKeepsTheScreen) {
  openByWords();
  EXPECT_FALSE(core().isLocked()) << "every description is in";
  ASSERT_TRUE(field());
  EXPECT_EQ(field()->text(), "") << "ready for typing";
  std::string panel;
  EXPECT_TRUE(nothingShown(&panel));
  EXPECT_EQ(panel, "Un mot, un lieu…") << "the prompt of the search by words";

  searchFor("Herse");
  // The title and the page text in lower case, markup removed: one page.
  ASSERT_EQ(results(), std::vector<std::string>{"remparts s1 1"});
  EXPECT_EQ(lineText(0, "_Title"), "La porte des Tanneurs");
  EXPECT_FALSE(nothingShown());

  // The line is looked up at the moment of the tap, after the results have settled.
  tap(lines()[0]);
  EXPECT_EQ(currentScene(), "step");
  auto step = std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
  // Step, page and circuit together prove that the tapped line opened its own page, as step ids
  // repeat between circuits.
  EXPECT_EQ(kaLIpe::textOf(step->actualStepData.get("id")), "s1");
  EXPECT_EQ(step->actualNumero, 1);
  EXPECT_EQ(kaLIpe::textOf(step->actualWay.get("id")), "remparts");

  // The first return goes from the page to the search with its word and results in place, the
  // second from the search to the home screen.
  tapReturn();
  EXPECT_EQ(currentScene(), "search");
  EXPECT_FALSE(core().isLocked()) << "no wait";
  EXPECT_EQ(field()->text(), "Herse");
  EXPECT_EQ(results(), std::vector<std::string>{"remparts s1 1"});
  tapReturn();
  EXPECT_EQ(currentScene(), "home");
  EXPECT_FALSE(ORVSearch::isOpenFromReturn()) << "cleared once the screen is left";
}

TEST_F(SearchScreenTest, TheSearchRunsThirtyFramesAfterTheLastChangeFromThreeCharacters) {
  openByWords();
  // Forty frames pass here too, so the missing results come from the length of the word and not
  // from the countdown.
  searchFor("to");
  EXPECT_TRUE(results().empty()) << "two characters search nothing";
  // Typed through the host for the very next frame, without the helper's waiting, so that the loop
  // below counts from the frame in which the character arrives.
  guide().host().type(guide().host().frame() + 1, "u");
  int frames = 0;
  // The limit of 60 ends the test with a failed count if no result ever comes.
  while (results().empty() && frames < 60) {
    guide().run(1);
    ++frames;
  }
  EXPECT_EQ(frames, 30) << "counting the frame the last character came in";
  // More than one result is needed for the check on a repeated page to say anything.
  EXPECT_GT(results().size(), 1u);
  // A term in a page's title and several times in its text gives that page once.
  const auto all = results();
  EXPECT_EQ(std::count(all.begin(), all.end(), "remparts s2 1"), 1);
}

TEST_F(SearchScreenTest, TheExcerptShowsThePageAsWrittenWithTheMatchHighlighted) {
  openByWords();
  struct Case {
    std::string typed, result, highlighted;
  };
  // Typed in any case; the page's text keeps its own capitals, the match among them.
  const std::vector<Case> cases = {
      {"GIROUETTE", "remparts s2 1", "girouette"},
      {"xvie siècle", "vieilleville s1 1", "XVIe siècle"},
      {"la porte des tanneurs", "remparts s1 1", "La porte des Tanneurs"},
  };
  for (const Case& c : cases) {
    // Typing adds to what is in the field, so it is emptied before each word.
    field()->setText("");
    searchFor(c.typed);
    ASSERT_EQ(results(), std::vector<std::string>{c.result}) << c.typed;
    auto* line = lines()[0]->asContainer();
    auto* text = dynamic_cast<platform::TextField*>(line->getChildByName("_Text").get());
    const std::string shown = text->text();
    // The match has to appear with the page's own capitals, which is why the third value of a case
    // is searched for and not the typed one.
    const auto at = shown.find(c.highlighted);
    ASSERT_NE(at, std::string::npos) << shown;
    // Bold from the match's first character to its last, and not around it.
    auto& box = text->box();
    // find() gives a position in bytes, but the formats are asked for by character. "XVIe siècle"
    // has 12 bytes and 11 characters, so its last character is first + 10.
    const int first = static_cast<int>(kaLIpe::utf8::length(shown.substr(0, at)));
    const int last = first + static_cast<int>(kaLIpe::utf8::length(c.highlighted)) - 1;
    auto bold = [&](int i) { return box.content().formatAt(i, box.defaultFormat()).bold; };
    EXPECT_TRUE(bold(first) && bold(last)) << shown;
    // The test on first keeps the index from becoming -1 when the match opens the excerpt.
    EXPECT_FALSE(first > 0 && bold(first - 1)) << shown;
    if (c.typed == "GIROUETTE") {
      // rfind() from position 0 can only match at the very beginning, so this asks whether the
      // excerpt starts with the dots.
      EXPECT_EQ(shown.rfind("...", 0), 0u) << "cut before the match";
    }
  }
}

TEST_F(SearchScreenTest, BackFromAResultTheOtherModeOfTheFooterShowsItsOwnPrompt) {
  // The footer's search button, then a line of its menu (0 words, 1 code).
  auto footerSearch = [&](int line) {
    tap(kaLIpe::displayOf(orv::ORVFooter::listButtonByName()->at("_search")));
    // The temporary name lives until the end of this statement, long enough for the lookup that
    // uses its characters.
    auto* entry =
        orv::clipAt(orv::ORVFooter::combo(), {"_List", ("line" + std::to_string(line)).c_str()});
    // Leaves only the lambda when it fails, not the test around it.
    ASSERT_TRUE(entry) << "the footer's menu";
    tap(entry);
    ASSERT_EQ(currentScene(), "search");
  };
  footerSearch(0);
  searchFor("Herse");
  ASSERT_EQ(results(), std::vector<std::string>{"remparts s1 1"});
  tap(lines()[0]);
  ASSERT_EQ(currentScene(), "step");
  tapReturn();
  ASSERT_EQ(field()->text(), "Herse") << "back as it was";
  // The search by code from the footer: its prompt, an empty field, capitals and digits.
  footerSearch(1);
  // The search was opened again after a return that kept its state. The new mode must win over the
  // kept word and results.
  EXPECT_TRUE(ORVSearch::isCode());
  expectReady("Code de l'étape");
  searchFor("rem-3");
  // The small letters become capitals and the hyphen is dropped, so "rem-3" turns into the code
  // REM3.
  EXPECT_EQ(field()->text(), "REM3");
  EXPECT_EQ(results(), std::vector<std::string>{"remparts s3 1"});
  // And back to words: no restriction left.
  footerSearch(0);
  expectReady("Un mot, un lieu…");
  searchFor("porte des");
  // Small letters and the space are both kept, which the field would not allow if the limits of
  // the code search were still set.
  EXPECT_EQ(field()->text(), "porte des");
}

TEST_F(SearchScreenTest, ByCodeTheFieldTakesCapitalsAndCodesMatchInAnyCase) {
  orv::ORVInterfaces::openSearchCode();
  settle();
  std::string panel;
  EXPECT_TRUE(nothingShown(&panel));
  EXPECT_EQ(panel, "Code de l'étape") << "the prompt of the search by code";
  searchFor("rem3");
  EXPECT_EQ(field()->text(), "REM3") << "typed in capitals";
  ASSERT_EQ(results(), std::vector<std::string>{"remparts s3 1"});
  EXPECT_EQ(lineText(0, "_Code"), "REM3");
  // The line shows the code itself when the search is by code.
  EXPECT_TRUE(lines()[0]->asContainer()->getChildByName("_Code")->visible());

  // One character is enough; a code is matched inside.
  field()->setText("");
  searchFor("1");
  EXPECT_EQ(results(), (std::vector<std::string>{"remparts s1 1", "vieilleville s1 1"}));
  // Characters outside the set are not typed.
  field()->setText("");
  searchFor("v-v.2");
  // Of the five characters typed, the hyphen and the dot are left out and the two letters become
  // capitals.
  EXPECT_EQ(field()->text(), "VV2");

  // A step left out of the search, in either mode.
  ORVCore::dataWays()->at("remparts").get("step3").get("Parametres").set("isSearchable", "0");
  field()->setText("");
  // The same code found its step above. The mark is changed in the data already loaded, so the
  // search has to read it each time it runs.
  searchFor("REM3");
  EXPECT_TRUE(results().empty());
  EXPECT_TRUE(nothingShown(&panel));
  EXPECT_EQ(panel, "Aucune étape avec ce code");
  orv::ORVInterfaces::openSearchTerm();
  settle();
  // The mode was changed, so the field is empty again and needs no clearing before typing.
  searchFor("tilleuls");
  EXPECT_TRUE(results().empty());
  EXPECT_TRUE(nothingShown(&panel));
  EXPECT_EQ(panel, "Aucun résultat") << "the no-result text of the search by words";
}

TEST_F(SearchScreenTest, TheOtherModeEmptiesTheResultsAndTheClearButtonResets) {
  openByWords();
  searchFor("tour");
  ASSERT_FALSE(results().empty());
  // The screen is already open, so this changes the mode in place, without a slide or a new entry
  // into the screen.
  orv::ORVInterfaces::openSearchCode();  // from the footer while the screen is shown
  settle();
  EXPECT_EQ(currentScene(), "search");
  auto* title =
      dynamic_cast<platform::TextField*>(orv::clipAt(orv::ORVHeader::titleClip(), {"_Text"}));
  EXPECT_EQ(title->text(), "Recherche par code") << "the header names the new mode";
  expectReady("Code de l'étape");

  searchFor("VV");
  ASSERT_FALSE(results().empty());
  auto* clear = kaLIpe::containerOf(search().input)->getChildByName("_ButtonClose").get();
  tap(clear);
  EXPECT_TRUE(results().empty());
  // The clear button differs from a fresh opening: the prompt stands in the field itself and the
  // panel stays hidden, while expectReady() wants an empty field and the prompt in the panel.
  EXPECT_FALSE(nothingShown());
  EXPECT_EQ(field()->text(), "Code de l'étape") << "the prompt of the mode in force";
}

TEST_F(SearchScreenTest, ADragOverAResultOpensNothingAndAGoneCircuitSaysSo) {
  openByWords();
  searchFor("herse");
  ASSERT_EQ(results().size(), 1u);
  // Taken in stage coordinates, the ones the drag is given in.
  const platform::Rect r = lines()[0]->getBounds(&platform::Stage::current());
  // Runs straight up from 2 above the line's lower edge to 4 below its upper edge. It begins and
  // ends on the same line, so only the distance tells it from a tap.
  guide().host().drag(guide().host().frame() + 1, {r.x + r.width / 2, r.y + r.height - 2},
                      {r.x + r.width / 2, r.y + 4});
  settle();
  EXPECT_EQ(currentScene(), "search");

  // The circuit deleted meanwhile.
  ORVCore::listWayDownloaded() = Value(platform::makeList({"vieilleville"}));
  // The result found earlier is still listed, and its circuit, remparts, is no longer among the
  // downloaded ones. The tap has to notice that itself.
  tap(lines()[0]);
  EXPECT_EQ(currentScene(), "search");
  // The alert's title, message and button, joined with bars.
  EXPECT_EQ(lastAlert(), "Circuit | Téléchargez d'abord ce circuit. | Ok");
}

// The parameter is the width and height of the screen, so the same steps are compared with
// pictures at each size.
class SearchPictures : public app_test::ScreensTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SearchPictures, WordsAndCodes) {
  const auto [width, height] = GetParam();
  startGuide("fr", {"remparts", "vieilleville"}, width, height);
  orv::ORVInterfaces::openSearchTerm();
  // The picture is taken only once the opening has come to rest, as a frame from the middle of a
  // slide would not match.
  settle();
  matchesPicture("search_ready");
  type("porte");
  // Longer than the thirty frames of the countdown, so the results are in the picture.
  settle(40);
  matchesPicture("search_words");
  // Changes the mode without leaving the screen. That empties the field, so the "v" typed next
  // stands alone and not behind "porte".
  orv::ORVInterfaces::openSearchCode();
  settle();
  type("v");
  settle(40);
  matchesPicture("search_code");
}

// Each pair runs the whole test once, on a guide started at that size.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SearchPictures,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

}  // namespace
