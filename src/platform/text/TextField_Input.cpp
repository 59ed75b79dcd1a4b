// Pointer and key input of text fields, from the input layer's default actions.
#include "platform/display/DisplayEvents.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"

namespace platform {

bool TextField::acceptsFocus() const {
  // Other fields fall back to the base class rule, so a plain dynamic field can still take the
  // focus if that allows it.
  return box_.isInput() || box_.selectable() || InteractiveObject::acceptsFocus();
}

void TextField::mouseDefault(MouseEvent& e) {
  // The hooks expect points in the field's own space, while the event carries stage coordinates.
  const Point p = globalToLocal(Point{e.stageX, e.stageY});
  if (e.type() == events::kMouseDown)
    pressAt(p.x, p.y);
  else if (e.type() == events::kClick)
    clickAt(p.x, p.y);
  else if (e.type() == events::kMouseWheel)
    wheel(e.delta);
}

void TextField::keyDefault(KeyboardEvent& e) {
  // Other key events are dropped, so one press is not handled twice.
  if (e.type() != events::kKeyDown) return;
  key(static_cast<char32_t>(e.charCode), e.keyCode, e.keys.shift);
}

}  // namespace platform
