// Renders the demo scene (nested clips, vector shapes, a picture, styled text) to a PNG
// through the headless host, by default at 768 x 1024:
//   guide-headless [--out FILE] [--frames N] [--size WxH | --device phone|tablet]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/DemoScene.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScreenSize.h"

using namespace platform;

int main(int argc, char** argv) {
  std::string out = "headless.png";
  int frames = 1;
  ScreenSize size{768, 1024};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string error;
    if (size.takeOption(argc, argv, i, error)) {
      if (error.empty()) continue;
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr,
                   "usage: %s [--out FILE] [--frames N] [--size WxH | --device phone|tablet]\n",
                   argv[0]);
      return 2;
    }
  }
  HeadlessOptions options;
  options.width = size.width;
  options.height = size.height;
  HeadlessHost host(options);
  DemoScene::addTo(host.stage());
  host.snapshot(frames, out);
  host.run(frames);
  if (host.written().empty()) return 1;
  std::printf("%s\n", out.c_str());
  return 0;
}
