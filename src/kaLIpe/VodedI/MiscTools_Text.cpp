// Text helpers: substring counts and pieces, removals and replacements, cuts, free names,
// the alphabetical collation, tolerant matching and sentence correction.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

namespace {

// The no-break space counts as a blank here, so PasteString also looks past it when it searches
// for the number at the end of a name.
bool isBlankChar(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0;
}

// A character that reads as a number on its own: a digit, or a blank (which reads as 0).
bool readsAsDigit(char32_t c) {
  return (c >= '0' && c <= '9') || isBlankChar(c);
}

// Whole offsets d with |d| <= tolerance.
int spanOf(const Value& tolerance) {
  const double t = tolerance.toNumber();
  // A fractional tolerance is rounded down, so 2.9 gives 2. A negative or NaN tolerance gives -1,
  // and a loop from -span to span then runs from 1 to -1, so it never turns and nothing matches.
  return t >= 0 ? static_cast<int>(std::floor(t)) : -1;
}

// A word near a reference: lengths within the margin, and enough characters found at their
// position or up to the tolerance around it.
bool nearWord(const std::string& text, const std::string& reference, int span, double margin) {
  // Both words are lowercased and decoded first, so case is ignored and lengths and positions
  // count characters, not bytes.
  const std::u32string a = utf8::decode(utf8::lower(text));
  const std::u32string b = utf8::decode(utf8::lower(reference));
  const double gap = std::fabs(static_cast<double>(a.size()) - static_cast<double>(b.size()));
  if (gap > margin) return false;
  // A character of the text counts at most once, because the inner loop breaks on its first hit,
  // but one character of the reference may serve several. For "chat" against "chats" with span 1
  // and margin 3, the gap is 1, the matches are 4, and 4 >= 4 - 3 accepts the word.
  double matches = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int d = -span; d <= span; ++d) {
      // The position is worked out as a signed number because i + d falls below zero at the start
      // of the word; an unsigned sum would wrap round.
      const auto j = static_cast<long>(i) + d;
      if (j >= 0 && j < static_cast<long>(b.size()) && a[i] == b[static_cast<std::size_t>(j)]) {
        ++matches;
        break;
      }
    }
  }
  return matches >= static_cast<double>(a.size()) - margin;
}

// The order of this table is the collation itself: the index of a symbol is its rank. Each entry
// must be one character, since collationRank keeps only the first, and letters stay lowercase
// because comparisons lowercase their input. Moving an entry changes both the sort order and the
// list that alphabetFullTable hands out.
const std::vector<const char*>& fullAlphabetSymbols() {
  static const std::vector<const char*> symbols = {
      "0", "1", "2", "3", "4", "5", "6",  "7", "8", "9", "a", "à", "â", "ä", "b",
      "c", "ç", "d", "e", "é", "è", "ê",  "ë", "f", "g", "h", "i", "î", "ï", "j",
      "k", "l", "m", "n", "o", "ô", "ö",  "œ", "p", "q", "r", "s", "t", "u", "ù",
      "û", "ü", "v", "w", "x", "y", "z",  " ", "-", "_", "+", "/", "*", ".", ",",
      ";", ":", "!", "?", "$", "€", "\"", "'", "(", ")", "#", "@", "£", "&", "|"};
  return symbols;
}

// Rank in the collation; -1 for a character that is not in it.
int collationRank(char32_t c) {
  // The map is built once, on the first call, from the table above. Should a symbol be listed
  // twice, emplace keeps its first rank.
  static const std::unordered_map<char32_t, int> ranks = [] {
    std::unordered_map<char32_t, int> m;
    const auto& symbols = fullAlphabetSymbols();
    for (std::size_t i = 0; i < symbols.size(); ++i)
      m.emplace(utf8::decode(symbols[i]).front(), static_cast<int>(i));
    return m;
  }();
  const auto it = ranks.find(c);
  return it == ranks.end() ? -1 : it->second;
}

}  // namespace

// Builds a new list on each call, so a caller may change the result without touching the shared
// table.
MiscTools::ListPtr MiscTools::alphabetFullTable() {
  auto l = std::make_shared<platform::List>();
  for (const char* s : fullAlphabetSymbols()) l->push(Value(s));
  return l;
}

