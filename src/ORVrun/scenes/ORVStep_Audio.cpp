// A page's commentary: the sound loaded with the page, played, paused, sought by its head
// and stopped at its end; the page's audio bar and the viewer's audio panel show the one
// state.
#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/StepTools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/InteractiveObject.h"
#include "platform/input/PointerEvent.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;

namespace {

// Length in frames of the head's glide home in stopAudio, before ORVCore::byFps converts it.
constexpr int kHeadFrames = 10;

// The result is above zero whatever the control: a missing clip, or a scale of zero or less,
// counts as 1, so the drag code can divide by it.
double scaleOf(const Value& control) {
  auto* d = kaLIpe::displayOf(control);
  return d && d->scaleX() > 0 ? d->scaleX() : 1;
}

// The pointer's x in design units: the event's when it has one, else the core's record.
double pointerX(const Value& event) {
  // The event's stageX is divided by the screen ratio: 300 at a ratio of 2 gives 150. With no
  // screen, or a ratio of zero or less, it passes unchanged.
  if (const auto* e = event.ptr<platform::PointerEvent>()) {
    const double ratio = ORVCore::screen() ? ORVCore::screen()->at("ratio").toNumber() : 1;
    return ratio > 0 ? e->stageX / ratio : e->stageX;
  }
  return ORVCore::mouse().x;
}

}  // namespace

// ---- Definition ----

// The time at the right edge, the line from the play button to the time, the head at the
// line's start.
void ORVStep::layoutAudioControl(const Value& control, double scale, bool withBack) {
  auto* play = part(control, {"_ButtonPlay"});
  auto* line = part(control, {"_Line"});
  auto* head = part(control, {"_ButtonHead"});
  auto* time = part(control, {"_Text"});
  // The four parts are placed relative to one another, so with one absent nothing is moved at all.
  if (!play || !line || !head || !time) {
    ORVCore::tError("ORVStep.defineAudioBar", "an audio control lacks one of its parts");
    return;
  }
  // Parts are placed in the control's own units, hence the division by its scale. With a stage of
  // 1000, a scale of 2, a time 60 wide, a head 20 wide and a button 40 wide at x 0, W is 500, the
  // time goes to 440, and the line starts at 50 and is 380 wide.
  const double W = stageWidth() / scale;
  time->setX(W - time->width());
  // A margin as wide as the head on each side keeps it clear of the button and the time.
  const double gap = head->width() / 2;
  line->setX(play->x() + play->width() + gap);
  line->setY(head->y());
  // On a narrow stage the difference can fall below zero. The floor of 1 keeps the clamp in
  // loopAudio valid, which needs its lower bound not above its upper one.
  line->setWidth(std::max(1.0, time->x() - gap - line->x()));
  head->setX(line->x());
  if (withBack)
    if (auto* back = part(control, {"_Back"})) back->setWidth(W);
}

void ORVStep::defineAudioBar() {
  const double s = layout("DESIGN_PAGE_AUDIO_SIZE");
  if (auto* bar = kaLIpe::displayOf(pageAudio)) {
    bar->setScaleX(s);
    bar->setScaleY(s);
    layoutAudioControl(pageAudio, s, true);
  }
  // The viewer's panel is created here, so defineAudioEvents has to run after this method to find
  // its buttons.
  pictureAudio = make("DesignPictureAudio");
  pictureDescription = make("DesignPictureDescription");
  if (auto* panel = kaLIpe::displayOf(pictureAudio)) {
    panel->setScaleX(s);
    panel->setScaleY(s);
    layoutAudioControl(pictureAudio, s, true);
  }
  if (auto* panel = kaLIpe::displayOf(pictureDescription)) {
    const double d = layout("DESIGN_PAGE_PICTURE_SIZE");
    panel->setScaleX(d);
    panel->setScaleY(d);
  }
  // The panel is handed to the picture window's layer as a member here; putting it on the display
  // is left to resetAudio, page by page.
  const Value layer = clipValueAt(ORVCore::windowPicture(), {"_Audio"});
  writeMember(layer, "pictureAudio", pictureAudio);
  writeMember(layer, "pictureDescription", pictureDescription);
}

