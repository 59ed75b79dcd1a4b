/*
 * Runs an application without a window, from a script of timed steps. Calls such as tap, drag and
 * snapshot only queue steps; run() then delivers the input due in each frame, advances the
 * runtime's loop and writes the pictures due. Snapshots render the stage into a canvas that is
 * kept between calls. The runtime is either borrowed or owned, and both constructors share the
 * same stage setup.
 */
#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <cmath>

#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/Stage.h"
#include "platform/graphics/DrawClasses.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessAlertPicture.h"
#include "platform/input/InputManager.h"
#include "platform/render/Renderer.h"

namespace platform {

// The virtual clock and the fixed seed replace whatever the environment gave, so that runs can be
// repeated with the same timing and random seed.
RuntimeSettings HeadlessHost::defaultSettings() {
  RuntimeSettings s = RuntimeSettings::fromEnvironment();
  s.virtualClock = true;
  s.randomSeed = 1;
  return s;
}

// The runtime is borrowed: it must outlive this host, and its clock setting is left as the caller
// chose it.
HeadlessHost::HeadlessHost(Runtime& runtime, const HeadlessOptions& options) : runtime_(&runtime) {
  setUp(options);
}

HeadlessHost::HeadlessHost(const HeadlessOptions& options, RuntimeSettings settings) {
  // Forced even if the caller's settings say otherwise; the random seed, in contrast, is kept as
  // passed.
  settings.virtualClock = true;
  owned_ = std::make_unique<Runtime>(std::move(settings));
  runtime_ = owned_.get();
  setUp(options);
}

HeadlessHost::~HeadlessHost() {
  canvas_.reset();
  // Null when the runtime was borrowed, so only a runtime made by this host is destroyed.
  owned_.reset();
}

void HeadlessHost::setUp(const HeadlessOptions& options) {
  StageSettings s;
  s.width = options.width;
  s.height = options.height;
  s.color = options.color;
  stage_ = &Stage::install(*runtime_, s);
  registerDrawClasses(runtime_->classes());
  runtime_->loop().setFrameRate(options.frameRate);
}

// All queuing goes through here. The order number records the sequence of calls, which decides
// between steps of one frame. touchId also carries the delta of a wheel step and the code of a key
// step.
void HeadlessHost::add(int frame, Step::Kind kind, Point at, int touchId,
                       std::filesystem::path file) {
  Step s;
  s.frame = frame;
  s.kind = kind;
  s.at = at;
  s.touchId = touchId;
  s.file = std::move(file);
  s.order = order_++;
  steps_.push_back(std::move(s));
}

// Press and release fall in successive frames, so the application runs one frame with the finger
// down.
void HeadlessHost::tap(int frame, Point at) {
  add(frame, Step::Kind::TouchBegin, at, 1);
  add(frame + 1, Step::Kind::TouchEnd, at, 1);
}

// A drag takes steps + 2 frames. From x 0 to 100 at frame 10 in 4 steps, the finger goes down in
// frame 10, moves to 25, 50, 75 and 100 in frames 11 to 14, and lifts in frame 15. A step count
// below 1 counts as 1.
void HeadlessHost::drag(int frame, Point from, Point to, int steps) {
  steps = std::max(1, steps);
  add(frame, Step::Kind::TouchBegin, from, 1);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    // A finger's move: touch events, and the pointer for the primary touch.
    add(frame + i, Step::Kind::TouchMove,
        {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, 1);
  }
  add(frame + steps + 1, Step::Kind::TouchEnd, to, 1);
}

void HeadlessHost::pinch(int frame, Point center, double startGap, double endGap, int steps) {
  steps = std::max(1, steps);
  // The gap is the distance between both fingers, so each stands half of it from the centre: with
  // centre x 200 and gap 100, at 150 and 250.
  auto at = [&](double gap, int side) { return Point{center.x + side * gap / 2, center.y}; };
  add(frame, Step::Kind::TouchBegin, at(startGap, -1), 1);
  add(frame, Step::Kind::TouchBegin, at(startGap, 1), 2);
  for (int i = 1; i <= steps; ++i) {
    const double gap = startGap + (endGap - startGap) * i / steps;
    add(frame + i, Step::Kind::TouchMove, at(gap, -1), 1);
    add(frame + i, Step::Kind::TouchMove, at(gap, 1), 2);
  }
  add(frame + steps + 1, Step::Kind::TouchEnd, at(endGap, -1), 1);
  add(frame + steps + 1, Step::Kind::TouchEnd, at(endGap, 1), 2);
}

void HeadlessHost::pointer(int frame, Point at, bool down) {
  add(frame, down ? Step::Kind::PointerDown : Step::Kind::PointerUp, at);
}

void HeadlessHost::wheel(int frame, Point at, int delta) {
  add(frame, Step::Kind::Wheel, at, delta);
}

void HeadlessHost::type(int frame, std::string text) {
  add(frame, Step::Kind::Text, {});
  // add() appends, so the step just queued is the last one; sorting waits until run().
  steps_.back().text = std::move(text);
}

void HeadlessHost::key(int frame, unsigned keyCode) {
  add(frame, Step::Kind::Key, {}, static_cast<int>(keyCode));
}

void HeadlessHost::snapshot(int frame, std::filesystem::path file) {
  add(frame, Step::Kind::Snapshot, {}, 0, std::move(file));
}

// The frame counter carries on from one call to the next, so steps name frames counted over all
// runs. A step queued for a frame already passed is never carried out.
void HeadlessHost::run(int frames) {
  // Sorting is repeated in each run, because steps may have been added since the last one.
  std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  for (int i = 0; i < frames; ++i) {
    ++frame_;
    // Input goes in before the frame is stepped, so that frame can react to it; snapshots wait
    // until afterwards and show the result.
    for (const Step& s : steps_)
      if (s.frame == frame_ && s.kind != Step::Kind::Snapshot) deliver(s);
    runtime_->loop().stepFrame();
    for (const Step& s : steps_)
      if (s.frame == frame_ && s.kind == Step::Kind::Snapshot) {
        // Only pictures that were really written are recorded; a failure is traced and the run
        // goes on.
        if (writeSnapshot(s.file)) written_.push_back(s.file);
      }
  }
}

void HeadlessHost::deliver(const Step& s) {
  InputManager& in = InputManager::of(*runtime_);
  switch (s.kind) {
    case Step::Kind::PointerDown:
      in.pointerDown(s.at.x, s.at.y);
      break;
    case Step::Kind::PointerMove:
      in.pointerMove(s.at.x, s.at.y);
      break;
    case Step::Kind::PointerUp:
      in.pointerUp(s.at.x, s.at.y);
      break;
    case Step::Kind::TouchBegin:
      in.touchBegin(s.touchId, s.at.x, s.at.y);
      break;
    case Step::Kind::TouchMove:
      in.touchMove(s.touchId, s.at.x, s.at.y);
      break;
    case Step::Kind::TouchEnd:
      in.touchEnd(s.touchId, s.at.x, s.at.y);
      break;
    case Step::Kind::Text:
      in.typeText(s.text);
      break;
    case Step::Kind::Key:
      // A key step is a full press within one frame, its code cast back from the touchId field.
      in.keyDown(static_cast<unsigned>(s.touchId));
      in.keyUp(static_cast<unsigned>(s.touchId));
      break;
    case Step::Kind::Wheel:
      in.wheel(s.at.x, s.at.y, s.touchId);
      break;
    case Step::Kind::Snapshot:
      break;
  }
}

// The same canvas is handed out on every call while the stage keeps its size, so the next render
// overwrites a picture that a caller still holds. The answer is null if no canvas could be
// created.
std::shared_ptr<BitmapData> HeadlessHost::render() {
  const int w = std::max(1, stage_->stageWidth()), h = std::max(1, stage_->stageHeight());
  if (!canvas_ || canvas_->width() != w || canvas_->height() != h)
    canvas_ = BitmapData::create(w, h, false, 0);
  if (!canvas_) return nullptr;
  Renderer::renderStage(*stage_, *canvas_);
  // An open native alert stands over the screen, as on a device.
  if (auto* alerts = dynamic_cast<HeadlessNativeAlert*>(runtime_->find<NativeAlert>()))
    if (const auto* top = alerts->top())
      Renderer::draw(*HeadlessAlertPicture::make(top->title, top->message, top->buttons, w, h),
                     *canvas_, Matrix());
  return canvas_;
}

bool HeadlessHost::writeSnapshot(const std::filesystem::path& file) {
  auto picture = render();
  // This text stands for the case where render() gave no picture; writePng puts its own reason in
  // its place when it fails.
  std::string error = "stage too large";
  if (!picture || !PictureCodec::writePng(*picture, file, error)) {
    runtime_->trace().write("snapshot " + file.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace platform
