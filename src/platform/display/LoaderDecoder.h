#pragma once
// Turns loaded bytes into the content a Loader shows. The runtime keeps a list of decoders
// (LoaderDecoders): pictures (PNG, JPEG) are known from the start; the graphics movie
// loader adds the movie decoder. The first decoder that accepts the bytes makes the
// content.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DecodedPictures.h"

namespace platform {

class DisplayObject;
class Runtime;

class LoaderDecoder {
 public:
  // Content, or null with the reason.
  using Done = std::function<void(std::shared_ptr<DisplayObject> content, std::string error)>;
  virtual ~LoaderDecoder() = default;

  virtual bool accepts(std::string_view bytes, const std::string& url) const = 0;
  // The MIME type of what it makes from these bytes ("image/png").
  virtual std::string contentType(std::string_view bytes) const = 0;
  // Calls done exactly once, now or on a later turn.
  virtual void decode(std::string bytes, const std::string& url, Done done) = 0;
};

// PNG and JPEG pictures, as bitmaps.
class PictureDecoder : public LoaderDecoder {
 public:
  bool accepts(std::string_view bytes, const std::string& url) const override;
  std::string contentType(std::string_view bytes) const override;
  void decode(std::string bytes, const std::string& url, Done done) override;

 private:
  DecodedPictures decoded_;
};

class LoaderDecoders {
 public:
  LoaderDecoders();
  // The runtime's list, made on first use with the picture decoder.
  static LoaderDecoders& of(Runtime& rt);
  // Added decoders are asked before the earlier ones.
  void add(std::shared_ptr<LoaderDecoder> decoder);
  // Null when none accepts the bytes.
  std::shared_ptr<LoaderDecoder> find(std::string_view bytes, const std::string& url) const;

 private:
  std::vector<std::shared_ptr<LoaderDecoder>> decoders_;
};

}  // namespace platform
