#pragma once
// Picture files to bitmaps and back: PNG and JPEG are read (chosen by their signature),
// PNG is written. Failures answer null or false with a readable reason; a file that is
// not a picture, or is cut short, never crashes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/BitmapData.h"

namespace platform {

class PictureCodec {
 public:
  enum class Format { Unknown, Png, Jpeg };

  static Format sniff(std::string_view bytes);
  static std::shared_ptr<BitmapData> decode(std::string_view bytes, std::string& error);
  static std::shared_ptr<BitmapData> readFile(const std::filesystem::path& file,
                                              std::string& error);

  static bool encodePng(const BitmapData& bitmap, std::vector<std::uint8_t>& out,
                        std::string& error);
  // Written to a temporary file beside the target, then renamed over it.
  static bool writePng(const BitmapData& bitmap, const std::filesystem::path& file,
                       std::string& error);

 private:
  static std::shared_ptr<BitmapData> decodePng(std::string_view bytes, std::string& error);
  static std::shared_ptr<BitmapData> decodeJpeg(std::string_view bytes, std::string& error);
};

}  // namespace platform
