#pragma once
// The size of the screen a host shows the stage on, in pixels: a device's ("phone":
// 375 x 667, "tablet": 768 x 1024) or given as "WxH" (each side 1 to 8191).

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ScreenSize {
  int width = 375;
  int height = 667;

  static std::optional<ScreenSize> forDevice(std::string_view device);
  static std::optional<ScreenSize> parse(std::string_view text);

  // Reads "--size WxH" or "--device NAME" at argv[i] (moving i past the value); false
  // when argv[i] is neither. A bad value sets `error`.
  bool takeOption(int argc, char** argv, int& i, std::string& error);

  bool operator==(const ScreenSize&) const = default;
};

}  // namespace platform
