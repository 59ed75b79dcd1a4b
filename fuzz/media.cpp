// Pictures and sounds of a package on any bytes: a picture that decodes is drawn, written
// as PNG and read back with the same pixels; an MP3 stream that probes is decoded through,
// and from a position half way.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PictureCodec.h"
#include "platform/sound/MpegDecoder.h"
#include "support/FuzzRuntime.h"

namespace {

void picture(std::string_view bytes) {
  std::string error;
  const auto bitmap = platform::PictureCodec::decode(bytes, error);
  if (!bitmap) {
    fuzz::check(!error.empty(), "a picture refused without a reason");
    return;
  }
  std::vector<std::uint8_t> png;
  fuzz::check(platform::PictureCodec::encodePng(*bitmap, png, error),
              "a decoded picture cannot be written: " + error);
  const auto again = platform::PictureCodec::decode(
      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
  fuzz::check(again && again->width() == bitmap->width() && again->height() == bitmap->height(),
              "a written picture does not read back: " + error);
  for (int y = 0; y < bitmap->height(); y += 7)
    for (int x = 0; x < bitmap->width(); x += 7)
      fuzz::check(again->getPixel32(x, y) == bitmap->getPixel32(x, y),
                  "a written picture reads back with other pixels");
}

void sound(std::string_view bytes) {
  auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  const auto probed = platform::MpegDecoder::probe(data);
  if (!probed) return;
  auto decoder = platform::MpegDecoder::open(*probed);
  if (!decoder) return;
  std::vector<std::int16_t> samples(4096 * 2);
  const std::size_t frames = samples.size() / 2;
  std::size_t total = 0;
  // A short input makes a short stream; the bound keeps a looping decoder from hanging.
  for (int i = 0; i < 2000; ++i) {
    const std::size_t n = decoder->read(samples.data(), frames);
    if (n == 0) break;
    fuzz::check(n <= frames, "the decoder wrote past its buffer");
    total += n;
  }
  (void)total;
  if (decoder->seekMs(probed->lengthMs() / 2)) (void)decoder->read(samples.data(), frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TraceCheck traces{fuzz::processRuntime()};
  const std::string_view bytes = fuzz::textOf(data, size);
  picture(bytes);
  sound(bytes);
  return 0;
}
