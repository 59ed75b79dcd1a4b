/*
 * Turns picture files into bitmaps and bitmaps into PNG files. Reading loads the whole file into
 * memory, picks a decoder from the leading bytes and passes its result up; writing encodes in
 * memory before it touches the disk. Failures travel as null or false, with the reason in the
 * caller's error string.
 */
#include "platform/graphics/PictureCodec.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

PictureCodec::Format PictureCodec::sniff(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
    return Format::Png;
  // Plain char may be signed, in which case the byte 0xFF would read as -1 and never equal 0xFF
  // without the cast.
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
      static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF)
    return Format::Jpeg;
  return Format::Unknown;
}

std::shared_ptr<BitmapData> PictureCodec::decode(std::string_view bytes, std::string& error) {
  switch (sniff(bytes)) {
    case Format::Png:
      return decodePng(bytes, error);
    case Format::Jpeg:
      return decodeJpeg(bytes, error);
    case Format::Unknown:
      break;
  }
  error = bytes.empty() ? "empty picture file" : "not a PNG or JPEG picture";
  return nullptr;
}

std::shared_ptr<BitmapData> PictureCodec::readFile(const std::filesystem::path& file,
                                                   std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return nullptr;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string bytes = buf.str();
  auto bitmap = decode(bytes, error);
  // Decoders know only bytes, so the file name is put in front here, as in "picture.png: not a PNG
  // or JPEG picture".
  if (!bitmap) error = file.filename().string() + ": " + error;
  return bitmap;
}

bool PictureCodec::writePng(const BitmapData& bitmap, const std::filesystem::path& file,
                            std::string& error) {
  std::vector<std::uint8_t> bytes;
  // Encoding comes first, so a bitmap that cannot be encoded leaves an existing target file as it
  // was.
  if (!encodePng(bitmap, bytes, error)) return false;
  std::error_code ec;
  // The result is not looked at here: if the folder is still missing, opening the temporary file
  // fails and the flush below reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built before the removal, because remove() reuses ec and would overwrite the
    // cause.
    error = "cannot rename " + temp.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
