/*
 * Answers for one slot of the mixer. While the channel plays, its position is read from the
 * current runtime's audio output and gain changes are passed on to it; otherwise both rest on
 * values kept here. Playing finishes by one of three routes: stop for a caller, halted for the
 * mixer's stop-all, or ended for the output's callback. Each route records the final position and
 * clears playing_.
 */
#include "platform/sound/SoundChannel.h"

#include "platform/core/Runtime.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

const ClassInfo& SoundChannel::staticClassInfo() {
  static ClassInfo info("SoundChannel", &EventDispatcher::staticClassInfo(), "media", false);
  static const bool built = [] {
    info.prop<SoundChannel>("position", [](SoundChannel& c) { return c.position(); });
    info.prop<SoundChannel>(
        "soundTransform", [](SoundChannel& c) { return Value(c.soundTransform()); },
        [](SoundChannel& c, const Value& v) {
          // A value that holds no SoundTransform is ignored, and the channel keeps its present
          // volume and pan.
          if (auto* t = v.ptr<SoundTransform>()) c.setSoundTransform(*t);
        });
    info.def<SoundChannel>(
        {"stop"},
        [](SoundChannel& c, const Args&) {
          c.stop();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

SoundChannel::~SoundChannel() = default;

double SoundChannel::position() const {
  if (!playing_) return stoppedAt_;
  Runtime* rt = Runtime::currentOrNull();
  SoundMixer* mixer = rt ? rt->find<SoundMixer>() : nullptr;
  return mixer ? mixer->output().position(slot_) : stoppedAt_;
}

std::shared_ptr<SoundTransform> SoundChannel::soundTransform() const {
  return std::make_shared<SoundTransform>(volume_, pan_);
}

void SoundChannel::setSoundTransform(const SoundTransform& t) {
  volume_ = std::max(0.0, t.volume);
  pan_ = std::clamp(t.pan, -1.0, 1.0);
  // Before the voice starts the values are just stored; SoundMixer::open reads them back, clamped,
  // when it builds the voice.
  if (!playing_) return;
  if (Runtime* rt = Runtime::currentOrNull())
    if (SoundMixer* mixer = rt->find<SoundMixer>()) mixer->output().setGain(slot_, volume_, pan_);
}

void SoundChannel::stop() {
  if (!playing_) return;
  // The position is taken while playing_ is still true and the voice still exists; after that,
  // position() would answer with the old stoppedAt_.
  stoppedAt_ = position();
  playing_ = false;
  if (Runtime* rt = Runtime::currentOrNull())
    if (SoundMixer* mixer = rt->find<SoundMixer>()) {
      mixer->output().stop(slot_);
      mixer->release(slot_);
    }
}

void SoundChannel::halted() {
  if (!playing_) return;
  // The slot and the voice are left alone here, because SoundMixer::stopAll clears both itself.
  stoppedAt_ = position();
  playing_ = false;
}

void SoundChannel::ended() {
  auto self = shared_from_this();  // the mixer drops its reference below
  playing_ = false;
  stoppedAt_ = endPosition_;
  if (Runtime* rt = Runtime::currentOrNull())
    if (SoundMixer* mixer = rt->find<SoundMixer>()) mixer->release(slot_);
  // The slot is freed before the event goes out, so a listener can start another sound in it.
  dispatch(events::kSoundComplete);
}

}  // namespace platform
