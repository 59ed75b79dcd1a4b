#include "QZZ/com/pelorin/engine/medias/MediaImage.h"

#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace qzz {

using platform::Value;

const platform::ClassInfo& MediaImage::staticClassInfo() {
  static platform::ClassInfo info("MediaImage", &Media::staticClassInfo(),
                                  "com.pelorin.engine.medias", false);
  static const bool built = [] {
    info.prop<MediaImage>("path", [](MediaImage& m) { return m.path; });
    info.prop<MediaImage>("image", [](MediaImage& m) { return Value(m.image); });
    info.prop<MediaImage>("loader", [](MediaImage& m) { return Value(m.loader()); });
    return true;
  }();
  (void)built;
  return info;
}

MediaImage::~MediaImage() {
  removeHandlers();
}

void MediaImage::init(const Value& action) {
  destroy();
  _callback = action;
  loader_ = std::make_shared<platform::Loader>();
  std::weak_ptr<platform::Object> weak = weak_from_this();
  onComplete_ = Value(platform::Function::make1(
      [weak](const Value&) {
        auto self = std::static_pointer_cast<MediaImage>(weak.lock());
        if (!self || !self->onComplete_.isObject()) return;
        auto picture = std::dynamic_pointer_cast<platform::Bitmap>(self->loader_->content());
        self->removeHandlers();
        if (picture) {
          picture->setSmoothing(true);
          self->image = picture;
          self->isReady = true;
        } else {
          platform::Runtime::current().trace().write("ioErrorHandler: " + self->path +
                                                     " is not a picture");
        }
        self->reportIn();
      },
      "MediaImage.complete"));
  onError_ = Value(platform::Function::make1(
      [weak](const Value& event) {
        auto self = std::static_pointer_cast<MediaImage>(weak.lock());
        if (!self || !self->onError_.isObject()) return;
        const auto* e = event.ptr<platform::ErrorEvent>();
        platform::Runtime::current().trace().write("ioErrorHandler: " +
                                                   (e ? e->text : event.toText()));
        self->removeHandlers();
        self->reportIn();
      },
      "MediaImage.ioError"));
  const auto& info = loader_->contentLoaderInfo();
  info->addEventListener(platform::events::kComplete, onComplete_);
  info->addEventListener(platform::events::kIoError, onError_);
  loader_->load(path);
}

void MediaImage::removeHandlers() {
  if (!loader_) return;
  const auto& info = loader_->contentLoaderInfo();
  if (onComplete_.isObject()) info->removeEventListener(platform::events::kComplete, onComplete_);
  if (onError_.isObject()) info->removeEventListener(platform::events::kIoError, onError_);
  onComplete_ = onError_ = Value();
}

void MediaImage::reportIn() {
  const Value action = std::move(_callback);
  _callback = Value();
  if (action.isFunction()) action.call({});
}

void MediaImage::destroy() {
  if (!loader_) return;
  removeHandlers();
  loader_->close();
  loader_.reset();
  _callback = Value();
}

std::shared_ptr<platform::Bitmap> MediaImage::pictureCopy() const {
  if (!image || !image->bitmapData()) return nullptr;
  return std::make_shared<platform::Bitmap>(image->bitmapData(), "auto", true);
}

}  // namespace qzz
