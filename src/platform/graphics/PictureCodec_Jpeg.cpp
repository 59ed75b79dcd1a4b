// JPEG through libjpeg(-turbo). Its errors leave through longjmp back into this
// function; the decoder keeps no C++ object with a destructor alive across that jump.
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/graphics/PictureCodec.h"

namespace platform {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // A file cut short is only a warning for the library, which pads it with grey.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// The part after setjmp: no object with a destructor may live here.
bool decodeInto(jpeg_decompress_struct& cinfo, ErrorManager& err, const unsigned char* data,
                unsigned long size, std::vector<unsigned char>& rgb, int& w, int& h) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  w = static_cast<int>(cinfo.image_width);
  h = static_cast<int>(cinfo.image_height);
  if (w < 1 || h < 1 || w > BitmapData::kMaxSide || h > BitmapData::kMaxSide ||
      static_cast<std::int64_t>(w) * h > BitmapData::kMaxPixels) {
    std::snprintf(err.message, sizeof err.message, "picture too large (%dx%d)", w, h);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  rgb.resize(static_cast<std::size_t>(w) * h * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.output_scanline) * w * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return !err.truncated;
}

}  // namespace

std::shared_ptr<BitmapData> PictureCodec::decodeJpeg(std::string_view bytes, std::string& error) {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = onError;
  err.base.emit_message = onMessage;
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  const bool ok = decodeInto(cinfo, err, reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<unsigned long>(bytes.size()), rgb, w, h);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    error = std::string("JPEG: ") + (err.truncated ? "file is cut short" : err.message);
    return nullptr;
  }
  auto bitmap = std::make_shared<BitmapData>(w, h, false, 0);
  std::uint32_t* out = bitmap->data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i)
    out[i] = 0xFF000000u | (std::uint32_t(rgb[i * 3]) << 16) |
             (std::uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
  return bitmap;
}

}  // namespace platform
