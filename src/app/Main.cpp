// The guide program. It starts the application on the headless host (--headless, or
// whenever no display is there).
#include <cstdio>
#include <cstring>

#include "app/HeadlessStart.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("circuit guide %s\n", GUIDE_VERSION);
      return 0;
    }
  return guide_app::runHeadless(argc, argv);
}
