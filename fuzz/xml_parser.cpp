// The XML parser on any bytes: a failure reports a place inside the text; a document
// walks whole, and its markup reads back as the same document.
#include <string>

#include "platform/xml/XmlParser.h"
#include "support/FuzzRuntime.h"

namespace {

// The caller gives the root depth 1 and each level below adds one, so the deepest node may stand
// at kMaxDepth + 1. Text nodes are left out of the parent check further down.
void walk(const platform::XmlNode& node, int depth) {
  fuzz::check(depth <= static_cast<int>(platform::XmlParser::kMaxDepth) + 1,
              "depth over the limit");
  (void)node.text();
  for (const auto& [name, value] : node.attributes())
    fuzz::check(node.attributeValue(name).has_value(), "an attribute not found by its name");
  for (const auto& child : node.children()) {
    fuzz::check(child->isText() || child->parent().get() == &node, "a child without its parent");
    walk(*child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  const auto parsed = platform::XmlParser::parse(text);
  if (!parsed.ok()) {
    const auto& e = parsed.error;
    fuzz::check(!e.message.empty(), "a failure without a message");
    // The offset may equal the size, for an error met at the very end: in a text of 5 bytes, 5
    // passes and 6 fails.
    fuzz::check(e.offset <= size, "error offset " + std::to_string(e.offset) + " past the " +
                                      std::to_string(size) + " bytes of the text");
    fuzz::check(e.line >= 1 && e.column >= 1, "error line or column under 1");
    (void)e.describe();
    return 0;
  }
  walk(*parsed.root, 1);
  const std::string markup = parsed.root->toMarkup(false);
  const auto again = platform::XmlParser::parse(markup);
  fuzz::check(again.ok(), "the markup of a document does not read back: " + again.error.describe() +
                              "\n" + markup);
  // The two markups are compared, not the markup and the input: the input may spell the same
  // document differently, but what the parser's own tree writes must come back byte for byte.
  fuzz::check(again.root->toMarkup(false) == markup,
              "the markup of a document reads back as another document:\n" + markup + "\n" +
                  again.root->toMarkup(false));
  (void)parsed.root->toMarkup(true);
  return 0;
}
