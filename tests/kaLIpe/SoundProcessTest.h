#pragma once
// A sound manager on a test runtime, with the 1.5 s tone in the package folder as the
// sounds "test" and "tone" of the group "sounds" (folder "data/audio/sounds" under the
// data root "ORV"), and callbacks that log their name and the time.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kaLIpe/Media/SoundProcess.h"
#include "platform/display/MovieClip.h"
#include "platform/sound/HeadlessAudioOutput.h"
#include "platform/value/Record.h"
#include "support/TestRuntime.h"

namespace kaLIpe_test {

class SoundProcessTest : public testing_support::RuntimeTest {
 protected:
  SoundProcessTest();
  ~SoundProcessTest() override;

  // A manager linked to a root clip on the stage, as the core makes it, with the data root.
  void newManager();

  // The group "sounds" with the given sounds (each the tone), loaded.
  void registerSounds(const std::vector<std::string>& names = {"test"},
                      const std::string& group = "sounds",
                      platform::Value groupOptions = platform::Value::null());
  // A callback that logs "label@ms".
  platform::Value mark(const std::string& label);
  platform::Value play(const std::string& group, const std::string& name,
                       const platform::Value& options = platform::Value::null());
  // The play names of every listed play, group by group, as "group/sound/play".
  std::vector<std::string> listedPlays() const;
  static std::shared_ptr<platform::Record> playOf(const platform::Value& v) {
    return v.as<platform::Record>();
  }
  double channelVolume(const platform::Value& play) const;
  double channelPosition(const platform::Value& play) const;
  platform::HeadlessAudioOutput& output();
  double now() { return rt().clock().now(); }
  // Lines of an error block reported by the manager.
  static std::vector<std::string> soundError(const std::string& op,
                                             const std::vector<std::string>& lines);

  std::shared_ptr<platform::MovieClip> root;
  std::shared_ptr<kaLIpe::SoundProcess> sound;
  std::vector<std::string> log;
};

}  // namespace kaLIpe_test
