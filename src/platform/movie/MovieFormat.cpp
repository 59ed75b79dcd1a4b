/*
 * Works on movie links and addresses as plain text, and recognises a movie by its address or its
 * opening bytes. Queries and fragments are cut off before an extension or folder is looked for.
 * Names of neighbouring files are checked segment by segment before being joined to the movie's
 * folder.
 */
#include "platform/movie/MovieFormat.h"

#include <algorithm>

namespace platform {

std::string MovieFormat::linkWithExtension(std::string_view link) {
  std::string out(link);
  std::replace(out.begin(), out.end(), '\\', '/');
  // "sub\intro" becomes "sub/intro.gmovie", while "intro.gmovie?v=1" stays as it is because the
  // extension is found inside it.
  if (out.find(kExtension) == std::string::npos) out += kExtension;
  return out;
}

namespace {

std::string_view pathOf(std::string_view url) {
  const auto cut = url.find_first_of("?#");
  return cut == std::string_view::npos ? url : url.substr(0, cut);
}

// Skips a byte-order mark, blanks, the XML declaration and comments.
std::string_view skipProlog(std::string_view s) {
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  for (;;) {
    const auto start = s.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    s.remove_prefix(start);
    std::string_view close;
    if (s.substr(0, 5) == "<?xml")
      close = "?>";
    else if (s.substr(0, 4) == "<!--")
      close = "-->";
    else
      return s;
    const auto end = s.find(close);
    // An unclosed declaration or comment leaves nothing to recognise, also when its end lies
    // beyond the bytes given.
    if (end == std::string_view::npos) return {};
    s.remove_prefix(end + close.size());
  }
}

}  // namespace

bool MovieFormat::looksLikeMovie(std::string_view bytes, std::string_view url) {
  const std::string_view path = pathOf(url);
  if (path.size() >= kExtension.size() &&
      path.substr(path.size() - kExtension.size()) == kExtension)
    return true;
  // Only the first 4096 bytes are examined, so a root element behind a longer prolog goes
  // unrecognised by content.
  const std::string_view body = skipProlog(bytes.substr(0, 4096));
  if (body.substr(0, 6) != "<movie") return false;
  // The name must end here: "<movie>" and "<movie " pass, "<movies" does not.
  return body.size() == 6 || std::string_view(" \t\r\n>/").find(body[6]) != std::string_view::npos;
}

std::string MovieFormat::besideMovie(std::string_view movieUrl, std::string_view file) {
  if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos ||
      file.find(':') != std::string_view::npos ||
      file.find_first_of("?#") != std::string_view::npos)
    return {};
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash shows up as an empty last segment: for "a/"
  // the second pass starts at 2, finds "" and refuses the name.
  while (start <= file.size()) {
    const auto end = std::min(file.find('/', start), file.size());
    const std::string_view segment = file.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return {};
    start = end + 1;
  }
  const std::string_view path = pathOf(movieUrl);
  const auto slash = path.rfind('/');
  // The slash is kept: "m/a.gmovie?v=1" with "img/b.png" gives "m/img/b.png". A movie address
  // without a slash gives an empty folder.
  const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                           : path.substr(0, slash + 1));
  return folder + std::string(file);
}

}  // namespace platform
