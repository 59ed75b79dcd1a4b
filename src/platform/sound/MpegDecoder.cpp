/*
 * Feeds libmpg123 from a byte vector through read and seek callbacks. Probing opens a temporary
 * stream to learn the format and length; opening makes a lasting one, which is then sought and
 * read in frames, a frame being one sample for each channel. Both go through openStream, which
 * restricts the output to 16-bit samples, and each stream shares ownership of its bytes.
 */
#include "platform/sound/MpegDecoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <cstring>

namespace platform {

// The handle keeps this object's address as its reader argument, so a Stream stays in one place on
// the heap and only the unique_ptr to it moves. The destructor body runs before the members go, so
// the bytes are still there while the handle closes.
struct MpegDecoder::Stream {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::size_t offset = 0;
  mpg123_handle* handle = nullptr;
  ~Stream() {
    if (handle) {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
  }
};

namespace {

// Near the end this copies fewer bytes than asked, and then 0, which the library takes as the end
// of the stream.
ssize_t readBytes(void* h, void* out, size_t size) {
  auto* s = static_cast<MpegDecoder::Stream*>(h);
  const std::size_t left = s->bytes->size() - s->offset;
  const std::size_t n = std::min(left, size);
  std::memcpy(out, s->bytes->data() + s->offset, n);
  s->offset += n;
  return static_cast<ssize_t>(n);
}

// Any whence other than SEEK_SET and SEEK_CUR counts from the end: with 1000 bytes, an offset of
// -128 lands on 872. Landing exactly on the size is allowed; a target outside the bytes gives -1
// and leaves the offset alone.
off_t seekBytes(void* h, off_t offset, int whence) {
  auto* s = static_cast<MpegDecoder::Stream*>(h);
  const off_t size = static_cast<off_t>(s->bytes->size());
  const off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(s->offset)
                                          : size;
  const off_t target = base + offset;
  if (target < 0 || target > size) return -1;
  s->offset = static_cast<std::size_t>(target);
  return target;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Opens a stream over the bytes, asking for 16-bit samples at the stream's own rate.
std::unique_ptr<MpegDecoder::Stream> openStream(
    std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string* error) {
  auto s = std::make_unique<MpegDecoder::Stream>();
  s->bytes = std::move(bytes);
  int err = MPG123_OK;
  s->handle = mpg123_new(nullptr, &err);
  if (!s->handle) {
    setError(error, std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(err));
    return nullptr;
  }
  mpg123_param(s->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // A new handle accepts many output formats. They are all cleared, then each supported rate is
  // allowed again with 16-bit samples only, which is what read's int16_t buffer relies on.
  mpg123_format_none(s->handle);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(s->handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  // The callbacks must be in place before the handle is opened. No cleanup callback is given,
  // because the unique_ptr owns the Stream.
  if (mpg123_replace_reader_handle(s->handle, readBytes, seekBytes, nullptr) != MPG123_OK ||
      mpg123_open_handle(s->handle, s.get()) != MPG123_OK) {
    setError(error, std::string("cannot open the MP3 stream: ") + mpg123_strerror(s->handle));
    return nullptr;
  }
  return s;
}

}  // namespace

std::optional<SoundData> MpegDecoder::probe(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            std::string* error) {
  if (!bytes || bytes->empty()) {
    setError(error, "no sound data");
    return std::nullopt;
  }
  auto s = openStream(bytes, error);
  if (!s) return std::nullopt;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(s->handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
    setError(error, "not an MP3 stream");
    return std::nullopt;
  }
  // Goes through the whole stream so that the length below counts real frames; without it the
  // library may only estimate from the bit rate.
  mpg123_scan(s->handle);
  const off_t frames = mpg123_length(s->handle);
  if (frames <= 0) {
    setError(error, "not an MP3 stream");
    return std::nullopt;
  }
  SoundData d;
  d.bytes = std::move(bytes);
  d.rate = rate;
  d.channels = channels;
  d.frames = frames;
  return d;
}

std::unique_ptr<MpegDecoder> MpegDecoder::open(const SoundData& data, std::string* error) {
  auto s = openStream(data.bytes, error);
  if (!s) return nullptr;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(s->handle, &rate, &channels, &encoding) != MPG123_OK) {
    setError(error, "not an MP3 stream");
    return nullptr;
  }
  std::unique_ptr<MpegDecoder> d(new MpegDecoder());
  d->stream_ = std::move(s);
  // Read and seekMs compute with these two values, so they are set before the decoder is handed
  // out.
  d->rate_ = rate;
  d->channels_ = channels;
  return d;
}

MpegDecoder::~MpegDecoder() = default;

// At 44100 Hz, 1500 ms is frame 66150. Fractions are cut off and negative times go to the start.
bool MpegDecoder::seekMs(double ms) {
  const off_t frame = static_cast<off_t>(ms * static_cast<double>(rate_) / 1000.0);
  return mpg123_seek(stream_->handle, frame < 0 ? 0 : frame, SEEK_SET) >= 0;
}

// The buffer must hold frames times channels samples. Stereo has 4 bytes to a frame, so 4096 bytes
// decoded add 1024 frames.
std::size_t MpegDecoder::read(std::int16_t* out, std::size_t frames) {
  const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
  std::size_t got = 0;
  while (got < frames) {
    size_t done = 0;
    const int rc =
        mpg123_read(stream_->handle, reinterpret_cast<unsigned char*>(out + got * channels_),
                    (frames - got) * frameBytes, &done);
    // Counted before the result is looked at, since the last call can deliver samples along with
    // its end code.
    got += done / frameBytes;
    // A format notice is not the end of the data, so decoding goes on.
    if (rc == MPG123_NEW_FORMAT) continue;
    if (rc != MPG123_OK || done == 0) break;
  }
  return got;
}

}  // namespace platform
