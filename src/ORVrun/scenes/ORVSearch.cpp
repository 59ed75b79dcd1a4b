/*
 * Runs the search screen from set-up to leaving, with clips, mode, texts and countdown in one
 * shared SearchState. A normal opening locks the core, empties the list and loads the
 * descriptions; defineInput, called back by that load, unlocks and readies the field. Each change
 * of the text restarts the countdown, loopGlobal runs it down, and checkSearch passes the matches
 * from findResults to applyResults. An opening by the header's return skips the emptying and
 * loading, so isOpenFromReturn must be set beforehand.
 */
#include "ORVrun/scenes/ORVSearch.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ScreenCalls.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/SearchState.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
namespace parts = screen_parts;

namespace {

SearchState& state() {
  return SearchState::current();
}
// Null when the input clip or its text field is missing, so each caller tests it.
platform::TextField* field() {
  return parts::fieldAt(state().input, {"_Input"});
}
// defineLoad turns the lock on and defineInput turns it off, so the two must stay paired.
void lock(bool on) {
  if (auto core = ORVCore::instance()) core->changeLock(on);
}

}  // namespace

const platform::ClassInfo& ORVSearch::staticClassInfo() {
  static platform::ClassInfo info("ORVSearch", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

// Gives a reference, so callers set the mode by assigning to it; the texts and the field follow
// only when refresh or a new opening runs.
bool& ORVSearch::isCode() {
  return state().isCode;
}
bool& ORVSearch::isOpenFromReturn() {
  return state().isOpenFromReturn;
}
ORVSearch::Countdown& ORVSearch::time() {
  return state().time;
}

void ORVSearch::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  SearchState& s = state();
  s.contain = newClipIn(parts::childClip(scene, "_Contain"), "DesignSearch");
  writeMember(scene, "contain", s.contain);
  s.input = clipValueAt(s.contain, {"_Input"});
  s.maskScroll = clipValueAt(s.contain, {"_Mask"});
  s.listScroll = clipValueAt(s.contain, {"_List"});
  s.nothing = clipValueAt(s.contain, {"_Nothing"});
  s.style = clipValueAt(s.contain, {"_Style"});

  const double width = parts::stageWidth();
  const double scale = parts::layout("DESIGN_SEARCH_INPUT_SIZE");
  for (const Value& block : {s.input, s.nothing})
    if (auto* d = kaLIpe::displayOf(block)) {
      d->setScaleX(scale);
      d->setScaleY(scale);
    }
  auto* back = parts::at(s.input, {"_Back"});
  auto* close = parts::at(s.input, {"_ButtonClose"});
  auto* search = parts::at(s.input, {"_ButtonSearch"});
  auto* text = field();
  // The input clip is scaled, so its parts are measured in unscaled units: with a stage of 1000
  // and a scale of 2, the back is 500 wide and covers the stage.
  if (back) back->setWidth(width / scale);
  // Placed from right to left, each step using the one before. With a back of 500 and buttons of
  // 40, close stands at 455 and search at 410; a field starting at 10 is then 410 - 40 - 10 = 360
  // wide, ending one button's width short of search.
  if (back && close) close->setX(back->width() - 5 - close->width());
  if (close && search) search->setX(close->x() - 5 - search->width());
  if (search && text) text->setWidth(search->x() - search->width() - text->x());
  if (auto* ground = parts::at(s.contain, {"_Back"})) {
    ground->setWidth(width);
    ground->setHeight(parts::stageHeight());
  }
  // The panel stands in the middle of the stage.
  if (auto* panel = kaLIpe::displayOf(s.nothing)) panel->setX((width - panel->width()) / 2);

  // The dotted underline as long as the field.
  auto* line = kaLIpe::containerOf(clipValueAt(s.input, {"_Line"}));
  auto* dot1 = parts::at(s.input, {"_Line", "dot1"});
  auto* dot2 = parts::at(s.input, {"_Line", "dot2"});
  // The spacing must be positive: with dots on the same spot the line would not grow and the loop
  // below would not end.
  if (line && dot1 && dot2 && text && dot2->x() > dot1->x()) {
    const double spacing = dot2->x() - dot1->x();
    const Value lineValue = clipValueAt(s.input, {"_Line"});
    while (kaLIpe::displayOf(lineValue)->width() < text->width()) {
      // The last child is the rightmost dot, so this is read before the new one is added. With
      // dots at 0 and 6, the next goes to 12.
      const double lastX = line->getChildAt(line->numChildren() - 1)->x();
      const Value dot = newClipIn(lineValue, "DesignSearchInputDot");
      auto* d = kaLIpe::displayOf(dot);
      // Without a new dot the width stays the same, so the loop has to stop here.
      if (!d) break;
      // The count already includes the new dot: after dot1 and dot2 comes dot3.
      d->setName("dot" + std::to_string(line->numChildren()));
      d->setX(lastX + spacing);
      d->setY(dot1->y());
    }
  }

  s.time.max = static_cast<int>(Constants::VALUE_SEARCH_CHECK_TIME);
  if (auto* list = kaLIpe::displayOf(s.listScroll)) list->setCacheAsBitmap(true);
  // The sample leaves the display but stays held in s.style, where highlight() reads its colour.
  if (auto* sample = kaLIpe::displayOf(s.style); sample && sample->parent())
    sample->parent()->removeChild(sample);
}

void ORVSearch::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto owner = core();
  if (!owner) return;
  SearchState& s = state();
  const Value close = clipValueAt(s.input, {"_ButtonClose"});
  const Value search = clipValueAt(s.input, {"_ButtonSearch"});
  owner->applyButtonEffect(close, name());
  owner->applyButtonEffect(search, name());
  parts::listen(close, "MOUSE_DOWN", "eraseSearch", [](const Value&) { eraseSearch(); });
  parts::listen(search, "MOUSE_DOWN", "checkSearch", [](const Value&) { checkSearch(); });
  if (auto* text = field())
    parts::listen(Value(text->shared_from_this()), "CHANGE", "changeInput",
                  [](const Value&) { changeInput(); });
  // The list scrolls vertically only, within the mask.
  owner->applyScroll("listSearch", s.listScroll,
                     Value(platform::makeRecord({{"x", false}, {"y", true}})), s.maskScroll,
                     name());
}

