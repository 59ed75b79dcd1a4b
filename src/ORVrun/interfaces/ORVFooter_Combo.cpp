// The footer's menu: a title and a line per entry, opened above the button that asked for
// it, sliding up from behind the bar; a tap on a line runs its call and closes it.
#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/BarTap.h"
#include "ORVrun/interfaces/FooterState.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Value;

namespace {

const Value kBoth = Value(platform::makeList({-100, 100}));

// The flag lives on the menu clip and drops as soon as closing starts, so a menu still sliding
// down already counts as closed.
bool comboOpen() {
  return readMember(ORVFooter::combo(), "isOpen").toBool();
}

// The menu's resting height: it starts its opening slide and ends its closing one here, behind the
// bar.
double barY() {
  auto* bar = kaLIpe::displayOf(ORVFooter::footer());
  return bar ? bar->y() : 0;
}

platform::TextField* lineText(const Value& line) {
  return BarDisplay::field(line, {"_Text"});
}

// The button's left edge and width in the holder's units.
std::pair<double, double> buttonSpan(const Value& button) {
  auto* b = kaLIpe::displayOf(button);
  auto* bar = kaLIpe::displayOf(ORVFooter::footer());
  if (!b || !bar) return {0, 0};
  // The button's place is added up inside the bar and then scaled. With the bar at 0 and scale 2,
  // the strip at 0, the button at 100 and a limit 50 wide, the result is 200 and 100.
  const double scale = bar->scaleX();
  const DisplayObject* strip = b->parent();
  const double stripX = strip ? strip->x() : 0;
  const DisplayObject* limit = BarDisplay::part(button, {"_Limit"});
  const double width = (limit ? limit->width() : b->width()) * scale;
  return {bar->x() + (stripX + b->x()) * scale, width};
}

}  // namespace

