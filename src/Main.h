#pragma once
// The application's document class and its start.
//
// Any host (the headless program, the desktop window, a test) starts the guide the same
// way: it prepares a Runtime with its Stage (the size, the device layers it wants), then
// calls Main::launch(runtime). launch registers the shell movie's classes (the outer clip
// `ORVScene`), puts the document object on the stage and runs its start: the stage fixed
// at the top left without scaling, activation and deactivation wired to pause and resume,
// the root created (its clip joins the document, so the core starts 10 frames later) and
// the device services started. The host then runs frames; the guide needs nothing else.

#include <memory>

#include "platform/display/MovieClip.h"

namespace platform {
class Runtime;
}

namespace orv {

class ORVRoot;

class Main : public platform::MovieClip {
  PLATFORM_OBJECT(Main)
 public:
  // The shell movie, under the package folder.
  static constexpr const char* kShellMovie = "ORV/data/graphics/Shell.gmovie";

  // Starts the guide on the runtime's stage; answers the document object (kept by the
  // stage's display list).
  static std::shared_ptr<Main> launch(platform::Runtime& runtime);
  // Registers the shell movie's classes once per runtime; false (traced) when the shell
  // movie cannot be read.
  static bool registerShell(platform::Runtime& runtime);

  Main();
  ~Main() override;

  // The document class's start (its constructor's work, once it is on the stage).
  void construct();
  // The handlers of the application's deactivation and activation.
  void deactivate();
  void activate();

  const std::shared_ptr<ORVRoot>& root() const { return root_; }

 private:
  std::shared_ptr<ORVRoot> root_;
};

}  // namespace orv
