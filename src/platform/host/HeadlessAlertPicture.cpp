/*
 * Composes a display tree for an alert: a dimming layer, a card, then the texts and buttons on
 * top. Texts are laid out first, because the card's height comes from their measured heights and
 * every later position comes from the card. Nothing is drawn here; the caller gets the root and
 * renders it.
 */
#include "platform/host/HeadlessAlertPicture.h"

#include <algorithm>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace platform {

namespace {

// The field doubles as its own measuring tool: text and width are changed repeatedly and the
// layout is read back. The width on return may therefore be smaller than the one asked for, and
// callers must centre by the field's width().
std::shared_ptr<TextField> label(const std::string& text, double size, bool bold,
                                 std::uint32_t color, double width) {
  auto field = std::make_shared<TextField>();
  TextFormat format;
  format.font = "DejaVu Sans";
  format.size = size;
  format.bold = bold;
  format.color = color;
  format.align = "center";
  field->box().setDefaultTextFormat(format);
  field->box().setWordWrap(true);
  field->box().setMultiline(true);
  field->setWidth(width);
  field->setText(text);
  // Lines of even length, as a phone balances an alert's text: the narrowest width that
  // keeps the number of lines, so that no word is left alone on the last one.
  const int lines = field->box().numLines();
  if (lines > 1) {
    // Never narrower than its widest word, which would then be broken.
    double widest = 0;
    std::size_t from = 0;
    // find() answers npos after the last space, which min() turns into the end of the text; from
    // then passes the size and the loop ends. "Yes no" is measured as 0 to 3 and 4 to 6, and from
    // becomes 7.
    while (from <= text.size()) {
      const std::size_t end = std::min(text.find(' ', from), text.size());
      field->setText(text.substr(from, end - from));
      widest = std::max(widest, field->box().textWidth());
      from = end + 1;
    }
    field->setText(text);
    // The search starts at half the width or at the widest word plus 8, never above the full
    // width. For a width of 264, a widest word of 100 gives 132, and one of 200 gives 208.
    double low = std::min(width, std::max(width / 2, widest + 8)), high = width;
    // A bisection in which high always keeps the line count, while a middle that adds a line
    // raises low. Twelve halvings of a gap of at most 132 leave about 0.03 pixel.
    for (int i = 0; i < 12; ++i) {
      const double mid = (low + high) / 2;
      field->setWidth(mid);
      (field->box().numLines() > lines ? low : high) = mid;
    }
    // The last middle tried may have been too narrow, so the width known to fit is set again.
    field->setWidth(high);
  }
  field->setHeight(field->box().textHeight() + 4);
  return field;
}

}  // namespace

std::shared_ptr<DisplayObject> HeadlessAlertPicture::make(const std::string& title,
                                                          const std::string& message,
                                                          const std::vector<std::string>& buttons,
                                                          int width, int height) {
  auto root = std::make_shared<Sprite>();
  auto dim = std::make_shared<Shape>();
  dim->graphics().beginFill(0x000000, 0.4);
  dim->graphics().drawRect(0, 0, width, height);
  root->addChild(dim);

  // One unit is a pixel on a 375 pixel wide screen. Narrower screens stay at 1, and 750 would give
  // 2 but is held at 1.6.
  const double unit = std::clamp(width / 375.0, 1.0, 1.6);
  // At 375 pixels this is min(327, 300) = 300; at 320 the side margins decide, giving 272.
  const double cardWidth = std::min(width - 48.0 * unit, 300.0 * unit);
  const double pad = 18 * unit;
  auto titleField = label(title, 17 * unit, true, 0x111111, cardWidth - 2 * pad);
  auto messageField = label(message, 13.5 * unit, false, 0x333333, cardWidth - 2 * pad);
  const double buttonHeight = 44 * unit;
  const double textHeight = titleField->height() + 4 * unit + messageField->height();
  // With unit 1, a title of 20 and a message of 32 make a text height of 56 and a card of 18 + 56
  // + 18 + 44 = 136.
  const double cardHeight = pad + textHeight + pad + buttonHeight;
  const double x = (width - cardWidth) / 2, y = (height - cardHeight) / 2;

  auto card = std::make_shared<Shape>();
  card->graphics().beginFill(0xF7F7F7, 0.97);
  card->graphics().drawRoundRect(x, y, cardWidth, cardHeight, 26 * unit);
  card->graphics().endFill();
  // The rule above the buttons and between two of them.
  const double rule = y + cardHeight - buttonHeight;
  card->graphics().beginFill(0xC8C8CC);
  card->graphics().drawRect(x, rule, cardWidth, 1);
  if (buttons.size() > 1) card->graphics().drawRect(x + cardWidth / 2, rule, 1, buttonHeight);
  card->graphics().endFill();
  root->addChild(card);

  titleField->setX(x + (cardWidth - titleField->width()) / 2);
  titleField->setY(y + pad);
  root->addChild(titleField);
  messageField->setX(x + (cardWidth - messageField->width()) / 2);
  messageField->setY(titleField->y() + titleField->height() + 4 * unit);
  root->addChild(messageField);
  // The count is raised to at least 1 to avoid dividing by zero when there are no buttons.
  const double slot = cardWidth / static_cast<double>(std::max<std::size_t>(1, buttons.size()));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // The last of several buttons is bold, while a single one stays regular. Taking 8 off the slot
    // keeps neighbouring labels apart.
    auto button = label(buttons[i], 16 * unit, i + 1 == buttons.size() && buttons.size() > 1,
                        0x1A6FD9, slot - 8);
    button->setX(x + slot * static_cast<double>(i) + (slot - button->width()) / 2);
    button->setY(rule + (buttonHeight - button->height()) / 2);
    root->addChild(button);
  }
  return root;
}

}  // namespace platform
