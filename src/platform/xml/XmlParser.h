#pragma once
// Reads XML text into nodes. The text is UTF-8, or Latin-1 when its XML declaration
// says so (a byte-order mark selects UTF-16 or UTF-32). Comments, processing
// instructions and the document type are dropped; every text is trimmed at both ends and
// a text of blanks only disappears; CDATA sections read as texts. A text that is not a
// well-formed document gives an error (message, offset, line and column), never an
// exception.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xml/XmlNode.h"

namespace platform {

struct XmlParseError {
  std::string message;
  std::size_t offset = 0;  // bytes from the start of the text
  int line = 0;            // from 1
  int column = 0;          // from 1, in bytes
  // "Start-end tags mismatch at line 3, column 7"
  std::string describe() const;
};

struct XmlParseResult {
  XmlNode::Ptr root;  // null on failure
  XmlParseError error;
  bool ok() const noexcept { return root != nullptr; }
};

class XmlParser {
 public:
  // Documents nested deeper than this many elements are refused.
  static constexpr std::size_t kMaxDepth = 1000;

  static XmlParseResult parse(std::string_view text);
};

}  // namespace platform
