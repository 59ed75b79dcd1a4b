#pragma once
// A display element that takes pointer, touch and key input.

#include "platform/display/DisplayObject.h"

namespace platform {

class MouseEvent;
class KeyboardEvent;

class InteractiveObject : public DisplayObject {
  PLATFORM_OBJECT(InteractiveObject)
 public:
  InteractiveObject() = default;

  InteractiveObject* asInteractive() noexcept override { return this; }

  bool mouseEnabled() const noexcept { return mouseEnabled_; }
  void setMouseEnabled(bool v) noexcept { mouseEnabled_ = v; }
  bool doubleClickEnabled() const noexcept { return doubleClickEnabled_; }
  void setDoubleClickEnabled(bool v) noexcept { doubleClickEnabled_ = v; }
  bool tabEnabled() const noexcept { return tabEnabled_; }
  void setTabEnabled(bool v) noexcept { tabEnabled_ = v; }
  int tabIndex() const noexcept { return tabIndex_; }
  void setTabIndex(int v) noexcept { tabIndex_ = v; }
  // Accepted and kept; no soft keyboard is shown by the tree itself.
  bool needsSoftKeyboard() const noexcept { return needsSoftKeyboard_; }
  void setNeedsSoftKeyboard(bool v) noexcept { needsSoftKeyboard_ = v; }
  const Value& focusRect() const noexcept { return focusRect_; }
  void setFocusRect(Value v) { focusRect_ = std::move(v); }

  // Hooks run by the input layer after the event went through the tree and no listener
  // prevented its default action (text fields place the caret, follow links, type).
  // keyDefault runs for key downs and key ups; mouseDefault for every pointer event sent
  // to this element as target.
  virtual void mouseDefault(MouseEvent& e) { (void)e; }
  virtual void keyDefault(KeyboardEvent& e) { (void)e; }
  // Called when the stage's focus comes to this element or leaves it.
  virtual void focusChanged(bool gained) { (void)gained; }
  // Whether a press on the element gives it the keyboard focus (a press elsewhere takes
  // the focus away). Default: when it is tab-enabled; text fields decide for themselves.
  virtual bool acceptsFocus() const { return tabEnabled_; }

 private:
  bool mouseEnabled_ = true;
  bool doubleClickEnabled_ = false;
  bool tabEnabled_ = false;
  int tabIndex_ = -1;
  bool needsSoftKeyboard_ = false;
  Value focusRect_;
};

}  // namespace platform
