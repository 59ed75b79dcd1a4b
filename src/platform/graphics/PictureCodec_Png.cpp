// PNG through libpng's simplified interface, which reports errors in the image record
// instead of jumping out of the caller.
#include <png.h>

#include <cstring>

#include "platform/graphics/PictureCodec.h"

namespace platform {

std::shared_ptr<BitmapData> PictureCodec::decodePng(std::string_view bytes, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // This reads only the header and fills in width, height and format; the pixels wait for
  // png_image_finish_read. In between, libpng holds state that each early return has to free.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return nullptr;
  }
  // Whether the file has alpha must be noted now, since the next line replaces the file's format
  // with the one wanted for output.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_ARGB;
  // The size is tested before the pixel buffer is allocated, so a small file that claims a huge
  // picture costs no memory. The product is taken in 64 bits to keep it from overflowing.
  if (image.width < 1 || image.height < 1 || image.width > BitmapData::kMaxSide ||
      image.height > BitmapData::kMaxSide ||
      static_cast<std::int64_t>(image.width) * image.height > BitmapData::kMaxPixels) {
    error = "PNG: picture too large (" + std::to_string(image.width) + "x" +
            std::to_string(image.height) + ")";
    png_image_free(&image);
    return nullptr;
  }
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
  // A stride of 0 means tightly packed rows, which lets the loop below index pixel i at byte i *
  // 4. A finished read also releases libpng's state, so the success path has no free call.
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return nullptr;
  }
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  auto bitmap = std::make_shared<BitmapData>(w, h, alpha, 0);
  std::uint32_t* out = bitmap->data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    const std::uint8_t* p = &buffer[i * 4];
    const std::uint32_t argb = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                               (std::uint32_t(p[2]) << 8) | p[3];
    // The bytes lie in the order A, R, G, B whatever the machine's byte order: 80 FF 00 00 gives
    // 0x80FF0000. With alpha, the bitmap stores premultiplied colour; without it, the top byte is
    // forced to 0xFF.
    out[i] = alpha ? BitmapData::premultiply(argb) : (argb | 0xFF000000u);
  }
  return bitmap;
}

bool PictureCodec::encodePng(const BitmapData& bitmap, std::vector<std::uint8_t>& out,
                             std::string& error) {
  if (bitmap.disposed() || bitmap.width() < 1 || bitmap.height() < 1) {
    error = "PNG: nothing to write";
    return false;
  }
  const int w = bitmap.width(), h = bitmap.height();
  std::vector<std::uint8_t> straight(static_cast<std::size_t>(w) * h * 4);
  const std::uint32_t* in = bitmap.data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    // PNG stores straight colour, so the premultiplication done on reading is undone. The shifts
    // then write A, R, G, B explicitly, independent of the machine's byte order.
    const std::uint32_t c = BitmapData::unpremultiply(in[i]);
    straight[i * 4] = static_cast<std::uint8_t>(c >> 24);
    straight[i * 4 + 1] = static_cast<std::uint8_t>(c >> 16);
    straight[i * 4 + 2] = static_cast<std::uint8_t>(c >> 8);
    straight[i * 4 + 3] = static_cast<std::uint8_t>(c);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_ARGB;
  png_alloc_size_t size = 0;
  // This first pass only measures. It is a libpng macro that takes the image and size themselves
  // and adds the address operators, unlike the function called below.
  if (!png_image_write_get_memory_size(image, size, 0, straight.data(), 0, nullptr)) {
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, straight.data(), 0, nullptr)) {
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // The second call sets size to the bytes actually written, so the vector is cut to that length.
  out.resize(size);
  return true;
}

}  // namespace platform
