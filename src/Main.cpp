/*
 * Takes a prepared runtime to a running document. launch registers the shell's classes, puts the
 * document on the stage and only then calls construct, which publishes the stage through
 * Constants, wires the activation events and creates the root. Later pauses and resumes reach the
 * root through those events.
 */
#include "Main.h"

#include "BreakTest.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieDomain.h"
#include "platform/movie/MovieFile.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;

namespace {
// Held by the runtime and not in a static, so a second runtime in the same process registers the
// shell for itself.
struct ShellState {
  bool registered = false;
};
}  // namespace

const platform::ClassInfo& Main::staticClassInfo() {
  static platform::ClassInfo info("Main", &platform::MovieClip::staticClassInfo(), "");
  return info;
}

Main::Main() {
  setIsRoot(true);
}
Main::~Main() = default;

bool Main::registerShell(platform::Runtime& runtime) {
  auto& state = runtime.get<ShellState>();
  if (state.registered) return true;
  platform::MovieDecoder::install(runtime);
  const auto file = runtime.settings().packageDir / kShellMovie;
  platform::MovieReadResult shell = platform::MovieFile::read(file);
  if (!shell.ok()) {
    runtime.trace().write(std::string("Main: the shell movie cannot be used: ") + file.string() +
                          ": " + shell.error.describe());
    return false;
  }
  platform::MovieDomain::of(runtime).admit(shell.library, runtime);
  // Set only after the library is admitted: a read that failed leaves the flag false, and the next
  // call tries again.
  state.registered = true;
  return true;
}

std::shared_ptr<Main> Main::launch(platform::Runtime& runtime) {
  registerShell(runtime);
  auto main = std::make_shared<Main>();
  platform::Stage::of(runtime).addChild(main);
  // Cannot be part of the constructor: construct calls shared_from_this, which needs the shared
  // pointer that make_shared has finished making.
  main->construct();
  return main;
}

void Main::construct() {
  auto& stage = platform::Stage::current();
  stage.setAlign("TL");
  stage.setScaleMode("noScale");
  auto stagePtr = std::static_pointer_cast<platform::Stage>(stage.shared_from_this());
  Constants::STAGE() = stagePtr;
  Constants::_STAGE() = stagePtr;

  // The stage is already published here, but the listeners and the root are not made, so root()
  // stays null in this mode.
  if (BreakTest::active()) {
    BreakTest::test();
    return;
  }

  auto& rt = platform::Runtime::current();
  rt.trace().write("runtime " + rt.versionText());

  // The document keeps its own listeners, so a shared pointer captured in them would make a cycle
  // and the document would never be freed.
  std::weak_ptr<Main> weak = std::static_pointer_cast<Main>(shared_from_this());
  addEventListener(platform::events::kDeactivate, Value(platform::Function::make1(
                                                      [weak](const Value&) {
                                                        if (auto self = weak.lock())
                                                          self->deactivate();
                                                      },
                                                      "Main.deactivate")));
  addEventListener(platform::events::kActivate, Value(platform::Function::make1(
                                                    [weak](const Value&) {
                                                      if (auto self = weak.lock()) self->activate();
                                                    },
                                                    "Main.activate")));

  root_ = ORVRoot::create(Value(shared_from_this()));
  if (root_) addChild(root_->scene);
  Tools::create(ORVRoot::traceRoot());
}

void Main::deactivate() {
  // The listeners are added before the root is created, and an event arriving in between finds no
  // root to pause.
  if (root_) root_->pause();
}

void Main::activate() {
  if (root_) root_->resume();
}

}  // namespace orv