// Compares rank by rank up to the first difference. A text that is the start of the other comes
// first, and equal texts give true: "chat" against "chats" is true, "chats" against "chat" is
// false.
bool MiscTools::comesFirstAlphabetically(const std::string& first, const std::string& second) {
  const std::u32string a = utf8::decode(utf8::lower(first));
  const std::u32string b = utf8::decode(utf8::lower(second));
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i >= b.size()) return false;
    // A character outside the table has rank -1, so it sorts before "0", and two such characters
    // tie and leave the decision to the next position.
    const int ra = collationRank(a[i]), rb = collationRank(b[i]);
    // The first differing position settles the order and accents have ranks of their own: e is 18
    // and é is 19, so "ez" comes before "éa".
    if (ra != rb) return ra < rb;
  }
  return true;
}

// The two numbers of each entry match its arguments: how many are required, read with arg, and how
// many it takes at most, the rest read with opt. The script defaults are set here, so a changed
// signature needs its numbers and its defaults changed together.
void MiscTools::registerTextOperations(Table& t) {
  t.add("GetIn", 3, 3,
        [](MiscTools& m, const Args& a) { return m.GetIn(arg(a, 0), arg(a, 1), arg(a, 2)); });
  t.add("FindIn", 2, 2, [](MiscTools& m, const Args& a) { return m.FindIn(arg(a, 0), arg(a, 1)); });
  t.add("MultipleString", 2, 2,
        [](MiscTools& m, const Args& a) { return m.MultipleString(arg(a, 0), arg(a, 1)); });
  t.add("DecadeNumber", 1, 2,
        [](MiscTools& m, const Args& a) { return m.DecadeNumber(arg(a, 0), opt(a, 1, 2)); });
  t.add("Pop", 2, 2, [](MiscTools& m, const Args& a) { return m.Pop(arg(a, 0), arg(a, 1)); });
  t.add("PopBetween", 3, 4, [](MiscTools& m, const Args& a) {
    return m.PopBetween(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, ""));
  });
  t.add("PopAfter", 1, 4, [](MiscTools& m, const Args& a) {
    return m.PopAfter(arg(a, 0), opt(a, 1, 30), opt(a, 2, "character"), opt(a, 3, "..."));
  });
  t.add("ReverseString", 1, 1,
        [](MiscTools& m, const Args& a) { return m.ReverseString(arg(a, 0)); });
  t.add("NameCase", 1, 1, [](MiscTools& m, const Args& a) { return m.NameCase(arg(a, 0)); });
  t.add("ConcatUnicite", 2, 3, [](MiscTools& m, const Args& a) {
    return m.ConcatUnicite(arg(a, 0), arg(a, 1), opt(a, 2, ""));
  });
  t.add("PasteString", 1, 1, [](MiscTools& m, const Args& a) { return m.PasteString(arg(a, 0)); });
  t.add("TrimSpace", 1, 2,
        [](MiscTools& m, const Args& a) { return m.TrimSpace(arg(a, 0), opt(a, 1, "_")); });
  t.add("ScrubString", 1, 2,
        [](MiscTools& m, const Args& a) { return m.ScrubString(arg(a, 0), opt(a, 1, " ")); });
  t.add("CharacterConversion", 2, 3, [](MiscTools& m, const Args& a) {
    return m.CharacterConversion(arg(a, 0), arg(a, 1), opt(a, 2, ""));
  });
  t.add("CharacterLoop", 3, 4, [](MiscTools& m, const Args& a) {
    return m.CharacterLoop(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, "Debut"));
  });
  t.add("OrderAlphabet", 2, 3, [](MiscTools& m, const Args& a) {
    return m.OrderAlphabet(arg(a, 0), arg(a, 1), opt(a, 2, true));
  });
  t.add("NearSentence", 2, 4, [](MiscTools& m, const Args& a) {
    return m.NearSentence(arg(a, 0), arg(a, 1), opt(a, 2, 1), opt(a, 3, 3));
  });
  t.add("CorrectionSentence", 1, 2, [](MiscTools& m, const Args& a) {
    return m.CorrectionSentence(arg(a, 0), opt(a, 1, " "));
  });
}

