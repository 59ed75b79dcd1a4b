// The page text markup on any text, as the step screen shows a page: the description in
// the bracket markup turned into the text field's HTML and laid out in a field of the
// page's width with the page's style sheet; the field's HTML written back reads again, and
// the search's plain text and excerpt of the same text.
#include <string>

#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "platform/display/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"
#include "support/FuzzRuntime.h"

using platform::Value;

namespace {

Value style(const char* colour, double size, const char* weight, const char* decoration = "none") {
  return Value(platform::makeRecord({{"fontFamily", "DejaVu Sans"},
                                     {"color", colour},
                                     {"fontSize", size},
                                     {"fontStyle", "normal"},
                                     {"fontWeight", weight},
                                     {"textDecoration", decoration}}));
}

std::shared_ptr<platform::StyleSheet> pageSheet() {
  auto sheet = std::make_shared<platform::StyleSheet>();
  sheet->setStyle("body", style("#1F3A5F", 14, "normal"));
  sheet->setStyle(".title", style("#1F3A5F", 20, "bold"));
  sheet->setStyle(".subtitle", style("#E07A1F", 16, "bold"));
  sheet->setStyle(".bold", style("#1F3A5F", 14, "bold"));
  sheet->setStyle(".italic", style("#1F3A5F", 14, "normal"));
  sheet->setStyle(".link", style("#E07A1F", 14, "normal", "underline"));
  return sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input;
  platform::Stage::of(input.rt());
  const std::string description(fuzz::textOf(data, size));
  const std::string markup = "<body>[t]Titre[/t][br/]" + description + "</body>";

  auto field = std::make_shared<platform::TextField>();
  auto& box = field->box();
  box.setMultiline(true);
  box.setWordWrap(true);
  field->setWidth(300);
  box.setStyleSheet(pageSheet());
  field->setHtmlText(orv::ORVCore::htmlText(markup));
  const double height = box.textHeight();
  fuzz::check(height >= 0, "a text of negative height");
  (void)box.numLines();
  field->setHeight(height + 50);
  auto target = platform::BitmapData::create(64, 64);
  platform::Renderer::draw(*field, *target, platform::Matrix{});

  // What the field answers as its HTML reads again (without the style sheet, which the
  // written form does not use).
  const std::string written = box.htmlText();
  auto again = std::make_shared<platform::TextField>();
  again->setHtmlText(written);
  (void)again->box().textHeight();

  (void)orv::ORVCore::htmlRemove(description);
  const std::string plain = orv::ORVSearch::plainText(description);
  (void)orv::ORVSearch::excerpt(plain, "a", 30);
  return 0;
}
