#include "app/DesktopStart.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Main.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/display/Stage.h"
#include "platform/host/DemoScene.h"

namespace guide_app {

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: guide [--size WxH | --device phone|tablet] [--board URL] [--demo]\n"
               "             [--frames N [--screenshot FILE]]\n");
  return 2;
}

}  // namespace

int runWindow(int argc, char** argv) {
  platform::DesktopShell::Options options;
  std::string board;
  if (const char* b = std::getenv("GUIDE_BOARD_URL")) board = b;
  bool demo = false;
  int frames = 0;
  std::filesystem::path screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string error;
    if (options.window.size.takeOption(argc, argv, i, error)) {
      if (error.empty()) continue;
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    if (a == "--demo") {
      demo = true;
    } else if (i + 1 < argc && a == "--board") {
      board = argv[++i];
    } else if (i + 1 < argc && a == "--frames") {
      frames = std::atoi(argv[++i]);
    } else if (i + 1 < argc && a == "--screenshot") {
      screenshot = argv[++i];
    } else {
      return usage();
    }
  }

  platform::DesktopShell shell(options);
  platform::Runtime& rt = shell.runtime();
  if (demo) {
    platform::DemoScene::addTo(platform::Stage::of(rt));
  } else {
    orv::ServiceSettings& settings = orv::ServiceSettings::current();
    settings.useBoard(board);
    if (!settings.BOARD_SERVER.empty())
      settings.CONNECTIVITY_PROBE_URL = settings.BOARD_SERVER + "/?xml=config";
    orv::Main::launch(rt);
  }
  int status = 0;
  if (frames <= 0) {
    status = shell.run({});
  } else {
    shell.runUntil(
        [&] { return shell.window().framesShown() >= static_cast<std::uint64_t>(frames); },
        frames * 1000.0);
    std::string error;
    if (!screenshot.empty() && !shell.window().screenshot(screenshot, error)) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      status = 1;
    } else if (!screenshot.empty()) {
      std::printf("wrote %s\n", screenshot.c_str());
    }
  }
  // The run ends with the core taken down, before the window and the services go.
  if (auto core = orv::Constants::CORE()) core->destroy();
  return status;
}

}  // namespace guide_app
