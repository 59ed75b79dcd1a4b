/*
 * Chooses a decoder by asking each in turn whether it accepts the bytes, and supplies the one for
 * pictures, which goes by their content and ignores the address. Pictures decoded before are
 * served from a store keyed by their bytes.
 */
#include "platform/display/LoaderDecoder.h"

#include "platform/core/Runtime.h"
#include "platform/display/Bitmap.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/PictureCodec.h"

namespace platform {

bool PictureDecoder::accepts(std::string_view bytes, const std::string&) const {
  return PictureCodec::sniff(bytes) != PictureCodec::Format::Unknown;
}

std::string PictureDecoder::contentType(std::string_view bytes) const {
  // Anything but PNG is reported as JPEG, so this is meaningful only for bytes that accepts has
  // approved.
  return PictureCodec::sniff(bytes) == PictureCodec::Format::Png ? "image/png" : "image/jpeg";
}

void PictureDecoder::decode(std::string bytes, const std::string&, Done done) {
  // Both paths call done before returning, so the caller's callback runs inside this call.
  if (auto again = decoded_.find(bytes)) {
    done(std::make_shared<Bitmap>(std::move(again)), std::string());
    return;
  }
  std::string error;
  auto bitmap = Bitmap::fromPictureBytes(bytes, error);
  // Only successful results are kept; failing bytes are decoded again next time.
  if (bitmap) decoded_.keep(bytes, *bitmap->bitmapData());
  done(bitmap, bitmap ? std::string() : error);
}

LoaderDecoders::LoaderDecoders() {
  decoders_.push_back(std::make_shared<PictureDecoder>());
}

LoaderDecoders& LoaderDecoders::of(Runtime& rt) {
  return rt.get<LoaderDecoders>();
}

void LoaderDecoders::add(std::shared_ptr<LoaderDecoder> decoder) {
  if (decoder) decoders_.insert(decoders_.begin(), std::move(decoder));
}

std::shared_ptr<LoaderDecoder> LoaderDecoders::find(std::string_view bytes,
                                                    const std::string& url) const {
  for (const auto& d : decoders_)
    if (d->accepts(bytes, url)) return d;
  return nullptr;
}

}  // namespace platform