// Parts are numbered from 1: with the pieces "a", "b" and "c", part 2 gives "b".
Value MiscTools::GetIn(const Value& text, const Value& separator, const Value& part) {
  const std::string s = textOf(text);
  const auto pieces = utf8::split(s, textOf(separator), utf8::length(s));
  const double n = part.toNumber();
  // Written as !(n >= 1) so that NaN is refused along with zero and negatives. A fractional number
  // or one past the last piece also gives an empty Value, which keeps the index below in range.
  if (!(n >= 1) || n != std::floor(n) || n > static_cast<double>(pieces.size())) return Value();
  return pieces[static_cast<std::size_t>(n) - 1];
}

// The count is the number of pieces less one: "a-b-c" split on "-" has three pieces, so the answer
// is 2.
double MiscTools::FindIn(const Value& text, const Value& part) {
  return static_cast<double>(utf8::split(textOf(text), textOf(part)).size()) - 1;
}

// The counter is compared with the unrounded count, so 2.5 gives three copies, while zero, a
// negative count or NaN gives an empty text.
std::string MiscTools::MultipleString(const Value& text, const Value& count) {
  const std::string s = textOf(text);
  const double n = count.toNumber();
  std::string out;
  for (double i = 0; i < n; ++i) out += s;
  return out;
}

// Pads the whole number on the left: 7 with two digits becomes "07". A number that is already long
// enough, such as 123, is never cut.
std::string MiscTools::DecadeNumber(const Value& number, const Value& digits) {
  std::string s = platform::numberToText(number.toInteger());
  const double want = digits.toNumber();
  while (static_cast<double>(utf8::length(s)) < want) s.insert(0, "0");
  return s;
}

std::string MiscTools::Pop(const Value& text, const Value& parts) {
  std::string s = textOf(text);
  // Parts are removed in turn, each from the result of the one before, so their order matters:
  // "abc" without "b" becomes "ac", and a following part "ac" then empties it.
  for (const Value& p : itemsOf(CapsuleArray(parts))) s = utf8::replaceAll(s, textOf(p), "");
  return s;
}

// Openers are first turned into closers, so one split finds both and the odd pieces are those that
// lay between markers. "a(b)c" becomes "a)b)c", then the pieces a, b, c, and piece 1 is replaced.
// The markers vanish because the pieces are joined with nothing between them.
std::string MiscTools::PopBetween(const Value& text, const Value& opener, const Value& closer,
                                  const Value& replacement) {
  const std::string close = textOf(closer);
  auto pieces = utf8::split(utf8::replaceAll(textOf(text), textOf(opener), close), close);
  for (std::size_t i = 1; i < pieces.size(); i += 2) pieces[i] = textOf(replacement);
  return utf8::join(pieces, "");
}

std::string MiscTools::PopAfter(const Value& text, const Value& count, const Value& unit,
                                const Value& ending) {
  const std::string s = textOf(text);
  const std::string u = textOf(unit);
  // A unit that is not one of the three known words is itself used as the separator.
  const std::string sep = u == "character" ? "" : u == "word" ? " " : u == "sentence" ? "." : u;
  auto pieces = utf8::split(s, sep);
  const double n = count.toNumber();
  // A text with fewer pieces than asked for comes back whole, without the ending. Otherwise "one
  // two three" cut after 2 words with "..." gives "one two...".
  if (static_cast<double>(pieces.size()) < n) return s;
  // A negative or NaN count must not reach the conversion to an unsigned size, so it becomes 0 and
  // only the ending is left.
  const std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
  pieces.resize(std::min(keep, pieces.size()));
  return utf8::join(pieces, sep) + textOf(ending);
}

std::string MiscTools::ReverseString(const Value& text) {
  // Reversal works on decoded characters; reversing the bytes would break every character longer
  // than one byte.
  std::u32string chars = utf8::decode(textOf(text));
  std::reverse(chars.begin(), chars.end());
  return utf8::encode(chars);
}

// Only the very first character gets a capital and all the others are lowered: "JEAN-PAUL" becomes
// "Jean-paul".
std::string MiscTools::NameCase(const Value& text) {
  std::u32string chars = utf8::decode(utf8::lower(textOf(text)));
  if (!chars.empty()) chars[0] = utf8::upperChar(chars[0]);
  return utf8::encode(chars);
}