// The texts are copies, so each change of mode needs a new call. textInput is also what
// changeInput and checkSearch compare with to tell the prompt from typed words.
void ORVSearch::takeTexts() {
  SearchState& s = state();
  const bool code = s.isCode;
  s.textInput = parts::text(code ? "searchCodeInput" : "searchInput", "Indiquez la recherche...");
  s.textWait = parts::text(code ? "searchCodeWait" : "searchWait", "Patientez...");
  s.textNothing = parts::text(code ? "searchCodeNothing" : "searchNothing", "Aucun résultat...");
}

void ORVSearch::showNothing(bool visible, const std::string& text) {
  SearchState& s = state();
  // Written only when the panel is shown; hiding it leaves the previous text in place.
  if (visible) parts::setText(s.nothing, {"_Text"}, text);
  parts::setVisible(s.nothing, visible);
}

void ORVSearch::openHeader() {
  screen_calls::openInnerHeader(
      "search", state().isCode ? parts::text("footerSearchByCode", "Search by code")
                               : parts::text("footerSearchByTerm", "Search by term"));
}

void ORVSearch::defineLoad() {
  SearchState& s = state();
  openHeader();
  screen_calls::hideContestZone();
  if (!s.isOpenFromReturn) {
    // Held until defineInput runs, so nothing is typed before the descriptions are in. A return
    // loads nothing and so takes no lock.
    lock(true);
    emptyList();
  }
  showNothing(false);
  s.time.actual = 0;
  takeTexts();
}

void ORVSearch::defineFirstOpen() {
  SearchState& s = state();
  auto* input = kaLIpe::displayOf(s.input);
  if (!input) return;
  input->setY(ORVInterfaces::headerRealHeight());
  // Read after the input has been placed, as everything else starts at its lower edge. With a
  // header of 80 and an input of 60 this is 140; a stage of 800 and a footer of 70 leave the mask
  // 590 high.
  const double below = input->y() + input->height();
  for (const Value& part : {s.nothing, s.listScroll, s.maskScroll})
    if (auto* d = kaLIpe::displayOf(part)) d->setY(below);
  if (auto* mask = kaLIpe::displayOf(s.maskScroll)) {
    mask->setWidth(parts::stageWidth());
    mask->setHeight(
        std::max(1.0, parts::stageHeight() - below - ORVInterfaces::footerRealHeight()));
  }
  if (auto owner = core()) owner->applyInputReaction(s.input, s.textInput, "", name());
  parts::setText(s.nothing, {"_Text"}, s.textNothing);
}

