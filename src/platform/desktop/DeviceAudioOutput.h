#pragma once
// Sound on the desktop: the mixer's voices mixed by a VoiceMixer and played through a
// GStreamer pipeline (the desktop's output, or a sink that plays to no device). The
// pipeline pulls blocks of a few milliseconds on its own thread, so the frame rate never
// starves it; positions and ends follow what the pipeline has played. When the device
// cannot play (no sound server or card), a trace says why and the sound goes to the
// silent sink, whose positions still advance in real time.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/MainLoop.h"
#include "platform/sound/AudioOutput.h"
#include "platform/sound/VoiceMixer.h"

typedef struct _GstElement GstElement;

namespace platform {

class DeviceAudioOutput : public AudioOutput {
 public:
  // Output frames per block the pipeline pulls (about 23 ms).
  static constexpr int kBlockFrames = 1024;
  // How often the loop looks for played ends (milliseconds).
  static constexpr double kFollowMs = 20;

  // "auto": the desktop's output, "null": the silent sink. Never null: without GStreamer
  // the headless output (on the runtime's clock) is answered, with a trace.
  static std::shared_ptr<AudioOutput> open(const std::string& sink);
  ~DeviceAudioOutput() override;

  bool start(int id, const Voice& voice, std::function<void()> ended) override;
  void stop(int id) override;
  double position(int id) const override;
  void setGain(int id, double volume, double pan) override;
  void setMasterVolume(double volume) override { mixer_.setMasterVolume(volume); }

  // "device" or "null": where the sound goes.
  const std::string& playing() const noexcept { return playing_; }
  const VoiceMixer& mixer() const noexcept { return mixer_; }

  struct Feed;

 private:
  DeviceAudioOutput() = default;
  bool build(bool device, std::string& error);
  void release();
  void follow();
  void updatePlayed() const;

  VoiceMixer mixer_;
  GstElement* pipeline_ = nullptr;
  std::string playing_;
  std::int64_t base_ = 0;  // mixed frames when the pipeline began
  std::map<int, std::function<void()>> ended_;
  MainLoop::TimerId timer_ = 0;
};

}  // namespace platform
