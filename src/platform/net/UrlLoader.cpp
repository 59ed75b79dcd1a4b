/*
 * Runs one load at a time through the runtime's Fetcher and turns its handler calls into events. A
 * nonzero id_ marks the load under way; load() closes the previous one before it starts another,
 * and both endings clear id_ before they dispatch. The handlers hold the loader strongly while the
 * loader holds the fetcher weakly, so a finished or cancelled load leaves no ownership cycle
 * behind.
 */
#include "platform/net/UrlLoader.h"

#include "platform/core/Runtime.h"
#include "platform/net/ByteArray.h"
#include "platform/net/IoErrorEvent.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"

namespace platform {

const ClassInfo& UrlLoader::staticClassInfo() {
  static ClassInfo info("URLLoader", &EventDispatcher::staticClassInfo(), "net", false);
  static const bool built = [] {
    info.prop<UrlLoader>("data", [](UrlLoader& l) { return l.data(); });
    info.prop<UrlLoader>(
        "dataFormat", [](UrlLoader& l) { return std::string(formatName(l.dataFormat())); },
        [](UrlLoader& l, const Value& v) {
          // The match is exact and case-sensitive. An unknown name throws before the format is
          // changed.
          const std::string f = v.toText();
          if (f == "text")
            l.setDataFormat(Format::Text);
          else if (f == "binary")
            l.setDataFormat(Format::Binary);
          else if (f == "variables")
            l.setDataFormat(Format::Variables);
          else
            throw ScriptError("URLLoader: unknown data format " + f,
                              ScriptError::Type::ArgumentError);
        });
    info.prop<UrlLoader>("bytesLoaded", [](UrlLoader& l) { return l.bytesLoaded(); });
    info.prop<UrlLoader>("bytesTotal", [](UrlLoader& l) { return l.bytesTotal(); });
    info.def<UrlLoader>(
        {"load"},
        [](UrlLoader& l, const Args& a) {
          auto request = arg(a, 0).as<UrlRequest>();
          if (!request)
            throw ScriptError("URLLoader.load needs a URLRequest.", ScriptError::Type::TypeError);
          l.load(*request);
          return Value();
        },
        1, 1);
    info.def<UrlLoader>(
        {"close"},
        [](UrlLoader& l, const Args&) {
          l.close();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

const char* UrlLoader::formatName(Format f) {
  switch (f) {
    case Format::Binary:
      return "binary";
    case Format::Variables:
      return "variables";
    // Text shares the final return, which also covers values outside the enumerators.
    case Format::Text:
      break;
  }
  return "text";
}

UrlLoader::~UrlLoader() {
  close();
}

void UrlLoader::load(const UrlRequest& request) {
  load(request.toHttpRequest());
}

void UrlLoader::load(HttpRequest request) {
  close();
  // The counters and status start afresh, but data_ keeps the previous result until a load
  // completes.
  loaded_ = total_ = 0;
  status_ = 0;
  Fetcher& fetcher = Runtime::current().get<Fetcher>();
  // Works only for a fetcher owned by a shared_ptr; otherwise the weak pointer is empty and
  // close() could not cancel.
  fetcher_ = fetcher.weak_from_this();
  // The handlers own the loader until the load ends.
  auto self = std::static_pointer_cast<UrlLoader>(shared_from_this());
  HttpHandlers h;
  h.open = [self] { self->dispatch(events::kOpen); };
  h.status = [self](int status, const NameValueList&) {
    self->status_ = status;
    self->dispatchEvent(std::make_shared<StatusEvent>(events::kHttpStatus, status));
  };
  // The numbers are stored before the event goes out, so a listener reading bytesLoaded sees the
  // same values as the event.
  h.progress = [self](double loaded, double total) {
    self->loaded_ = loaded;
    self->total_ = total;
    self->dispatchEvent(std::make_shared<ProgressEvent>(events::kProgress, loaded, total));
  };
  h.complete = [self](HttpReply& reply) { self->onComplete(reply); };
  h.error = [self](const HttpError& e) { self->onError(e); };
  // No handler runs inside start(), so id_ is set before the first report arrives.
  id_ = fetcher.start(std::move(request), std::move(h));
}

void UrlLoader::close() {
  if (!id_) return;
  const Fetcher::Id id = id_;
  // Cleared before the cancel, which can release the handlers and with them the last reference to
  // this loader. The destructor then calls close() again and returns at the first test.
  id_ = 0;
  // The fetcher may be gone already when the runtime shuts down.
  if (auto fetcher = fetcher_.lock()) fetcher->cancel(id);
}

void UrlLoader::onComplete(HttpReply& reply) {
  id_ = 0;
  // The size is taken before the body is moved into data_ below.
  loaded_ = static_cast<double>(reply.body.size());
  total_ = loaded_;
  // The format is read only here, so a change of dataFormat during a load still applies to its
  // result.
  switch (format_) {
    case Format::Text:
      data_ = Value(std::move(reply.body));
      break;
    case Format::Binary:
      data_ = Value(std::make_shared<ByteArray>(std::move(reply.body)));
      break;
    case Format::Variables: {
      auto record = makeRecord();
      for (auto& [name, value] : decodeVariables(reply.body))
        record->put(name, Value(std::move(value)));
      data_ = Value(record);
      break;
    }
  }
  dispatch(events::kComplete);
}

void UrlLoader::onError(const HttpError& error) {
  id_ = 0;
  // Without a listener the failure goes to the trace, if there is a current runtime, and no event
  // is dispatched.
  if (!hasEventListener(events::kIoError)) {
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write("URLLoader: unhandled ioError: " + error.message);
    return;
  }
  dispatchEvent(std::make_shared<IoErrorEvent>(error));
}

}  // namespace platform
