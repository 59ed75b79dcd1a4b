#pragma once
// The Loader's decoder of graphics movies. It reads and checks the movie, loads the
// pictures beside it through the runtime's loader backend, then builds the movie: its
// classes join the class domain (MovieDomain) and its root becomes the loader's
// content. A movie that fails (a malformed file, a missing picture) makes the load fail
// with the first problem, its element and its line. A movie of an earlier script
// generation loads as a LegacyMovie. Loading runs nothing: a movie holds no code.

#include <string>
#include <string_view>

#include "platform/display/LoaderDecoder.h"

namespace platform {

class Runtime;

class MovieDecoder : public LoaderDecoder {
 public:
  // The runtime's movie decoder, added to its loader decoders on first use.
  static MovieDecoder& install(Runtime& rt);

  bool accepts(std::string_view bytes, const std::string& url) const override;
  std::string contentType(std::string_view bytes) const override;
  void decode(std::string bytes, const std::string& url, Done done) override;
};

}  // namespace platform
