// The bracket markup of configuration and circuit texts.
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/text/StyleSheet.h"

namespace orv {

using kaLIpe::utf8::replaceAll;

// Turns bracket markup into styled HTML, strips it, and ties a set of styles to a text field. The
// replacements run over the whole text one after the other, each on the result of the one before,
// so their order matters.
std::string ORVCore::htmlText(const std::string& text) {
  // Named tags first, then every other bracket, then the link targets.
  static const std::pair<const char*, const char*> kSteps[] = {
      {"[t]", "<span class='title'>"},
      {"[/t]", "</span>"},
      {"[st]", "<span class='subtitle'>"},
      {"[/st]", "</span>"},
      {"[b]", "<span class='bold'>"},
      {"[/b]", "</span>"},
      {"[i]", "<span class='italic'><i>"},
      {"[/i]", "</i></span>"},
      {"[a", "<span class='link'><a"},
      {"[/a]", "</a></span>"},
      {"[", "<"},
      {"]", ">"},
      {"href='", "href='event:"},
      {"href=\"", "href=\"event:"},
      {"œ", "oe"},
  };
  std::string out = text;
  // The single brackets come after the named tags: had "[" been replaced first, "[b]" would no
  // longer match and its span would be lost.
  for (const auto& [from, to] : kSteps) out = replaceAll(out, from, to);
  return out;
}

std::string ORVCore::htmlRemove(const std::string& text) {
  static const char* const kTags[] = {"[t]",  "[/t]", "[b]",  "[/b]", "[i]",
                                      "[/i]", "[a",   "[/a]", "[br/]"};
  std::string out = text;
  for (const char* tag : kTags) out = replaceAll(out, tag, "");
  return out;
}

void ORVCore::htmlApply(const platform::Value& field, const platform::Value& styles) {
  auto sheet = std::make_shared<platform::StyleSheet>();
  // The dot makes each key a class selector, so the key "title" styles the spans made from "[t]".
  for (const std::string& name : kaLIpe::keysOf(styles))
    sheet->setStyle("." + name, kaLIpe::readMember(styles, name));
  if (!field.set("styleSheet", platform::Value(sheet)))
    tError("htmlApply", "the field takes no style sheet");
}

}  // namespace orv