void ORVStep::defineAudioEvents() {
  auto owner = core();
  const auto& misc = ORVCore::Misc();
  if (!owner || !misc) return;
  // Both controls get the same handlers and act on one sound, so either can pause what the other
  // started.
  for (const Value& control : {pageAudio, pictureAudio}) {
    const Value play = clipValueAt(control, {"_ButtonPlay", "_Play"});
    const Value pause = clipValueAt(control, {"_ButtonPlay", "_Pause"});
    const Value head = clipValueAt(control, {"_ButtonHead"});
    misc->AddEvents(play, stepWithEvent(&ORVStep::upPlay, "playAudio"), "MOUSE_UP",
                    "StepAudioPlay");
    misc->AddEvents(pause, stepWithEvent(&ORVStep::upPause, "pauseAudio"), "MOUSE_UP",
                    "StepAudioPause");
    std::weak_ptr<ORVStep> weak = weakSelf();
    // The handler keeps this flag instead of the clip; downAudioHead picks the control and its
    // grab record from it.
    const bool panel = control == pictureAudio;
    misc->AddEvents(head,
                    Value(platform::Function::make(
                        [weak, panel](const platform::Args& a) {
                          if (auto self = weak.lock())
                            self->downAudioHead(panel, pointerX(platform::arg(a, 0)));
                          return Value();
                        },
                        0, -1, "downAudioHead")),
                    "MOUSE_DOWN", "StepAudioHead");
    for (const Value& button : {play, pause, head}) owner->applyButtonEffect(button, "step");
  }
  // The release is taken globally because the pointer may have left the head by then. upAudioHead
  // ignores releases that end no drag.
  owner->addGlobalUp("StepAudioHead", step(&ORVStep::upAudioHead, "upAudioHead"), "step");
  defineViewerEvents();
}

// ---- Loading, reset and cleaning with the page ----

bool ORVStep::loadAudio() {
  const std::string file = attribute(actualStepPage, "audio");
  if (file.empty()) return false;
  auto sound = std::make_shared<platform::Sound>();
  actualAudio = sound;
  const Value done = pageLoadEnd("audio");
  std::weak_ptr<ORVStep> weak = weakSelf();
  // The build number ties the failure handler to this page: if another page has been built
  // meanwhile, its sound and its audio flag are left alone.
  const unsigned build = pageBuild_;
  const std::string address = actualPath + "audio/" + file;
  sound->addEventListener(platform::events::kComplete, Value(platform::Function::make(
                                                           [done](const platform::Args&) {
                                                             done.call({});
                                                             return Value();
                                                           },
                                                           0, -1, "audioLoaded")));
  // A commentary that cannot be loaded leaves the page without its bar, finished.
  sound->addEventListener(platform::events::kIoError,
                          Value(platform::Function::make(
                              [weak, done, build, address](const platform::Args&) {
                                auto self = weak.lock();
                                if (self && self->pageBuild_ == build) {
                                  self->tError("loadAudio", "no commentary at " + address);
                                  self->actualAudio.reset();
                                  self->dataContain.audio = false;
                                }
                                // Called on failure too, outside the build test, so the load
                                // counted by pageLoadEnd is closed either way.
                                done.call({});
                                return Value();
                              },
                              0, -1, "audioFailed")));
  // Started after both listeners are in place, so neither outcome can be missed.
  sound->load(address);
  return true;
}

void ORVStep::resetAudio() {
  const Value layer = clipValueAt(ORVCore::windowPicture(), {"_Audio"});
  auto* layerClip = dynamic_cast<platform::InteractiveObject*>(kaLIpe::displayOf(layer));
  // Both are needed: a failed load clears the flag and the sound, and the panel is then taken off
  // below.
  const bool has = dataContain.audio && actualAudio;
  if (has) {
    placeHeads(0);
    showPlaying(false);
    dataAudioHead = dataAudioPictureHead = AudioHead{};
    if (!isOn(layer, pictureAudio)) addTo(layer, pictureAudio);
  } else {
    takeOff(pictureAudio);
  }
  if (layerClip) {
    // Without a commentary the layer and its children stop taking the pointer.
    layerClip->setMouseEnabled(has);
    if (auto* box = dynamic_cast<platform::DisplayObjectContainer*>(layerClip))
      box->setMouseChildren(has);
    layerClip->setAlpha(1);
  }
  valueAlphaAudio = 1;
}

