#pragma once
// What a Loader reports about its load, and the dispatcher of its events: "open",
// "progress" (ProgressEvent), "init" and "complete" once the content is in, "ioError"
// (IoErrorEvent) when the load or the decoding fails, "unload" when the content goes.
// Carries no members.

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"

namespace platform {

class Loader;
class DisplayObject;
class Record;

class LoaderInfo : public EventDispatcher {
  PLATFORM_OBJECT(LoaderInfo)
 public:
  LoaderInfo();

  std::shared_ptr<Loader> loader() const { return loader_.lock(); }
  std::shared_ptr<DisplayObject> content() const;
  const std::string& url() const noexcept { return url_; }
  double bytesLoaded() const noexcept { return bytesLoaded_; }
  double bytesTotal() const noexcept { return bytesTotal_; }
  const std::string& contentType() const noexcept { return contentType_; }
  // Launch parameters of the content (an empty record unless a host sets them).
  const std::shared_ptr<Record>& parameters() const noexcept { return parameters_; }

 private:
  friend class Loader;
  std::weak_ptr<Loader> loader_;
  std::string url_;
  double bytesLoaded_ = 0;
  double bytesTotal_ = 0;
  std::string contentType_;
  std::shared_ptr<Record> parameters_;
};

}  // namespace platform
