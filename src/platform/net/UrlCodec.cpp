/*
 * Converts between raw bytes and their percent-encoded form, and builds the pair lists and query
 * strings on top of that. The variable functions split or join on the plain separators and encode
 * or decode each name and value separately, so an encoded "&" or "=" inside a value is not taken
 * for a separator.
 */
#include "platform/net/UrlCodec.h"

namespace platform {

namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lets percentDecode recognise a malformed escape, as no digit has a negative value.
  return -1;
}
}  // namespace

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type keeps the shift below in the range 0 to 15: a blank, 0x20, gives the digits
  // 2 and 0, hence "%20".
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text. In "%4" the test fails and the percent sign is copied
    // as an ordinary character.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits, and the loop's own step skips the percent sign.
        i += 2;
        continue;
      }
    }
    out += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return out;
}

std::string encodeVariables(const NameValueList& variables) {
  std::string out;
  for (const auto& [name, value] : variables) {
    // Each pair adds at least its "=", so out is empty only before the first pair, even when names
    // are empty.
    if (!out.empty()) out += '&';
    out += percentEncode(name);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

NameValueList decodeVariables(std::string_view text) {
  NameValueList out;
  std::size_t start = 0;
  // The last piece sets start to size + 1, which ends the loop; with "<" the result would be the
  // same, as an empty piece adds nothing.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t eq = piece.find('=');
      if (eq == std::string_view::npos)
        out.emplace_back(percentDecode(piece, true), std::string());
      else
        out.emplace_back(percentDecode(piece.substr(0, eq), true),
                         percentDecode(piece.substr(eq + 1), true));
    }
    start = end + 1;
  }
  return out;
}

std::string appendQuery(std::string_view url, std::string_view query) {
  std::string out(url);
  if (query.empty()) return out;
  // A fragment stays at the end.
  std::string fragment;
  if (const std::size_t hash = out.find('#'); hash != std::string::npos) {
    fragment = out.substr(hash);
    out.erase(hash);
  }
  // "/a?x=1#top" with the query "y=2" becomes "/a?x=1&y=2#top"; an address already ending in "?"
  // or "&" gets no second separator.
  if (out.find('?') == std::string::npos)
    out += '?';
  else if (out.back() != '?' && out.back() != '&')
    out += '&';
  out += query;
  return out + fragment;
}

std::string addressForDisplay(std::string_view url) {
  std::string out(url.substr(0, url.find_first_of("?#")));
  const std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    const std::size_t hostStart = scheme + 3;
    const std::size_t hostEnd = out.find('/', hostStart);
    const std::size_t at = out.rfind('@', hostEnd == std::string::npos ? out.size() : hostEnd);
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
  }
  return out;
}

}  // namespace platform
