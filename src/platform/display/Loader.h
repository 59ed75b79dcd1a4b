#pragma once
// A container that holds loaded content, a picture or a movie, as its only child. `load`
// asks the runtime's LoaderBackend for the bytes and the runtime's LoaderDecoders for the
// content; `loadBytes` decodes bytes at hand. Either way the content arrives on a later
// turn, announced by the loader info's "init" then "complete"; a failure sends "ioError"
// (traced when nobody listens). A new load first cancels the one in flight and unloads
// the content; `close` cancels; `unload` removes the content. Loaded content is marked as
// a root.

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderBackend.h"
#include "platform/display/LoaderInfo.h"

namespace platform {

class Loader : public DisplayObjectContainer {
  PLATFORM_OBJECT(Loader)
 public:
  Loader();
  ~Loader() override;

  void load(HttpRequest request);
  void load(const std::string& url) {
    HttpRequest r;
    r.url = url;
    load(std::move(r));
  }
  void loadBytes(std::string bytes);
  // Cancels the load in flight (no event follows).
  void close();
  void unload();
  bool loading() const noexcept { return loading_; }

  const std::shared_ptr<DisplayObject>& content() const noexcept { return content_; }
  // Owned by the loader (and reachable through its shared_ptr for listeners).
  const std::shared_ptr<LoaderInfo>& contentLoaderInfo();

 private:
  void begin(const std::string& url);
  void decode(std::string bytes, std::string url, std::uint64_t generation);
  void fail(const HttpError& error);

  std::shared_ptr<LoaderInfo> info_;
  std::shared_ptr<DisplayObject> content_;
  LoaderBackend::Id inFlight_ = 0;
  std::uint64_t generation_ = 0;
  bool loading_ = false;
};

}  // namespace platform