// Adds the suffix unless the text already holds one of the markers, at any position. With no
// markers the suffix is its own marker, so a second call on "photo.jpg" with ".jpg" changes
// nothing.
std::string MiscTools::ConcatUnicite(const Value& text, const Value& suffix, const Value& markers) {
  const std::string s = textOf(text);
  const std::vector<Value> marks =
      markers.isEmpty() ? std::vector<Value>{suffix} : itemsOf(CapsuleArray(markers));
  for (const Value& mark : marks)
    if (FindIn(Value(s), mark) > 0) return s;
  return s + textOf(suffix);
}

// Raises the number at the end of a name: "clip" becomes "clip1" and "clip9" becomes "clip10".
// Blanks among the final digits are dropped, so "clip 9" also gives "clip10", and leading zeros
// are lost, so "img007" gives "img8".
std::string MiscTools::PasteString(const Value& text) {
  const std::u32string chars = utf8::decode(textOf(text));
  // The empty test must come first, since back() on an empty text is undefined.
  if (chars.empty() || !readsAsDigit(chars.back())) return utf8::encode(chars) + "1";
  std::size_t start = chars.size();
  while (start > 0 && readsAsDigit(chars[start - 1])) --start;
  std::u32string digits;
  for (std::size_t i = start; i < chars.size(); ++i)
    if (!isBlankChar(chars[i])) digits.push_back(chars[i]);
  const double n = platform::textToNumber(utf8::encode(digits));
  return utf8::encode(chars.substr(0, start)) + platform::numberToText(n + 1);
}

std::string MiscTools::TrimSpace(const Value& text, const Value& replacement) {
  std::string s = textOf(text);
  const auto first = s.find_first_not_of(' ');
  // An empty text and one made only of spaces both end here, so the search for the last character
  // below is sure to find one.
  if (first == std::string::npos) return "";
  // Outer spaces go before the inner ones are replaced, so "  a b " with "_" gives "a_b" and not
  // "__a_b_". Tabs and other blanks are left alone.
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  return utf8::replaceAll(s, " ", textOf(replacement));
}

// The mask is repeated once per character, not per byte: "été" with "*" gives "***".
std::string MiscTools::ScrubString(const Value& text, const Value& mask) {
  return utf8::repeat(textOf(mask), utf8::length(textOf(text)));
}

// Pairs each target with the replacement at the same index, and targets beyond the end of a
// shorter list share its last entry: a, b, c with x, y turns c into y. The passes run one after
// another, so a to b followed by b to c turns "a" into "c".
std::string MiscTools::CharacterConversion(const Value& text, const Value& targets,
                                           const Value& replacements) {
  std::string s = textOf(text);
  const std::vector<Value> from = itemsOf(CapsuleArray(targets));
  const std::vector<Value> to = itemsOf(CapsuleArray(replacements));
  const std::string last = to.empty() ? std::string() : textOf(to.back());
  for (std::size_t i = 0; i < from.size(); ++i) {
    std::string r = i < to.size() ? textOf(to[i]) : last;
    // In editions with this flag, an empty replacement inside the list also takes the last one
    // instead of deleting its target.
    if (r.empty() && edition_.emptyReplacementTakesLast) r = last;
    s = utf8::replaceAll(s, textOf(from[i]), r);
  }
  return s;
}

std::string MiscTools::CharacterLoop(const Value& text, const Value& size, const Value& separator,
                                     const Value& from) {
  const std::u32string chars = utf8::decode(textOf(text));
  const double n = std::floor(size.toNumber());
  // Stops sizes below 1 and NaN, which would otherwise lead to a remainder by zero and a loop that
  // never advances.
  if (!(n >= 1)) return utf8::encode(chars);
  const auto group = static_cast<std::size_t>(n);
  std::size_t firstGroup = group;
  // Counting from the end puts the short group first: "1234567" by 3 has a remainder of 1 and
  // gives "1", "234", "567", where counting from the start gives "123", "456", "7".
  if (textOf(from) == "Fin" && chars.size() % group != 0) firstGroup = chars.size() % group;
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < chars.size();) {
    const std::size_t len = groups.empty() ? firstGroup : group;
    groups.push_back(utf8::encode(chars.substr(i, len)));
    i += len;
  }
  return utf8::join(groups, textOf(separator));
}

