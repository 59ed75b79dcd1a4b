// The result lines of the search screen, their taps, and the footer's search button shown
// selected while the screen is current.
#include <cstdio>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/SearchState.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using platform::Value;
namespace parts = screen_parts;

namespace {

// The highlight colour, from the sample's text format.
std::string highlight() {
  // Room for "#", six digits and the closing zero. This colour stays when the sample has no text
  // field.
  char text[8] = "#EB6A08";
  // The mask keeps the 24 colour bits, so the result is six digits: 0xFFEB6A08 gives "#EB6A08". A
  // format without a colour gives "#000000".
  if (auto* sample = parts::fieldAt(SearchState::current().style, {"_Text"}))
    std::snprintf(text, sizeof text, "#%06X",
                  sample->box().getTextFormat()->color.value_or(0) & 0xFFFFFFu);
  return text;
}

void setWidth(platform::DisplayObject* d, double w) {
  // At least 1, since the widths computed by callers can fall to zero or below on a narrow stage.
  if (d) d->setWidth(std::max(w, 1.0));
}

// A one-line title shortened, with "...", until it fits its field.
void fitTitle(platform::TextField& field) {
  // Decoded to whole characters, so a cut cannot split an accented letter. Each try cuts this full
  // title again, so the dots do not pile up: "Harbour" becomes "Harbou...", then "Harbo...". If
  // nothing fits, "..." alone remains.
  const std::u32string whole = kaLIpe::utf8::decode(field.text());
  for (std::size_t keep = whole.size(); keep > 0 && field.box().textWidth() > field.width() - 4;)
    field.setText(kaLIpe::utf8::encode(whole.substr(0, --keep)) + "...");
}

}  // namespace

void ORVSearch::emptyList() {
  if (auto* list = kaLIpe::containerOf(SearchState::current().listScroll)) list->removeChildren();
}

// Replaces the whole list with one line per result, stacked in the order given, and shows the
// no-result panel when there are none. The term is needed only in words mode, to place the
// excerpt.
void ORVSearch::applyResults(const std::vector<Value>& results, const std::string& term) {
  SearchState& s = SearchState::current();
  emptyList();
  const double scale = parts::layout("DESIGN_SEARCH_LINE_SIZE");
  // Half the allowance, because excerpt takes a budget for each side of the match; code mode uses
  // both halves at once. A maximum of 120 gives 60 a side, or 120 for the description.
  const int budget = static_cast<int>(parts::layout("DESIGN_SEARCH_LINE_TEXT_MAX") / 2);
  // The lines are scaled below, so their parts are laid out in unscaled units.
  const double width = parts::stageWidth() / scale;
  // The look of the match, which excerpt sets between bold tags.
  const Value bold(platform::makeRecord(
      {{"bold", Value(platform::makeRecord({{"fontWeight", "bold"}, {"color", highlight()}}))}}));
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Value& entry = results[i];
    const Value line = newClipIn(s.listScroll, "DesignSearchLine");
    auto* clip = kaLIpe::displayOf(line);
    if (!clip) continue;
    clip->setName("line" + std::to_string(i));
    // downLine reads the way, step and page back from here when the line is tapped.
    kaLIpe::writeMember(line, "data", entry);
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    auto* limit = parts::at(line, {"_Limit"});
    const double height = limit ? limit->height() : 0;
    // The list itself is not scaled here, so the scale is applied to the offset: at height 50 and
    // scale 1.5, the line of index 2 stands at 150.
    clip->setY(static_cast<double>(i) * height * scale);
    setWidth(parts::at(line, {"_Back"}), width);
    setWidth(parts::at(line, {"_Background"}), width);
    if (auto* ground = parts::at(line, {"_Background"})) ground->setHeight(height);
    auto* title = parts::fieldAt(line, {"_Title"});
    auto* lineText = parts::fieldAt(line, {"_Text"});
    auto* code = parts::fieldAt(line, {"_Code"});
    if (title) setWidth(title, width - 10 - title->x());
    if (lineText) setWidth(lineText, width - 10 - lineText->x());
    if (code) {
      // The same clip serves both modes; the code field is shown only in code mode.
      code->setVisible(s.isCode);
      code->setX(width - 10 - code->width());
    }
    ORVCore::htmlApply(Value(lineText ? lineText->shared_from_this() : nullptr), bold);

    const Value data = readMember(entry, "data");
    if (title) title->setText(plainText(textOf(readMember(data, "title"))));
    if (s.isCode) {
      if (code) code->setText(textOf(readMember(entry, "code")));
      // The title gives way to the code at the line's right end.
      if (title && code) setWidth(title, code->x() - 10 - title->x());
      // Runs after the title is narrowed, since it measures against the field's current width.
      // With a width of 400 and a code of 80, the code stands at 310 and a title at 10 gets 290.
      if (title) fitTitle(*title);
      // Under it, the start of the first page's description.
      const std::string body = plainText(textOf(readMember(data, "description")));
      if (lineText && ORVCore::Misc())
        lineText->setHtmlText(
            ORVCore::htmlText(ORVCore::Misc()->PopAfter(Value(body), Value(2 * budget))));
    } else if (lineText) {
      if (title) fitTitle(*title);
      lineText->setHtmlText(
          ORVCore::htmlText(excerpt(textOf(readMember(entry, "text")), term, budget)));
    }
    // The listener belongs to the line, so a strong reference would make the line hold itself and
    // outlive emptyList.
    kaLIpe::WeakValue weakLine(line);
    parts::listen(line, "MOUSE_UP", "downLine",
                  [weakLine](const Value&) { downLine(weakLine.value()); });
  }
  showNothing(results.empty(), s.textNothing);
  // Brings the list back to the top of the mask, so new results do not open at the scroll position
  // of the previous ones.
  if (auto* list = kaLIpe::displayOf(s.listScroll); list && kaLIpe::displayOf(s.maskScroll))
    list->setY(kaLIpe::displayOf(s.maskScroll)->y());
}

void ORVSearch::downLine(const Value& line) {
  // The line arrives through a weak reference and is nothing once it has been destroyed.
  if (!parts::isTap() || line.isNothing()) return;
  const Value entry = readMember(line, "data");
  ORVInterfaces::openPageByTarget(textOf(readMember(entry, "way")),
                                  textOf(readMember(entry, "step")),
                                  readMember(entry, "page").toNumber());
}

// Swaps the button's two faces by alpha: selected shows _Select and hides _Up, otherwise the
// reverse. loopGlobal repeats it with true on each call and defineClose ends it with false.
void ORVSearch::footerLook(bool selected) {
  const Value button = ORVFooter::listButtonByName()->at("_search");
  if (auto* select = parts::at(button, {"_Select"})) {
    select->setVisible(true);
    select->setAlpha(selected ? 1 : 0);
  }
  if (auto* up = parts::at(button, {"_Up"})) up->setAlpha(selected ? 0 : 1);
}

}  // namespace orv
