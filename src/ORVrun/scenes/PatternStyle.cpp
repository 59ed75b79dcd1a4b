/*
 * Turns a clip of sample text fields into a style sheet, each field's format becoming one style
 * and its name the selector. The field named "_Standard" is taken first, as the "body" style; the
 * others become classes. Samples are removed as they are read, so a pattern serves once: a second
 * call on it gives an empty sheet.
 */
#include "ORVrun/scenes/PatternStyle.h"

#include <cstdio>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Record.h"

namespace orv {

namespace {

std::string hexColour(std::uint32_t colour) {
  // Seven characters and the final zero fill the buffer exactly. The mask keeps the number to six
  // digits: 255 gives "#0000FF".
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
  return text;
}

// Unset properties get defaults; without a size, 12 at a factor of 1.5 gives 18.
platform::Value styleOf(const platform::TextField& sample, double fontFactor) {
  const auto format = sample.box().getTextFormat();
  return platform::Value(platform::makeRecord({
      {"fontFamily", format->font.value_or("")},
      {"color", hexColour(format->color.value_or(0))},
      {"fontSize", format->size.value_or(12) * fontFactor},
      {"fontStyle", format->italic.value_or(false) ? "italic" : "normal"},
      {"fontWeight", format->bold.value_or(false) ? "bold" : "normal"},
  }));
}

}  // namespace

std::shared_ptr<platform::StyleSheet> patternStyleSheet(const platform::Value& pattern,
                                                        double fontFactor) {
  auto sheet = std::make_shared<platform::StyleSheet>();
  auto* samples = kaLIpe::containerOf(pattern);
  if (!samples) return sheet;
  if (auto standard = samples->getChildByName("_Standard")) {
    if (auto* field = dynamic_cast<platform::TextField*>(standard.get()))
      sheet->setStyle("body", styleOf(*field, fontFactor));
    // Taken out so that the loop below does not add it again as a class.
    samples->removeChild(standard.get());
  }
  // Index 0 is read each time because removal shifts the rest down. Children that are not text
  // fields are removed too, or the loop would not end.
  while (samples->numChildren() > 0) {
    auto sample = samples->getChildAt(0);
    // "_Big_Title" becomes ".bigtitle".
    if (auto* field = dynamic_cast<platform::TextField*>(sample.get()))
      sheet->setStyle("." + kaLIpe::utf8::lower(kaLIpe::utf8::replaceAll(sample->name(), "_", "")),
                      styleOf(*field, fontFactor));
    samples->removeChild(sample.get());
  }
  return sheet;
}

}  // namespace orv
