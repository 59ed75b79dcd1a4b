/*
 * Joins a text box to the display list: it turns sizes, presses, clicks, wheel steps and keys into
 * calls on the box, and sends events for what came of them. Changes that can alter the automatic
 * size are followed by refresh(), which lets the box settle and moves the field by the shift it
 * reports. Typed text and deletions refresh before the change event goes out, so listeners find
 * the field already settled. A press and the focus change after it share caretPlaced_, which
 * decides who places the caret.
 */
#include "platform/text/TextField.h"

#include <cmath>

#include "platform/core/Event.h"

namespace platform {

TextField::TextField() = default;

void TextField::refresh() {
  if (box_.autoSize() == AutoSize::None) return;
  const double shift = box_.settle();
  // The shift is in the field's own units and x is in the parent's, hence the scale: a shift of 10
  // at scaleX 2 moves x by 20.
  if (shift != 0) setX(x() + shift * scaleX());
}

void TextField::setText(std::string_view t) {
  box_.setText(t);
  refresh();
}

void TextField::setHtmlText(std::string_view html) {
  box_.setHtmlText(html);
  refresh();
}

void TextField::appendText(std::string_view t) {
  box_.appendText(t);
  refresh();
}

void TextField::setWidth(double w) {
  // Written this way round so that NaN is refused along with negative numbers.
  if (!(w >= 0)) return;
  const double s = std::abs(scaleX());
  // The width asked for is the scaled one: 200 at a scale of 2 makes a box 100 wide. At scale 0 it
  // is taken as it is, to avoid dividing by zero.
  box_.setWidth(s > 0 ? w / s : w);
  // Wrapped text flows again in the new width (and an automatic height follows it); the
  // size set stays until the text or its format changes.
  if (box_.wordWrap()) refresh();
}

void TextField::setHeight(double h) {
  if (!(h >= 0)) return;
  const double s = std::abs(scaleY());
  box_.setHeight(s > 0 ? h / s : h);
}

bool TextField::contentBounds(Rect& out, bool) const {
  out = Rect{0, 0, box_.width(), box_.height()};
  return true;
}

bool TextField::clickAt(double lx, double ly) {
  const int index = box_.charIndexAtPoint(lx, ly);
  if (index < 0) return false;
  const CharFormat& f =
      box_.content().formatAt(static_cast<std::size_t>(index), box_.defaultFormat());
  static constexpr std::string_view kEvent = "event:";
  if (f.url.compare(0, kEvent.size(), kEvent) != 0) return false;
  auto self = shared_from_this();  // a listener may drop the field
  // The address is copied into the event before any listener runs, so f is not needed once the
  // text may have changed. "event:open" sends "open".
  dispatchEvent(std::make_shared<TextEvent>(events::kLink, f.url.substr(kEvent.size()), true));
  return true;
}

void TextField::pressAt(double lx, double ly) {
  if (!box_.isInput() && !box_.selectable()) return;
  const long at = static_cast<long>(box_.caretIndexAtPoint(lx, ly));
  box_.setSelection(at, at);
  // Set only when the field lacks the focus, so that the focus change to come leaves the caret
  // where the press put it.
  caretPlaced_ = !box_.focused;
}

void TextField::wheel(int delta) {
  if (!box_.mouseWheelEnabled) return;
  box_.setScrollV(box_.scrollV() - delta);
}

void TextField::focusChanged(bool gained) {
  box_.focused = gained;
  // Focus given by the program puts the caret at the end; a press has just placed it.
  if (gained && box_.isInput() && !caretPlaced_)
    box_.setSelection(static_cast<long>(box_.length()), static_cast<long>(box_.length()));
  caretPlaced_ = false;
}

bool TextField::typeText(std::u32string_view typed) {
  if (!box_.typeText(typed)) return false;
  auto self = shared_from_this();  // a listener may drop the field
  refresh();
  sendChange();
  return true;
}

Value TextField::accepted(const std::string& name) const {
  auto it = accepted_.find(name);
  return it == accepted_.end() ? Value() : it->second;
}

void TextField::sendChange() {
  dispatchEvent(std::make_shared<Event>(events::kChange, true));
}

bool TextField::key(char32_t charCode, unsigned keyCode, bool shift) {
  if (!box_.isInput()) return false;
  using K = TextBox::EditKey;
  switch (keyCode) {
    case 8:
    case 46:
      if (!box_.editKey(keyCode == 8 ? K::Backspace : K::Delete)) return false;
      refresh();
      sendChange();
      return true;
    case 37:
      // Moving the caret leaves the text alone, so these keys answer false even when they did
      // something.
      box_.editKey(K::Left, shift);
      return false;
    case 39:
      box_.editKey(K::Right, shift);
      return false;
    case 38:
      box_.editKey(K::Up, shift);
      return false;
    case 40:
      box_.editKey(K::Down, shift);
      return false;
    case 36:
      box_.editKey(K::Home, shift);
      return false;
    case 35:
      box_.editKey(K::End, shift);
      return false;
    case 13:
      // Enter is handled by key code, since the test for control characters below would drop it;
      // "\r" is the stored form of a break.
      return typeText(U"\r");
    default:
      break;
  }
  if (charCode < 0x20) return false;
  const char32_t c[1] = {charCode};
  return typeText(std::u32string_view(c, 1));
}

}  // namespace platform