// The channel is stopped before its sound is closed. Position and grabs are cleared as well, or
// the next page's commentary would start where this one was paused and a late release would start
// it.
void ORVStep::cleanAudio() {
  if (actualAudioChannel) actualAudioChannel->stop();
  actualAudioChannel.reset();
  if (actualAudio) actualAudio->close();
  actualAudio.reset();
  actualTimeAudio.clear();
  actualAudioPosition = 0;
  memoAudioPosition.clear();
  dataAudioHead.active = dataAudioPictureHead.active = false;
}

// ---- Play, pause, stop ----

double ORVStep::audioLength() const {
  return actualAudio ? actualAudio->length() : 0;
}

double ORVStep::audioPosition() const {
  // While a channel exists its own position counts; otherwise the one kept by pauseAudio, or 0
  // after stopAudio.
  return actualAudioChannel ? actualAudioChannel->position() : actualAudioPosition;
}

void ORVStep::playAudio(const Value&, double position, bool force) {
  // An open channel means the sound is already playing, so a second call changes nothing. Calls
  // that do not come from a click must pass force.
  if (actualAudioChannel || !(ORVCore::mouse().click || force)) return;
  if (!dataContain.audio || !actualAudio || !actualAudio->loaded()) return;
  // A negative position means resume: after a pause at 12000 it starts at 12000, while an explicit
  // 0 starts from the beginning.
  const double start = position >= 0 ? position : std::max(0.0, actualAudioPosition);
  actualAudioChannel = actualAudio->play(start);
  if (!actualAudioChannel) {
    tError("playAudio", "no sound channel is free");
    return;
  }
  showPlaying(true);
  // Reads from an earlier play must not enter the stuck test of loopAudio.
  memoAudioPosition.clear();
}

// A pointer to playAudio would carry no default arguments, so the button is bound to this
// one-argument form; upPause does the same for pauseAudio.
void ORVStep::upPlay(const Value& event) {
  playAudio(event);
}

void ORVStep::upPause(const Value& event) {
  pauseAudio(event);
}

void ORVStep::pauseAudio(const Value&, bool force) {
  if (!actualAudioChannel || !(ORVCore::mouse().click || force)) return;
  // Read before the channel is dropped, since playAudio resumes from it.
  actualAudioPosition = actualAudioChannel->position();
  actualAudioChannel->stop();
  actualAudioChannel.reset();
  showPlaying(false);
}

void ORVStep::stopAudio(const Value&) {
  // A paused commentary has no channel, so this returns at once and the paused position is kept.
  if (!actualAudioChannel) return;
  actualAudioPosition = 0;
  actualAudioChannel->stop();
  actualAudioChannel.reset();
  showPlaying(false);
  for (const Value& control : {pageAudio, pictureAudio})
    setText(clipValueAt(control, {"_Text"}), timeText(0));
  // Grabbing is barred while the heads glide home, as a drag and the transition would both set x.
  // The arrival of the page bar's head allows it again for both.
  dataAudioHead.dragActive = dataAudioPictureHead.dragActive = false;
  const auto& misc = ORVCore::Misc();
  std::weak_ptr<ORVStep> weak = weakSelf();
  for (const Value& control : {pageAudio, pictureAudio}) {
    auto* line = part(control, {"_Line"});
    const Value head = clipValueAt(control, {"_ButtonHead"});
    if (!line || head.isNothing() || !misc) continue;
    Value arrived = Value::null();
    if (control == pageAudio)
      arrived = Value(platform::Function::make(
          [weak](const platform::Args&) {
            if (auto self = weak.lock())
              self->dataAudioHead.dragActive = self->dataAudioPictureHead.dragActive = true;
            return Value();
          },
          0, -1, "headHome"));
    misc->Next("transitionPosition", head, Value(platform::makeRecord({{"x", line->x()}})),
               ORVCore::byFps(kHeadFrames), -100, arrived);
  }
}

