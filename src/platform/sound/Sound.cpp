/*
 * Fetches a sound's bytes, has the decoder probe them, and keeps the result as shared data from
 * which channels are opened. The fetcher's callbacks drive the loading state and the events; bytes
 * from memory go through the same check but dispatch none. At most one request is tracked, by its
 * id, where 0 means none.
 */
#include "platform/sound/Sound.h"

#include "platform/core/Runtime.h"
#include "platform/net/IoErrorEvent.h"
#include "platform/sound/MpegDecoder.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

const ClassInfo& Sound::staticClassInfo() {
  static ClassInfo info("Sound", &EventDispatcher::staticClassInfo(), "media", false);
  // The initializer of this static runs once, so the members are registered a single time however
  // often the class info is asked for.
  static const bool built = [] {
    info.prop<Sound>("url", [](Sound& s) { return s.url(); });
    info.prop<Sound>("length", [](Sound& s) { return s.length(); });
    info.prop<Sound>("bytesLoaded", [](Sound& s) { return s.bytesLoaded(); });
    info.prop<Sound>("bytesTotal", [](Sound& s) { return s.bytesTotal(); });
    info.prop<Sound>("isBuffering", [](Sound& s) { return s.loading(); });
    info.def<Sound>(
        {"load"},
        [](Sound& s, const Args& a) {
          // Script may pass a request object, whose url is read, or the address itself.
          const Value& request = arg(a, 0);
          s.load(request.isObject() ? request.get("url").toText() : request.toText());
          return Value();
        },
        1, 2);
    info.def<Sound>(
        {"play"},
        [](Sound& s, const Args& a) {
          // A negative or NaN start fails the comparison and becomes 0.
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

Sound::~Sound() {
  close();
}

// The sound must already be owned by a shared_ptr, as the handlers take their weak pointer from
// it. Data from an earlier load stays playable until new bytes are accepted.
void Sound::load(const std::string& address) {
  close();
  url_ = address;
  loading_ = true;
  bytesLoaded_ = bytesTotal_ = 0;
  Fetcher& fetcher = Runtime::current().get<Fetcher>();
  // Held weakly so that close, which the destructor also calls, can tell when the fetcher is
  // already gone.
  fetcher_ = fetcher.weak_from_this();
  // Handlers hold the sound only weakly: a sound nobody keeps is not loaded on.
  std::weak_ptr<Sound> weak = std::static_pointer_cast<Sound>(shared_from_this());
  HttpHandlers h;
  h.open = [weak] {
    if (auto self = weak.lock()) self->dispatch(events::kOpen);
  };
  h.progress = [weak](double loaded, double total) {
    auto self = weak.lock();
    if (!self) return;
    self->bytesLoaded_ = loaded;
    self->bytesTotal_ = total;
    self->dispatchEvent(std::make_shared<ProgressEvent>(events::kProgress, loaded, total));
  };
  h.complete = [weak](HttpReply& reply) {
    // The locked pointer also keeps the sound alive while listeners run, even if one of them drops
    // the last other reference.
    auto self = weak.lock();
    if (!self) return;
    // The request is over, so its id is forgotten before any event: a listener that calls close or
    // load then has nothing to cancel.
    self->loadId_ = 0;
    self->loading_ = false;
    self->bytesLoaded_ = self->bytesTotal_ = static_cast<double>(reply.body.size());
    std::string error;
    // A reply that arrives whole but does not decode ends as an ioError carrying the decoder's
    // message, not as complete.
    if (!self->accept(std::vector<std::uint8_t>(reply.body.begin(), reply.body.end()), &error))
      return self->fail(HttpError{HttpErrorKind::Failed, 0, error});
    self->dispatch(events::kComplete);
  };
  h.error = [weak](const HttpError& e) {
    auto self = weak.lock();
    if (!self) return;
    self->loadId_ = 0;
    self->fail(e);
  };
  HttpRequest request;
  request.url = address;
  loadId_ = fetcher.start(std::move(request), std::move(h));
}

// The data is replaced only once the probe succeeds, so rejected bytes leave an earlier sound in
// place.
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

// The event is dispatched whether or not anybody listens; the trace is written only when nobody
// does.
void Sound::fail(const HttpError& error) {
  loading_ = false;
  HttpError e = error;
  e.message = "Sound: cannot load " + url_ + ": " + error.message;
  if (!hasEventListener(events::kIoError)) Runtime::current().trace().write(e.message);
  dispatchEvent(std::make_shared<IoErrorEvent>(e));
}

void Sound::close() {
  loading_ = false;
  if (!loadId_) return;
  const Fetcher::Id id = loadId_;
  // Cleared before cancelling, so a call back into close during the cancel would return early.
  loadId_ = 0;
  if (auto fetcher = fetcher_.lock()) fetcher->cancel(id);
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops,
                                          const SoundTransform* transform) {
  if (!data_) return nullptr;
  return SoundMixer::current().open(data_, startMs, loops, transform);
}

}  // namespace platform
