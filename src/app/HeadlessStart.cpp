#include "app/HeadlessStart.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGuide.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/host/ScreenSize.h"

namespace guide_app {

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: guide --headless [--size WxH | --device phone|tablet] [--frames N] [--shot "
               "N:FILE]... "
               "[--out FILE] [--board URL] [--tap N:X,Y]... [--answer 0|1]\n");
  return 2;
}

bool parseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

}  // namespace

int runHeadless(int argc, char** argv) {
  orv::HeadlessGuide::Options options;
  int frames = 150;
  std::string out;
  std::vector<std::pair<int, std::string>> shots;
  std::vector<std::pair<int, platform::Point>> taps;
  std::string answer;
  if (const char* board = std::getenv("GUIDE_BOARD_URL")) options.board = board;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") continue;
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    if (a == "--size") {
      if (!parseSize(v, options.width, options.height)) return usage();
    } else if (a == "--device") {
      const auto size = platform::ScreenSize::forDevice(v);
      if (!size) return usage();
      options.width = size->width;
      options.height = size->height;
    } else if (a == "--frames") {
      frames = std::atoi(v.c_str());
    } else if (a == "--shot") {
      const auto colon = v.find(':');
      if (colon == std::string::npos) return usage();
      shots.emplace_back(std::atoi(v.substr(0, colon).c_str()), v.substr(colon + 1));
    } else if (a == "--out") {
      out = v;
    } else if (a == "--board") {
      options.board = v;
    } else if (a == "--tap") {
      int frame = 0;
      double x = 0, y = 0;
      if (std::sscanf(v.c_str(), "%d:%lf,%lf", &frame, &x, &y) != 3) return usage();
      taps.emplace_back(frame, platform::Point{x, y});
    } else if (a == "--answer") {
      if (v != "0" && v != "1") return usage();
      answer = v;
    } else {
      return usage();
    }
  }
  if (frames < 1) return usage();

  orv::HeadlessGuide guide(options);
  for (const auto& [frame, file] : shots) guide.host().snapshot(frame, file);
  for (const auto& [frame, at] : taps) guide.host().tap(frame, at);
  guide.alerts().settings().autoAnswer = answer;
  guide.start();
  guide.run(frames);
  int status = 0;
  if (!out.empty() && !guide.host().writeSnapshot(out)) status = 1;
  for (const auto& file : guide.host().written()) std::printf("wrote %s\n", file.c_str());
  if (!out.empty() && status == 0) std::printf("wrote %s\n", out.c_str());
  std::printf("guide %s: %d frames at %dx%d\n", GUIDE_VERSION, frames, options.width,
              options.height);
  return status;
}

}  // namespace guide_app
