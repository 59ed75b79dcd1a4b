#pragma once
// Pieces of page-script text built from values. Every value joined into a script goes
// through these, so no value can end its string or add code: quotes, backslashes, line
// breaks and control characters are escaped, and "%" too (a "javascript:" address is
// percent-decoded before it runs).

#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace kaLIpe::pageScript {

// A string literal between the given quotes.
std::string literal(std::string_view text, char quote = '"');
// A number written bare when the value reads as a finite number (a number, or a text
// that holds one), null for nothing, else a string literal.
std::string argument(const platform::Value& value, char quote = '"');
// Whether the text is a dotted path of names ("alert", "window.app.start"), the only
// form a function name is written in.
bool isFunctionPath(std::string_view text);

}  // namespace kaLIpe::pageScript
