/*
 * Sorts an address into network, local file, unsupported or refused. resolve() recognises the
 * scheme, strips the query and fragment, decodes file addresses, and then puts each local path
 * through the same checks before testing it against the two folders. Those folders are normalised
 * in the constructor in the same way as the paths, which the comparison by components depends on.
 */
#include "platform/net/AddressResolver.h"

#include <algorithm>
#include <cctype>

#include "platform/net/UrlCodec.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// A scheme is letters, digits, "+", "-" or "." after a first letter, ended by ":".
bool hasScheme(std::string_view s) {
  // A colon after a slash makes no scheme: "data/a:b.xml" stops at the slash and stays a relative
  // path.
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = s[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

// Compares whole segments: "a/../b" climbs, while "a..b/c" does not.
bool climbs(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// Falls back to the path as given when the system cannot make it absolute.
fs::path absoluteNormal(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  if (ec) a = p;
  a = a.lexically_normal();
  // "dir/" and "dir" name the same folder.
  if (!a.empty() && a.filename().empty()) a = a.parent_path();
  return a;
}

// Compares by component, not by character: "/app/x" lies within "/app", but "/apple/x" does not.
// An empty root contains nothing.
bool within(const fs::path& path, const fs::path& root) {
  if (root.empty()) return false;
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *p != *r) return false;
  return true;
}

AddressResolver::Result refused(std::string reason) {
  return {AddressResolver::Kind::Refused, {}, std::move(reason)};
}

}  // namespace

AddressResolver::AddressResolver(fs::path packageDir, fs::path storageDir)
    : packageDir_(absoluteNormal(packageDir)), storageDir_(absoluteNormal(storageDir)) {}

bool AddressResolver::isInside(const fs::path& path) const {
  return within(path, packageDir_) || within(path, storageDir_);
}

AddressResolver::Result AddressResolver::resolve(std::string_view address) const {
  if (address.empty()) return {Kind::Unsupported, {}, "empty address"};
  if (startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://"))
    return {Kind::Http, {}, {}};
  // The cut comes before decoding, so an encoded "%3F" in a file address stays part of the file
  // name.
  std::string path(address.substr(0, address.find_first_of("?#")));
  if (startsWithNoCase(path, "file:")) {
    std::string rest = path.substr(5);
    if (rest.rfind("//", 0) != 0) return {Kind::Unsupported, {}, "not a file address"};
    rest.erase(0, 2);
    const std::size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    // The length test turns the prefix test into a full comparison, so "localhost2" is refused.
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost")))
      return refused("a file on another host");
    if (slash == std::string::npos) return {Kind::Unsupported, {}, "not a file address"};
    // Decoding comes before the checks below, so an encoded ".." or null byte is seen by them too.
    path = percentDecode(rest.substr(slash));
  } else if (hasScheme(path)) {
    return {Kind::Unsupported, {}, "not a loadable address"};
  }
  if (path.empty()) return {Kind::Unsupported, {}, "empty address"};
  if (path.find('\0') != std::string::npos) return refused("a path holding a null byte");
  if (climbs(path)) return refused("a path climbing out of its folder");
  const fs::path file = absoluteNormal(path.front() == '/' ? fs::path(path) : packageDir_ / path);
  if (!isInside(file)) return refused("a file outside the application folders");
  return {Kind::Local, file, {}};
}

}  // namespace platform