void ORVStep::showPlaying(bool playing) {
  for (const Value& control : {pageAudio, pictureAudio}) {
    show(clipValueAt(control, {"_ButtonPlay", "_Play"}), !playing);
    show(clipValueAt(control, {"_ButtonPlay", "_Pause"}), playing);
  }
}

void ORVStep::placeHeads(double ms) {
  const double length = audioLength();
  for (const Value& control : {pageAudio, pictureAudio}) {
    auto* line = part(control, {"_Line"});
    auto* head = part(control, {"_ButtonHead"});
    if (line && head) head->setX(line->x() + (length > 0 ? line->width() * ms / length : 0));
    setText(clipValueAt(control, {"_Text"}), timeText(ms));
  }
}

// ---- Each frame ----

void ORVStep::loopAudio() {
  if (actualAudioChannel) {
    const double p = actualAudioChannel->position();
    placeHeads(p);
    // Ended when the sound has played to its end, or when the position read now is the
    // one read ten frames ago (a sound stuck where it is).
    if (!actualAudioChannel->playing() ||
        (memoAudioPosition.size() >= 9 && p == memoAudioPosition.front())) {
      stopAudio();
      return;
    }
    // The list holds at most ten reads, oldest first. As the test above wants nine earlier ones, a
    // stuck sound is noticed at the tenth read after play at the soonest.
    memoAudioPosition.push_back(p);
    if (memoAudioPosition.size() > 10) memoAudioPosition.erase(memoAudioPosition.begin());
    return;
  }
  // With no channel open, the head follows the pointer while grabbed. The other control stays as
  // it was until play resumes and placeHeads moves both.
  const bool bar = dataAudioHead.active;
  if (!bar && !dataAudioPictureHead.active) return;
  const Value control = bar ? pageAudio : pictureAudio;
  const AudioHead& grab = bar ? dataAudioHead : dataAudioPictureHead;
  auto* line = part(control, {"_Line"});
  auto* head = part(control, {"_ButtonHead"});
  if (!line || !head) return;
  const double width = std::max(1.0, line->width());
  setText(clipValueAt(control, {"_Text"}),
          timeText(audioLength() * (head->x() - line->x()) / width));
  const double x = ORVCore::mouse().x / scaleOf(control) + grab.shift;
  head->setX(std::clamp(x, line->x(), line->x() + line->width()));
}

// ---- Seeking by the head ----

void ORVStep::downAudioHead(bool panel, double pointer) {
  AudioHead& grab = panel ? dataAudioPictureHead : dataAudioHead;
  const Value control = panel ? pictureAudio : pageAudio;
  auto* head = part(control, {"_ButtonHead"});
  if (!grab.dragActive || grab.active || !isActive || !head) return;
  // The sound must be paused first, because loopAudio follows the pointer only while no channel is
  // open. It is forced since a press is not yet a click.
  pauseAudio(Value(), true);
  // Keeps the head from jumping under the pointer. At scale 2, a head at 100 pressed at 210 gives
  // a shift of -5; the pointer at 250 then puts it at 120.
  grab.shift = head->x() - pointer / scaleOf(control);
  grab.active = true;
}

void ORVStep::upAudioHead() {
  if (!dataAudioHead.active && !dataAudioPictureHead.active) return;
  const Value control = dataAudioHead.active ? pageAudio : pictureAudio;
  auto* line = part(control, {"_Line"});
  auto* head = part(control, {"_ButtonHead"});
  // The reverse of placeHeads: a head 75 along a line of 300 gives 15000 of 60000.
  const double at =
      line && head ? audioLength() * (head->x() - line->x()) / std::max(1.0, line->width()) : 0;
  dataAudioHead.active = dataAudioPictureHead.active = false;
  // Play starts from the new place even if the commentary was paused before the drag; forced, so
  // it does not depend on the click state.
  playAudio(Value(), std::max(0.0, at), true);
}

}  // namespace orv