// Works as a toggle: called on an open menu it closes it, whatever the arguments, which is how
// chooseLine and upCombo use it. A tap on another button therefore closes the menu first and needs
// a second tap to open the new one.
void ORVFooter::openCombo(const std::string& id, const std::string& title, const Value& button,
                          const Value& list) {
  const Value menu = combo();
  auto* menuClip = kaLIpe::displayOf(menu);
  if (!menuClip) return;
  if (comboOpen()) {
    writeMember(menu, "isOpen", false);
    // Closing replaces an opening slide whose end would have cleared isMoving.
    isMoving() = false;
    // The check in the end call spares a menu that was opened again during the slide; clearing it
    // would empty the new lines.
    BarDisplay::slideY(menu, barY(), kBoth, [] {
      if (!comboOpen()) clearCombo();
    });
    return;
  }
  // isMoving is shared with the step preview, so a slide of either one holds back a new menu.
  if (title == "close" || isMoving()) return;

  // The menu is closed at this point, so this can only close the preview and does not come back
  // here. It may set isMoving to false, which is why the flag is raised after it.
  closeAllSub();
  // Comes before id and button are written, because it resets both, and it unselects the button of
  // a menu whose closing slide has not ended.
  clearCombo();
  isMoving() = true;
  writeMember(menu, "id", id);
  writeMember(menu, "button", button);
  BarDisplay::lookSelected(button, true);
  if (auto core = ORVCore::instance())
    core->addGlobalUp("combo", Value(platform::Function::make0(&ORVFooter::upCombo, "upCombo")));
  BarDisplay::putBehind(menu, footer(), parent());

  auto* titleField = BarDisplay::field(menu, {"_Title"});
  DisplayObject* lines = BarDisplay::part(menu, {"_List"});
  if (!titleField || !lines) return;
  titleField->setText(title);
  titleField->setVisible(!title.empty());
  // The list's own y is noted at the first opening, as the next line may overwrite it. With a y of
  // 40, an untitled menu moves the list to 0 and a later titled one finds 40 again.
  if (readMember(menu, "lineY").isNothing()) writeMember(menu, "lineY", lines->y());
  lines->setY(title.empty() ? 0 : readMember(menu, "lineY").toNumber());

  const double scale = menuClip->scaleX();
  const double stageWidth = ORVCore::screen() ? ORVCore::screen()->at("stageWidth").toNumber() : 0;
  // In the menu's own units. On a pad the width starts from the title and grows with the lines;
  // elsewhere it starts at the full stage width.
  double w =
      ORVCore::isPad() ? titleField->x() + titleField->box().textWidth() + 10 : stageWidth / scale;
  const Value holder = clipValueAt(menu, {"_List"});
  const auto entries = kaLIpe::itemsOf(list);
  std::vector<Value> made;
  double lineHeight = 0, widest = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Value line = newClipIn(holder, "DesignFooterComboLine");
    auto* clip = kaLIpe::displayOf(line);
    if (!clip) break;
    clip->setName("line" + std::to_string(i));
    writeMember(holder, clip->name(), line);
    const DisplayObject* bump = BarDisplay::part(line, {"_Bump"});
    lineHeight = bump ? bump->height() : clip->height();
    clip->setY(static_cast<double>(i) * lineHeight);
    writeMember(line, "entry", entries[i]);
    if (auto* field = lineText(line)) {
      field->setText(kaLIpe::textOf(readMember(entries[i], "text")));
      // The field is first fitted to its text so that its width can count in w; the last pass
      // stretches it over the rest of the line.
      field->setWidth(field->box().textWidth() + 10);
      field->setMouseEnabled(false);
      widest = std::max(widest, field->box().textWidth());
      const DisplayObject* arrow = BarDisplay::part(line, {"_Arrow"});
      w = std::max(w, field->x() + field->width() + (arrow ? arrow->width() : 0) + 10);
    }
    if (DisplayObject* down = BarDisplay::part(line, {"_Down"})) down->setVisible(false);
    const std::string picto = kaLIpe::textOf(readMember(entries[i], "picto"));
    if (auto* frames = dynamic_cast<platform::MovieClip*>(BarDisplay::part(line, {"_Picto"})))
      frames->gotoAndStop(picto.empty() ? "default" : picto);
    BarTap::listen(line, "footerComboLine", &ORVFooter::chooseLine);
    // The handler is registered on the very line it acts on, so it holds that line weakly instead
    // of keeping it alive.
    kaLIpe::WeakValue weak(line);
    if (ORVCore::Misc())
      ORVCore::Misc()->AddEvents(line,
                                 Value(platform::Function::make(
                                     [weak](const platform::Args&) {
                                       if (auto* d = BarDisplay::part(weak.value(), {"_Down"}))
                                         d->setVisible(true);
                                       return Value();
                                     },
                                     0, -1, "downComboLine")),
                                 "MOUSE_DOWN", "footerComboLineDown");
    made.push_back(line);
  }
  // Arrows wait for this second pass because the widest text is known only now. With fields at 20
  // and texts 80 and 120 wide, both arrows stand at 150.
  for (const Value& line : made) {
    auto* field = lineText(line);
    if (DisplayObject* arrow = BarDisplay::part(line, {"_Arrow"}); arrow && field)
      arrow->setX(field->x() + widest + 10);
  }
  w = std::max(w, Constants::DESIGN_FOOTER_WIDTH_MIN);
  if (DisplayObject* back = BarDisplay::part(menu, {"_Back"})) {
    back->setWidth(w);
    // With the list at 40, four lines of 30 give 160; without a title the list is at 0 and they
    // give 120.
    back->setHeight(lines->y() + static_cast<double>(made.size()) * lineHeight);
  }
  titleField->setWidth(std::max(0.0, w - titleField->x()));
  // Needs the final w, so the parts of the lines are stretched after all of them have been
  // measured.
  for (const Value& line : made) {
    for (const char* part : {"_Down", "_Cut", "_Bump"})
      if (DisplayObject* d = BarDisplay::part(line, {part})) d->setWidth(w);
    if (auto* field = lineText(line)) field->setWidth(std::max(0.0, w - field->x()));
  }

  const auto [buttonX, buttonWidth] = buttonSpan(button);
  // The menu starts half a button to the left of its button: left edge 200 and width 100 give 150.
  // It is then kept on the stage: at 500 with a scaled width of 600 on a stage of 1000, it moves
  // to 400.
  double x = kaLIpe::displayOf(button) ? buttonX - buttonWidth / 2 : 0;
  if (x + w * scale > stageWidth)
    x = stageWidth - w * scale;
  else if (x < 0)
    x = 0;
  menuClip->setX(x);
  menuClip->setY(barY());
  writeMember(menu, "isOpen", true);
  // The height is scaled because the slide runs in the holder's units: bar at 900, back 160 high,
  // scale 2, so the menu stops at 580.
  const double top = barY() - BarDisplay::height(clipValueAt(menu, {"_Back"})) * scale;
  BarDisplay::slideY(menu, top, kBoth, [] { isMoving() = false; });
}

// Taps during the closing slide are ignored, though the lines are still there. The call runs
// before the closing starts, while the line still has its entry.
void ORVFooter::chooseLine(const Value& line) {
  if (!comboOpen()) return;
  const Value call = readMember(readMember(line, "entry"), "call");
  if (ORVCore::Misc() && !call.isNothing()) ORVCore::Misc()->Launch(call);
  // The call may have closed the menu itself.
  if (comboOpen()) openCombo();
}

// Runs on every release while the menu is registered: it first removes the pressed look from all
// lines, wherever the release fell. Then a release above the menu's top closes it, but not during
// the opening slide, when that top is still moving.
void ORVFooter::upCombo() {
  const Value menu = combo();
  for (const Value& line : kaLIpe::childrenOf(clipValueAt(menu, {"_List"})))
    if (DisplayObject* down = BarDisplay::part(line, {"_Down"})) down->setVisible(false);
  auto* d = kaLIpe::displayOf(menu);
  if (d && comboOpen() && ORVCore::mouse().y < d->y() && !isMoving()) openCombo();
}

// Used both at the end of closing and before a new opening, so it must also work on a menu that is
// already empty. The button is unselected before its reference is dropped.
void ORVFooter::clearCombo() {
  const Value menu = combo();
  if (ORVCore::Misc()) ORVCore::Misc()->CleanElement(clipValueAt(menu, {"_List"}));
  BarDisplay::takeOff(menu);
  writeMember(menu, "id", "");
  const Value button = readMember(menu, "button");
  if (!button.isNothing()) BarDisplay::lookSelected(button, false);
  writeMember(menu, "button", Value::null());
  if (auto core = ORVCore::instance()) core->removeGlobalUp("combo");
}

}  // namespace orv
