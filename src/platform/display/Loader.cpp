/*
 * Fetches or takes bytes, has a decoder turn them into a display object and installs that as the
 * loader's content, reporting each stage through the LoaderInfo. Both entry points pass through
 * begin, which drops earlier work, and meet again in decode. Callbacks hold a weak pointer and the
 * generation number they started with, so results for a destroyed, closed or restarted loader are
 * ignored.
 */
#include "platform/display/Loader.h"

#include "platform/core/Runtime.h"
#include "platform/display/LoaderDecoder.h"
#include "platform/net/ByteArray.h"
#include "platform/net/IoErrorEvent.h"
#include "platform/net/UrlRequest.h"
#include "platform/value/ScriptError.h"

namespace platform {

Loader::Loader() : info_(std::make_shared<LoaderInfo>()) {}

// Looks the backend up with find, not LoaderBackend::of, so that destruction never creates one.
// Other pending callbacks hold weak pointers and do nothing once the loader is gone.
Loader::~Loader() {
  if (inFlight_)
    if (Runtime* rt = Runtime::currentOrNull())
      if (auto* b = rt->find<LoaderBackend>()) b->cancel(inFlight_);
}

const std::shared_ptr<LoaderInfo>& Loader::contentLoaderInfo() {
  // The back link can't be set in the constructor, where no shared_ptr owns the loader yet, so it
  // is filled in on first use. The second test avoids shared_from_this throwing for a loader that
  // no shared_ptr owns.
  if (info_->loader_.expired() && !weak_from_this().expired())
    info_->loader_ = std::static_pointer_cast<Loader>(shared_from_this());
  return info_;
}

void Loader::begin(const std::string& url) {
  close();
  unload();
  // Called for its side effect: the info must point back to its loader before the new load's
  // events go out.
  contentLoaderInfo();
  info_->url_ = url;
  info_->bytesLoaded_ = info_->bytesTotal_ = 0;
  info_->contentType_.clear();
  loading_ = true;
  ++generation_;
}

void Loader::load(HttpRequest request) {
  Runtime& rt = Runtime::current();
  begin(request.url);
  const std::uint64_t gen = generation_;
  std::weak_ptr<Object> weak = weak_from_this();
  // Yields the loader only if it still exists and no newer begin or close has changed the
  // generation; otherwise null, and the handler returns without touching anything.
  auto self = [weak, gen]() -> std::shared_ptr<Loader> {
    auto l = std::static_pointer_cast<Loader>(weak.lock());
    return l && l->generation_ == gen ? l : nullptr;
  };
  HttpHandlers h;
  h.open = [self] {
    if (auto l = self()) l->info_->dispatch(events::kOpen);
  };
  h.progress = [self](double loaded, double total) {
    auto l = self();
    if (!l) return;
    l->info_->bytesLoaded_ = loaded;
    l->info_->bytesTotal_ = total;
    l->info_->dispatchEvent(std::make_shared<ProgressEvent>(events::kProgress, loaded, total));
  };
  h.complete = [self](HttpReply& reply) {
    auto l = self();
    if (!l) return;
    // The request is over, so its id is cleared to keep a later close from cancelling it. Decoding
    // may still be pending, and from here only the generation guards it.
    l->inFlight_ = 0;
    l->decode(std::move(reply.body), reply.url.empty() ? l->info_->url_ : reply.url,
              l->generation_);
  };
  h.error = [self](const HttpError& e) {
    auto l = self();
    if (!l) return;
    l->inFlight_ = 0;
    l->fail(e);
  };
  // Relies on start running no handler inside the call: a completion that ran at once would clear
  // inFlight_, and this assignment would then put the finished id back.
  inFlight_ = LoaderBackend::of(rt).start(std::move(request), std::move(h));
}

void Loader::loadBytes(std::string bytes) {
  begin("");
  const std::uint64_t gen = generation_;
  std::weak_ptr<Object> weak = weak_from_this();
  // Decoding is posted to the loop so that the caller can add listeners after loadBytes returns.
  // There is no backend id for this work; close stops it through the generation alone.
  Runtime::current().loop().post([weak, gen, bytes = std::move(bytes)]() mutable {
    auto l = std::static_pointer_cast<Loader>(weak.lock());
    if (l && l->generation_ == gen) l->decode(std::move(bytes), "", gen);
  });
}

void Loader::decode(std::string bytes, std::string url, std::uint64_t gen) {
  auto decoder = LoaderDecoders::of(Runtime::current()).find(bytes, url);
  if (!decoder)
    return fail(
        HttpError{HttpErrorKind::Failed, 0, "Error #2124: Loaded file is an unknown type."});
  // Size and content type are taken now because the bytes are moved into the decoder below.
  const double size = static_cast<double>(bytes.size());
  info_->contentType_ = decoder->contentType(bytes);
  std::weak_ptr<Object> weak = weak_from_this();
  decoder->decode(std::move(bytes), url,
                  [weak, gen, size](std::shared_ptr<DisplayObject> content, std::string error) {
                    auto l = std::static_pointer_cast<Loader>(weak.lock());
                    // Checked again because a decoder may answer on a later turn, after a close or
                    // another load.
                    if (!l || l->generation_ != gen) return;
                    if (!content)
                      return l->fail(HttpError{
                          HttpErrorKind::Failed, 0,
                          error.empty() ? "Error #2124: Loaded file is an unknown type." : error});
                    l->loading_ = false;
                    l->info_->bytesLoaded_ = l->info_->bytesTotal_ = size;
                    content->setIsRoot(true);
                    l->content_ = content;
                    l->addChild(content);
                    auto info = l->info_;
                    info->dispatch(events::kInit);
                    // An "init" listener may close the loader or start another load, which changes
                    // the generation; "complete" then no longer applies and is not sent.
                    if (l->generation_ == gen) info->dispatch(events::kComplete);
                  });
}

void Loader::fail(const HttpError& error) {
  // Cleared before the event, so a listener that retries with a new load doesn't have its loading
  // flag reset afterwards.
  loading_ = false;
  auto info = info_;
  if (!info->hasEventListener(events::kIoError))
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write("Error #2044: Unhandled IOErrorEvent:. text=" + error.message);
  info->dispatchEvent(std::make_shared<IoErrorEvent>(error));
}

void Loader::close() {
  // Must come before the early return: loadBytes work and running decoders have no id in
  // inFlight_, and only the new generation makes their results be dropped.
  ++generation_;
  loading_ = false;
  if (!inFlight_) return;
  const auto id = inFlight_;
  inFlight_ = 0;
  if (Runtime* rt = Runtime::currentOrNull()) LoaderBackend::of(*rt).cancel(id);
}

void Loader::unload() {
  if (!content_) return;
  // Keeps the content alive through its removal, while clearing content_ first makes a repeated
  // unload from a listener return at once.
  auto gone = content_;
  content_.reset();
  // The content may have been moved to another parent, and in that case it stays there.
  if (gone->parent() == this) removeChild(gone.get());
  info_->bytesLoaded_ = info_->bytesTotal_ = 0;
  info_->contentType_.clear();
  info_->dispatch(events::kUnload);
}

const ClassInfo& Loader::staticClassInfo() {
  static ClassInfo info("Loader", &DisplayObjectContainer::staticClassInfo(), "display", false);
  static const bool built = [] {
    using L = Loader;
    info.prop<L>("content", [](L& l) { return l.content() ? Value(l.content()) : Value::null(); });
    info.prop<L>("contentLoaderInfo", [](L& l) { return Value(l.contentLoaderInfo()); });
    info.def<L>(
        {"load"},
        [](L& l, const Args& a) {
          const Value& r = arg(a, 0);
          // Accepts a request object or plain text used as the address; any other value, null
          // included, raises a TypeError before the current load is disturbed.
          if (auto* req = r.ptr<UrlRequest>())
            l.load(req->toHttpRequest());
          else if (r.isText())
            l.load(r.asText());
          else
            throw ScriptError("Parameter request must be non-null.", ScriptError::Type::TypeError);
          return Value();
        },
        1, 2);
    info.def<L>(
        {"loadBytes"},
        [](L& l, const Args& a) {
          auto* bytes = arg(a, 0).ptr<ByteArray>();
          if (!bytes)
            throw ScriptError("Parameter bytes must be non-null.", ScriptError::Type::TypeError);
          l.loadBytes(bytes->bytes());
          return Value();
        },
        1, 2);
    info.def<L>(
        {"close"},
        [](L& l, const Args&) {
          l.close();
          return Value();
        },
        0, 0);
    info.def<L>(
        {"unload"},
        [](L& l, const Args&) {
          l.unload();
          return Value();
        },
        0, 0);
    info.def<L>(
        {"unloadAndStop"},
        [](L& l, const Args&) {
          l.unload();
          return Value();
        },
        0, 1);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