// Returns one of the two values as it was given, since lowercasing only happens inside the
// comparison. On a tie the first value counts as the earlier one.
Value MiscTools::OrderAlphabet(const Value& first, const Value& second, const Value& firstWins) {
  const bool firstFirst = comesFirstAlphabetically(textOf(first), textOf(second));
  if (firstWins.toBool()) return firstFirst ? first : second;
  return firstFirst ? second : first;
}

Value MiscTools::NearSentence(const Value& text, const Value& reference, const Value& tolerance,
                              const Value& margin) {
  return nearSentence(text, reference, tolerance, margin, [] {});
}

// Returns the reference itself when the text is near enough, otherwise the text unchanged. The
// hook onWordTest runs just before each word comparison of the sentence branch, and not at all for
// a text without a space.
Value MiscTools::nearSentence(const Value& text, const Value& reference, const Value& tolerance,
                              const Value& margin, const std::function<void()>& onWordTest) {
  if (reference.isNothing()) return text;
  const std::string s = textOf(text), r = textOf(reference);
  const int span = spanOf(tolerance);
  const double gapAllowed = margin.toNumber();
  // A text without a space is compared as one word, so tolerance and margin count characters here;
  // in the sentence branch below they count words.
  if (!utf8::contains(s, " ")) return nearWord(s, r, span, gapAllowed) ? reference : text;
  const auto words = utf8::split(s, " ");
  const auto refs = utf8::split(r, " ");
  const double gap =
      std::fabs(static_cast<double>(words.size()) - static_cast<double>(refs.size()));
  if (gap > gapAllowed) return text;
  double matches = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (int d = -span; d <= span; ++d) {
      const auto j = static_cast<long>(i) + d;
      if (j < 0 || j >= static_cast<long>(refs.size())) continue;
      onWordTest();
      // Words inside a sentence are compared with a fixed tolerance of 1 and margin of 3, whatever
      // the caller gave.
      if (nearWord(words[i], refs[static_cast<std::size_t>(j)], 1, 3)) {
        ++matches;
        break;
      }
    }
  }
  return matches >= static_cast<double>(words.size()) - gapAllowed ? reference : text;
}

// One pass sets blanks and capitals around punctuation: "bonjour ,ça va ?oui" becomes "Bonjour, ça
// va? Oui". All capitals of the input are lost first, those of names included.
std::string MiscTools::CorrectionSentence(const Value& sentence, const Value& blank) {
  std::u32string s = utf8::decode(utf8::lower(textOf(sentence)));
  const std::u32string b = utf8::decode(textOf(blank));
  // The blank must be a single character to be used; anything else falls back to a plain space.
  const char32_t space = b.size() == 1 ? b.front() : U' ';
  auto isOneOf = [](char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
  };
  // The walk changes the text under it: removals stay on the same position, insertions
  // step over the blank they add.
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t c = s[i];
    if (c == space) {
      // After the removal the next character sits at the same index, so the walk must not step
      // forward.
      if (i == 0 || i + 1 == s.size() || s[i - 1] == space) {
        s.erase(i, 1);
        continue;
      }
    } else if (isOneOf(c, U".!?,")) {
      if (i > 0 && s[i - 1] == space) {
        // The blank before the mark goes and the index moves back with it, so that it still points
        // at the mark.
        s.erase(i - 1, 1);
        --i;
      }
    } else if (isOneOf(c, U":;")) {
      // Colons and semicolons, unlike the marks above, take a blank before them: "note:x" ends as
      // "Note : X".
      if (i > 0 && s[i - 1] != space) {
        s.insert(i, 1, space);
        ++i;
      }
    } else {
      if (i > 0 && isOneOf(s[i - 1], U".,;:?!")) {
        s.insert(i, 1, space);
        ++i;
      }
      // This comes after the insertion above, so a blank added just now already counts. A comma or
      // semicolon gets its blank but starts no capital.
      if (i == 0 || (i >= 2 && s[i - 1] == space && isOneOf(s[i - 2], U".:?!")))
        s[i] = utf8::upperChar(s[i]);
    }
    ++i;
  }
  return utf8::encode(s);
}

}  // namespace kaLIpe
