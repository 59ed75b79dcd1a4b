#include "platform/sound/Sound.h"

#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/sound/MpegDecoder.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

const ClassInfo& Sound::staticClassInfo() {
  static ClassInfo info("Sound", &EventDispatcher::staticClassInfo(), "media", false);
  static const bool built = [] {
    info.prop<Sound>("url", [](Sound& s) { return s.url(); });
    info.prop<Sound>("length", [](Sound& s) { return s.length(); });
    info.prop<Sound>("bytesLoaded", [](Sound& s) { return s.bytesLoaded(); });
    info.prop<Sound>("bytesTotal", [](Sound& s) { return s.bytesTotal(); });
    info.prop<Sound>("isBuffering", [](Sound& s) { return s.loading(); });
    info.def<Sound>(
        {"load"},
        [](Sound& s, const Args& a) {
          const Value& request = arg(a, 0);
          s.load(request.isObject() ? request.get("url").toText() : request.toText());
          return Value();
        },
        1, 2);
    info.def<Sound>(
        {"play"},
        [](Sound& s, const Args& a) {
          return Value(s.play(arg(a, 0).toNumber() > 0 ? arg(a, 0).toNumber() : 0,
                              arg(a, 1).toInt32(), arg(a, 2).ptr<SoundTransform>()));
        },
        0, 3);
    info.def<Sound>(
        {"close"},
        [](Sound& s, const Args&) {
          s.close();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

namespace {
bool isRemote(const std::string& a) {
  return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0;
}
}  // namespace

Sound::~Sound() = default;

void Sound::load(const std::string& address) {
  close();
  url_ = address;
  loading_ = true;
  bytesLoaded_ = bytesTotal_ = 0;
  const std::uint64_t token = ++token_;
  std::weak_ptr<Object> weak = weak_from_this();
  Runtime::current().loop().post([weak, token, address] {
    auto self = std::static_pointer_cast<Sound>(weak.lock());
    if (!self || self->token_ != token) return;
    if (isRemote(address)) return self->fail("no network client for this address");
    const std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    self->readFile(path, token);
  });
}

void Sound::readFile(const std::string& path, std::uint64_t token) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return fail("cannot read the file");
  dispatch(events::kOpen);
  if (token_ != token) return;
  bytesLoaded_ = bytesTotal_ = static_cast<double>(bytes.size());
  dispatchEvent(std::make_shared<ProgressEvent>(events::kProgress, bytesLoaded_, bytesTotal_));
  if (token_ != token) return;
  std::string error;
  if (!accept(std::move(bytes), &error)) return fail(error);
  loading_ = false;
  dispatch(events::kComplete);
}

bool Sound::accept(std::vector<std::uint8_t> bytes, std::string* error) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  auto data = MpegDecoder::probe(std::move(shared), error);
  if (!data) return false;
  data_ = std::make_shared<const SoundData>(std::move(*data));
  return true;
}

bool Sound::loadBytes(std::vector<std::uint8_t> bytes) {
  close();
  bytesLoaded_ = bytesTotal_ = static_cast<double>(bytes.size());
  std::string error;
  if (accept(std::move(bytes), &error)) return true;
  Runtime::current().trace().write("Sound: cannot use the sound data: " + error);
  return false;
}

void Sound::fail(const std::string& reason) {
  loading_ = false;
  const std::string text = "Sound: cannot load " + url_ + ": " + reason;
  if (!hasEventListener(events::kIoError)) Runtime::current().trace().write(text);
  dispatchEvent(std::make_shared<ErrorEvent>(events::kIoError, text));
}

void Sound::close() {
  ++token_;
  loading_ = false;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops,
                                          const SoundTransform* transform) {
  if (!data_) return nullptr;
  return SoundMixer::current().open(data_, startMs, loops, transform);
}

}  // namespace platform
