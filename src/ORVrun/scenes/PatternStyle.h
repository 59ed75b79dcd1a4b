#pragma once
// The style sheet of an HTML text built from sample text fields (a screen's `_Pattern`):
// the style "body" from the sample `_Standard`, then one class per other sample, named by
// the sample's name without "_" in lower case (`_Sub_Title` styles ".subtitle"), each with
// the sample's font, colour ("#" and six hexadecimal digits), size times the factor, and
// italic and bold. The samples are taken off the pattern as they are read.

#include <memory>

#include "platform/value/Value.h"

namespace platform {
class StyleSheet;
}

namespace orv {

std::shared_ptr<platform::StyleSheet> patternStyleSheet(const platform::Value& pattern,
                                                        double fontFactor);

}  // namespace orv
