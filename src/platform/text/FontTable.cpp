/*
 * Maps a requested font name to one of three installed families, then reads weight and slant from
 * the words of the name. family tries the names of a comma-separated list in turn against the
 * table; face starts from its answer and may still move a sans result to mono or serif. Both
 * compare names after normalise, so the table keys must stay in lower case.
 */
#include "platform/text/FontTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace platform {

namespace {

using Entry = std::pair<std::string_view, const char*>;

// Lower-case names.
constexpr std::array kTable{
    Entry{"dejavu sans", FontTable::kSans},
    Entry{"dejavu serif", FontTable::kSerif},
    Entry{"dejavu sans mono", FontTable::kMono},
    Entry{"_sans", FontTable::kSans},
    Entry{"sans", FontTable::kSans},
    Entry{"sans-serif", FontTable::kSans},
    Entry{"arial", FontTable::kSans},
    Entry{"arial black", FontTable::kSans},
    Entry{"arial narrow", FontTable::kSans},
    Entry{"helvetica", FontTable::kSans},
    Entry{"helvetica neue", FontTable::kSans},
    Entry{"verdana", FontTable::kSans},
    Entry{"tahoma", FontTable::kSans},
    Entry{"trebuchet ms", FontTable::kSans},
    Entry{"myriad pro", FontTable::kSans},
    Entry{"gill sans", FontTable::kSans},
    Entry{"century gothic", FontTable::kSans},
    Entry{"futura", FontTable::kSans},
    Entry{"calibri", FontTable::kSans},
    Entry{"segoe ui", FontTable::kSans},
    Entry{"roboto", FontTable::kSans},
    Entry{"open sans", FontTable::kSans},
    Entry{"_serif", FontTable::kSerif},
    Entry{"serif", FontTable::kSerif},
    Entry{"times new roman", FontTable::kSerif},
    Entry{"times", FontTable::kSerif},
    Entry{"georgia", FontTable::kSerif},
    Entry{"garamond", FontTable::kSerif},
    Entry{"palatino", FontTable::kSerif},
    Entry{"book antiqua", FontTable::kSerif},
    Entry{"cambria", FontTable::kSerif},
    Entry{"minion pro", FontTable::kSerif},
    Entry{"_typewriter", FontTable::kMono},
    Entry{"monospace", FontTable::kMono},
    Entry{"courier", FontTable::kMono},
    Entry{"courier new", FontTable::kMono},
    Entry{"consolas", FontTable::kMono},
    Entry{"lucida console", FontTable::kMono},
    Entry{"monaco", FontTable::kMono},
};

// Strips blanks and quotes from both ends in any mix, and leaves those inside the name: " 'Courier
// New' " becomes "courier new".
std::string normalise(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (std::isspace(static_cast<unsigned char>(s[b])) || s[b] == '"' || s[b] == '\''))
    ++b;
  while (e > b && (std::isspace(static_cast<unsigned char>(s[e - 1])) || s[e - 1] == '"' ||
                   s[e - 1] == '\''))
    --e;
  std::string out(s.substr(b, e - b));
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

const char* FontTable::family(std::string_view fontName) {
  std::size_t start = 0;
  // An empty name, as after a trailing comma, still gets a pass but matches nothing. For "Foo,
  // Arial" the first pass fails and the second finds "arial".
  while (start <= fontName.size()) {
    std::size_t comma = fontName.find(',', start);
    if (comma == std::string_view::npos) comma = fontName.size();
    const std::string name = normalise(fontName.substr(start, comma - start));
    // The whole name, else the longest name of the table that begins it ("Minion Pro
    // Italic", "Arial-BoldMT").
    const char* found = nullptr;
    std::size_t best = 0;
    // The longest match makes table order irrelevant: "dejavu sans mono bold" matches "dejavu
    // sans" and "dejavu sans mono", and the latter wins.
    for (const auto& [key, fam] : kTable) {
      if (key == name) return fam;
      // The blank or hyphen after the key keeps "arialish" from counting as "arial". The length
      // test comes first so that the character after the key exists.
      if (key.size() > best && name.size() > key.size() && name.compare(0, key.size(), key) == 0 &&
          (name[key.size()] == ' ' || name[key.size()] == '-')) {
        found = fam;
        best = key.size();
      }
    }
    if (found) return found;
    start = comma + 1;
  }
  return kSans;
}

// Families are compared as pointers, not as text, which works because the table and family return
// the class constants themselves.
FontTable::Face FontTable::face(std::string_view fontName) {
  Face f;
  f.family = family(fontName);
  // This is the whole list, not just the name that matched, so a word in any of its names counts.
  const std::string n = normalise(fontName);
  auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
  f.bold = has("bold") || has("black") || has("heavy");
  f.italic = has("italic") || has("oblique");
  // A name outside the table still says which kind of face it is.
  if (f.family == kSans && !has("sans")) {
    // Reached by names the table cannot match: "CourierStd" has no separator after "courier", so
    // it arrives as sans and becomes mono here; "TimesTen" becomes serif.
    if (has("mono") || has("courier") || has("typewriter"))
      f.family = kMono;
    else if (has("serif") || has("times") || has("roman"))
      f.family = kSerif;
  }
  return f;
}

}  // namespace platform
