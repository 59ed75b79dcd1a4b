#pragma once
// The output of tests and of hosts without sound: a voice's position runs with the
// runtime's clock (virtual in tests), its end is a loop timer at the time it would end.
// Nothing is heard; what would sound can be inspected.

#include <map>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/sound/AudioOutput.h"

namespace platform {

class HeadlessAudioOutput : public AudioOutput {
 public:
  struct Playing {
    int id;
    double volume;  // channel volume times the master volume
    double pan;
    double positionMs;
  };

  ~HeadlessAudioOutput() override;
  bool start(int id, const Voice& voice, std::function<void()> ended) override;
  void stop(int id) override;
  double position(int id) const override;
  void setGain(int id, double volume, double pan) override;
  void setMasterVolume(double volume) override { master_ = volume; }

  double masterVolume() const noexcept { return master_; }
  // Running voices by id.
  std::vector<Playing> playing() const;
  // Voices started since creation.
  int startCount() const noexcept { return starts_; }

 private:
  struct State {
    Voice voice;
    double startedAt;
    MainLoop::TimerId timer;
  };
  std::map<int, State> voices_;
  double master_ = 1;
  int starts_ = 0;
};

}  // namespace platform
