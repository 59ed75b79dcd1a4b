// Draws symbols of a graphics movie into picture files, through the headless host:
//   render-symbol MOVIE SYMBOL WIDTH HEIGHT OUT [SYMBOL WIDTH HEIGHT OUT]...
// OUT ending in ".png" is a PNG (transparent where nothing is drawn); ".ppm" an opaque
// picture for a JPEG encoder.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessHost.h"
#include "platform/movie/MovieDomain.h"
#include "platform/movie/MovieFile.h"
#include "platform/value/ClassRegistry.h"

using namespace platform;

namespace {

// Writes a text header, then three bytes a pixel, row by row from the top with no padding. The top
// eight bits of a pixel are dropped: 0x336699 becomes 51, 102, 153.
bool writePpm(const BitmapData& picture, const std::string& file) {
  // Binary mode keeps a colour byte of value 10 from being turned into a line ending on some
  // platforms.
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << picture.width() << " " << picture.height() << "\n255\n";
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const std::uint32_t p = picture.getPixel(x, y);
      const char rgb[3] = {static_cast<char>((p >> 16) & 255), static_cast<char>((p >> 8) & 255),
                           static_cast<char>(p & 255)};
      out.write(rgb, 3);
    }
  // A file that could not be opened leaves the stream failed, the writes do nothing, and this
  // gives false.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Program and movie, then groups of four: argc may be 6, 10, 14 and so on, while 8 leaves a
  // remainder of 2.
  if (argc < 6 || (argc - 2) % 4 != 0) {
    std::fprintf(stderr, "usage: render-symbol MOVIE SYMBOL WIDTH HEIGHT OUT [...]\n");
    return 2;
  }
  MovieReadResult movie = MovieFile::read(argv[1]);
  if (!movie.ok()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], movie.error.describe().c_str());
    return 1;
  }
  // Each group gets a host of its own with its own size, while the movie is read just once. A
  // failure ends the run, and pictures of earlier groups stay written.
  for (int i = 2; i + 3 < argc; i += 4) {
    HeadlessOptions options;
    options.width = std::atoi(argv[i + 1]);
    options.height = std::atoi(argv[i + 2]);
    HeadlessHost host(options);
    MovieDomain::of(host.runtime()).admit(movie.library, host.runtime());
    // The cast also gives null for an object that is not a DisplayObject, so such a class is
    // reported as no symbol.
    auto made = std::dynamic_pointer_cast<DisplayObject>(host.runtime().classes().create(argv[i]));
    if (!made) {
      std::fprintf(stderr, "no symbol %s\n", argv[i]);
      return 1;
    }
    // The order matters: the symbol joins the stage, the host runs once, and then the picture is
    // taken.
    host.stage().addChild(made);
    host.run(1);
    auto picture = host.render();
    const std::string out = argv[i + 3];
    std::string error;
    // The size test keeps the subtraction from wrapping on short names. The match is exact, so
    // "a.PPM" is written as a PNG.
    const bool ok = out.size() > 4 && out.substr(out.size() - 4) == ".ppm"
                        ? writePpm(*picture, out)
                        : PictureCodec::writePng(*picture, out, error);
    if (!ok) {
      std::fprintf(stderr, "%s: %s\n", out.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
