// The guide program. It starts the application in a window where the desktop shell is
// built and a display is there, else (and with --headless) on the headless host.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/HeadlessStart.h"
#if GUIDE_HAS_DESKTOP
#include "app/DesktopStart.h"
#include "platform/desktop/DesktopShell.h"
#endif

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("circuit guide %s\n", GUIDE_VERSION);
      return 0;
    }
    headless = headless || std::strcmp(argv[i], "--headless") == 0;
  }
#if GUIDE_HAS_DESKTOP
  std::string why;
  if (!headless && platform::DesktopShell::openDisplay(&why))
    return guide_app::runWindow(argc, argv);
  if (!headless) std::printf("guide: %s; running headless\n", why.c_str());
#endif
  return guide_app::runHeadless(argc, argv);
}
