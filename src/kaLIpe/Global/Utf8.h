#pragma once
// Text helpers of the toolkit. Texts are UTF-8; the toolkit counts, cuts and reverses them
// by Unicode code points. The runtime it was written for counts UTF-16 units, which is the
// same count for every text of this system (French and other Latin texts all lie in the
// Basic Multilingual Plane). Bytes that are not valid UTF-8 are kept, one character each.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kaLIpe::utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view chars);
std::string encode(char32_t c);
std::size_t length(std::string_view text);

// Case mapping of ASCII, Latin-1 and Latin Extended-A (every French letter: é È ç Œ Ÿ...).
char32_t lowerChar(char32_t c);
char32_t upperChar(char32_t c);
std::string lower(std::string_view text);
std::string upper(std::string_view text);

// The runtime's split: the pieces between the occurrences of `sep`, left to right; an empty
// separator gives the characters (and the empty text then gives no piece at all); at most
// `limit` pieces are kept.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
std::vector<std::string> split(std::string_view text, std::string_view sep,
                               std::size_t limit = kNoLimit);
std::string join(const std::vector<std::string>& pieces, std::string_view sep);
// Every occurrence of target replaced (split and join, so an empty target puts the
// replacement between the characters).
std::string replaceAll(std::string_view text, std::string_view target, std::string_view repl);
bool contains(std::string_view text, std::string_view part);
std::string repeat(std::string_view text, std::size_t count);

}  // namespace kaLIpe::utf8
