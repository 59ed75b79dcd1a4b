/*
 * Hands out a fixed set of slots, where a slot number names both a channel here and its voice in
 * the audio output. Opening a sound takes the first empty slot, starts the voice and keeps a
 * shared reference, which holds the channel until it is released or everything is stopped. The end
 * of a voice comes back through a callback to the channel, which then releases its own slot.
 */
#include "platform/sound/SoundMixer.h"

#include "platform/core/Runtime.h"
#include "platform/sound/HeadlessAudioOutput.h"
#include "platform/sound/SoundChannel.h"

namespace platform {

SoundMixer::SoundMixer() : output_(std::make_shared<HeadlessAudioOutput>()) {}

SoundMixer::~SoundMixer() {
  stopAll();
}

SoundMixer& SoundMixer::current() {
  return Runtime::current().get<SoundMixer>();
}

void SoundMixer::setOutput(std::shared_ptr<AudioOutput> output) {
  if (!output) return;
  // The running voices belong to the old output, so they are stopped before it is replaced; the
  // new one then receives the current volume.
  stopAll();
  output_ = std::move(output);
  output_->setMasterVolume(volume_);
}

void SoundMixer::setVolume(double volume) {
  volume_ = std::max(0.0, volume);
  output_->setMasterVolume(volume_);
}

std::shared_ptr<SoundTransform> SoundMixer::soundTransform() const {
  return std::make_shared<SoundTransform>(volume_, 0);
}

void SoundMixer::stopAll() {
  for (int i = 0; i < kChannels; ++i)
    if (auto c = std::move(slots_[i])) {
      // The channel notes its position first, while the output still has the voice to ask.
      c->halted();
      output_->stop(i);
    }
}

int SoundMixer::channelsInUse() const {
  int n = 0;
  for (const auto& c : slots_) n += c ? 1 : 0;
  return n;
}

std::shared_ptr<SoundChannel> SoundMixer::open(const std::shared_ptr<const SoundData>& data,
                                               double startMs, int loops,
                                               const SoundTransform* transform) {
  int slot = 0;
  while (slot < kChannels && slots_[slot]) ++slot;
  if (slot == kChannels || !data) return nullptr;
  auto channel = std::make_shared<SoundChannel>(slot);
  // The channel is not playing yet, so this clamps and stores the values without reaching the
  // output.
  if (transform) channel->setSoundTransform(*transform);
  AudioOutput::Voice voice{data, std::max(0.0, startMs), std::max(0, loops), channel->volume(),
                           channel->pan()};
  // The output's callback holds a weak reference, so it does not keep the channel alive.
  std::weak_ptr<SoundChannel> weak = channel;
  if (!output_->start(slot, voice, [weak] {
        if (auto c = weak.lock()) c->ended();
      }))
    return nullptr;
  // The slot is filled after the output accepts the voice; a refusal leaves it free.
  slots_[slot] = channel;
  channel->started(data->lengthMs());
  return channel;
}

void SoundMixer::release(int slot) {
  if (slot >= 0 && slot < kChannels) slots_[slot].reset();
}

}  // namespace platform