void ORVSearch::defineOpen() {
  ScreenSkeleton::defineOpen();
  SearchState& s = state();
  if (!s.isOpenFromReturn) {
    if (auto* text = field()) text->setText(s.textWait);
    // The input becomes ready only through this callback; until then the field shows the waiting
    // text.
    ORVCore::loadAllWay(Value(platform::Function::make0(&ORVSearch::defineInput, "defineInput")));
  }
  footerLook(true);
}

void ORVSearch::defineInput() {
  SearchState& s = state();
  // Comes before the early returns, so that neither a return opening nor a missing field leaves
  // the core locked.
  lock(false);
  if (s.isOpenFromReturn) return;
  auto* text = field();
  if (!text) return;
  // The prompt of the mode in force for the input's reaction.
  writeMember(s.input, "textInit", s.textInput);
  writeMember(s.input, "textBase", s.textInput);
  // The field is left empty for typing while the panel below shows the prompt.
  text->setText("");
  showNothing(true, s.textInput);
  platform::Stage::current().setFocus(
      std::static_pointer_cast<platform::InteractiveObject>(text->shared_from_this()));
  if (s.isCode) {
    const std::string restrict = kaLIpe::textOf(
        readMember(readMember(ORVCore::dataDefault(), "values"), "searchCodeRestrict"));
    text->box().setRestrict(restrict.empty() ? Constants::VALUE_SEARCH_CODE_DEFAULT : restrict);
  } else {
    // Lifts the restriction an earlier code search may have left on the same field.
    text->box().setRestrict(std::nullopt);
  }
}

void ORVSearch::refresh() {
  // A mode chosen in the footer starts a search afresh, also on a screen reopened by the
  // return: the field takes the new mode's prompt and restriction.
  state().isOpenFromReturn = false;
  // The header names the mode in force.
  openHeader();
  showNothing(false);
  state().time.actual = 0;
  emptyList();
  // Must come before defineInput, which shows the prompt taken here.
  takeTexts();
  footerLook(true);
  defineInput();
}

void ORVSearch::changeInput() {
  SearchState& s = state();
  auto* text = field();
  if (!text) return;
  const std::string typed = text->text();
  // Each change sets the countdown back to its full length, so the search waits for a pause in
  // typing. An empty field or the prompt does not start it.
  if (!typed.empty() && typed != s.textInput) s.time.actual = s.time.max;
}

void ORVSearch::loopGlobal() {
  Countdown& countdown = state().time;
  // Zero means idle, so a finished countdown fires once: from 3, the third frame runs the search.
  if (countdown.actual > 0 && --countdown.actual == 0) checkSearch();
  footerLook(true);
}

void ORVSearch::checkSearch() {
  SearchState& s = state();
  // Stops a running countdown, so a press on the search button is not followed by a second,
  // identical search.
  s.time.actual = 0;
  auto* text = field();
  if (!text) return;
  const std::string typed = text->text();
  if (typed.empty() || typed == s.textInput) return;
  // The minimum holds for words only; a code may be shorter. Characters are counted, not bytes, so
  // "é" counts as one.
  if (!s.isCode &&
      static_cast<int>(kaLIpe::utf8::length(typed)) < Constants::VALUE_SEARCH_CHECK_MIN_CHARACTER)
    return;
  const std::string term = kaLIpe::utf8::lower(typed);
  applyResults(findResults(term, s.isCode), term);
}

void ORVSearch::eraseSearch() {
  SearchState& s = state();
  // The prompt counts as nothing typed, so the erased field starts no search.
  if (auto* text = field()) text->setText(s.textInput);
  emptyList();
  showNothing(false);
  s.time.actual = 0;
}

void ORVSearch::defineClose() {
  footerLook(false);
}

void ORVSearch::defineUnload() {
  state().isOpenFromReturn = false;
}

}  // namespace orv
