#pragma once
// The measures of one line of a text field.

#include "platform/value/Object.h"

namespace platform {

class TextLineMetrics : public Object {
  PLATFORM_OBJECT(TextLineMetrics)
 public:
  TextLineMetrics(double x, double width, double height, double ascent, double descent,
                  double leading)
      : x(x), width(width), height(height), ascent(ascent), descent(descent), leading(leading) {}
  double x, width, height, ascent, descent, leading;
};

}  // namespace platform
