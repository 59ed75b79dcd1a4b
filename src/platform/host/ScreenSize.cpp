/*
 * Reads a screen size from command line text: each parser returns nothing for bad input, and the
 * option reader overwrites the size it holds only when a parser gave one.
 */
#include "platform/host/ScreenSize.h"

#include <charconv>

#include "platform/graphics/BitmapData.h"

namespace platform {

namespace {
std::optional<int> side(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the whole text, so "375px" is refused at the "p", and an empty side fails
  // too.
  if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > BitmapData::kMaxSide)
    return std::nullopt;
  return v;
}
}  // namespace

std::optional<ScreenSize> ScreenSize::forDevice(std::string_view device) {
  if (device == "phone") return ScreenSize{375, 667};
  if (device == "tablet") return ScreenSize{768, 1024};
  return std::nullopt;
}

std::optional<ScreenSize> ScreenSize::parse(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // The split is at the first x: "375x667x2" leaves "667x2" for the height, which is refused.
  const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return ScreenSize{*w, *h};
}

bool ScreenSize::takeOption(int argc, char** argv, int& i, std::string& error) {
  const std::string_view option = argv[i];
  if (option != "--size" && option != "--device") return false;
  // A missing value still returns true, because the option was recognised; the caller learns of
  // the failure from error alone.
  if (i + 1 >= argc) {
    error = std::string(option) + " needs a value";
    return true;
  }
  const std::string_view value = argv[++i];
  const auto size = option == "--size" ? parse(value) : forDevice(value);
  if (!size)
    error = option == "--size" ? "--size takes WxH, e.g. 375x667, not " + std::string(value)
                               : "--device takes phone or tablet, not " + std::string(value);
  else
    *this = *size;
  return true;
}

}  // namespace platform
