#pragma once
// Inside the XML model only: reads the UTF-8 text held in a document's pool into its
// nodes and attributes, in place. Names and texts become spans of the pool; a text is
// unescaped where it stands (an unescaped text is never longer than its source).
//
// What is read: elements with their attributes, texts (trimmed; blank ones dropped),
// CDATA sections as texts, the five named references and character references (any
// other "&" stays as written); comments, processing instructions and the document type
// are skipped. Ends of lines become line feeds, and blanks in attribute values spaces.
//
// The pool ends with kPadding NUL bytes that are not part of the text (the first one
// stops every scan; the others let scans read sixteen bytes at a time).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlDocument.h"

namespace platform {

struct XmlScanFailure {
  std::string message;     // empty: no failure
  std::size_t offset = 0;  // in the pool
};

class XmlScanner {
 public:
  static constexpr std::size_t kPadding = 16;

  // Reads from `start` (past a byte-order mark).
  XmlScanner(XmlDocument& doc, std::size_t start, std::size_t maxDepth);
  // Fills the document; the first element kept is the root (node 0).
  XmlScanFailure scan();

  // Writes the character as UTF-8 at w (one to four bytes); answers the end.
  static char* writeUtf8(std::uint32_t code, char* w);

 private:
  bool fail(std::string message, const char* at);
  bool startsWith(const char* at, std::string_view literal) const;
  bool markup();
  bool text();
  bool startTag();
  bool endTag();
  bool attribute(std::uint32_t element);
  bool cdata();
  bool skipDoctype();
  bool skipPast(std::string_view closing, const char* message);
  // Unescapes the value from p_ up to its quote into itself; false on a bad reference.
  bool attributeValue(char quote, XmlDocument::Span& out);
  // At "&" (r): writes the character referred to at w, or the "&" itself when the text is
  // no reference. False on a reference to a character that cannot be in a document.
  bool reference(char*& r, char*& w);
  bool duplicateAttributes(const XmlDocument::Node& element);
  void addChild(XmlDocument::Node node);
  std::uint32_t offsetOf(const char* at) const { return static_cast<std::uint32_t>(at - base_); }

  XmlDocument& doc_;
  std::size_t maxDepth_;
  char* base_;
  char* p_;
  char* end_;
  std::vector<std::uint32_t> open_;        // the open elements, outermost first
  std::vector<std::uint32_t> lastChild_;   // the last child added to each of them
  std::vector<std::uint32_t> nameHashes_;  // the duplicate check's hashes of the names
  std::vector<std::uint32_t> seen_;        // the duplicate check's table
  bool rootSeen_ = false;
  XmlScanFailure failure_;
};

}  // namespace platform
