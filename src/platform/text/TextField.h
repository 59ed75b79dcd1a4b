#pragma once
// A text field on the display list: a box of text laid out by pango, dynamic or input.
// Its bounds are its box (setting width or height resizes the box, it does not scale the
// field); with autoSize the box follows the text. Links whose address begins with
// "event:" raise a "link" text event with the rest of the address when clicked. Typed
// text (an input field with the keyboard focus) follows restrict and maxChars, then a
// "change" event goes out. Text fields carry no members.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/InteractiveObject.h"
#include "platform/text/TextBox.h"

namespace platform {

class TextField : public InteractiveObject {
  PLATFORM_OBJECT(TextField)
 public:
  TextField();
  const TextField* asTextField() const noexcept override { return this; }

  bool canCarryMembers() const override { return false; }

  // The box and text; after changing them from C++, call refresh().
  TextBox& box() const noexcept { return box_; }
  // Lays the text out again when needed and moves the field as automatic sizing asks.
  void refresh();

  // Common operations, each followed by refresh().
  void setText(std::string_view t);
  void setHtmlText(std::string_view html);
  void appendText(std::string_view t);
  std::string text() const { return box_.text(); }

  void setWidth(double w) override;
  void setHeight(double h) override;
  bool contentBounds(Rect& out, bool withStrokes) const override;

  // Input hooks of the tree.
  void mouseDefault(MouseEvent& e) override;
  void keyDefault(KeyboardEvent& e) override;
  void focusChanged(bool gained) override;
  // Input and selectable fields take the focus when pressed.
  bool acceptsFocus() const override;

  // What the input hooks do, by kind of input (also for hosts and tests).
  // A click at a point of the field: a link there raises its event; answers whether one did.
  bool clickAt(double localX, double localY);
  void pressAt(double localX, double localY);
  void wheel(int delta);
  // A key with its character (0 for none) and key code; answers whether the text changed.
  bool key(char32_t charCode, unsigned keyCode, bool shift = false);

  // Settings that are accepted and kept without effect (displayAsPassword, sharpness...).
  Value accepted(const std::string& name) const;
  void accept(const std::string& name, const Value& v) { accepted_[name] = v; }

 private:
  // Typed text through the input rules; "change" when it changed the text.
  bool typeText(std::u32string_view typed);
  void sendChange();

  mutable TextBox box_;
  std::map<std::string, Value> accepted_;
  bool caretPlaced_ = false;  // by the press that is giving the focus
};

}  // namespace platform
