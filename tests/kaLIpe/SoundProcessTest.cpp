/*
 * Gives the sound tests a working manager, short ways to drive it and readable views of its state.
 * The constructor puts the audio files in place and calls newManager(); registerSounds() then has
 * to run before play(), because its frame is what loads the sounds. Callbacks made by mark() write
 * to the shared log, while listedPlays(), the channel readers and output() show what the registry
 * and the mixer hold.
 */
#include "SoundProcessTest.h"

#include "ToolkitTest.h"
#include "platform/display/Stage.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundMixer.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace kaLIpe_test {

using platform::Value;

namespace {
// 1.5 s of a 440 Hz tone (see tests/platform/SoundTest.cpp).
const std::filesystem::path kToneFile =
    std::filesystem::path(GUIDE_TEST_DATA) / "sound" / "tone.mp3";
}  // namespace

SoundProcessTest::SoundProcessTest() {
  const auto folder = dir() / "package" / "ORV" / "data" / "audio" / "sounds";
  std::filesystem::create_directories(folder);
  for (const char* name : {"test.mp3", "tone.mp3"})
    std::filesystem::copy_file(kToneFile, folder / name);
  newManager();
}

// The manager goes first, then the root leaves the stage, the same order as in newManager().
SoundProcessTest::~SoundProcessTest() {
  sound.reset();
  if (root && root->parent()) root->parent()->removeChild(root);
}

void SoundProcessTest::newManager() {
  sound.reset();
  if (root && root->parent()) root->parent()->removeChild(root);
  root = std::make_shared<platform::MovieClip>();
  root->setIsRoot(true);
  platform::Stage::current().addChild(root);
  sound = kaLIpe::SoundProcess::create(Value(root));
  sound->rootLink = "ORV";
  // Reading the traces empties them, so those of the set-up don't reach a test's checks.
  traces();
}

void SoundProcessTest::registerSounds(const std::vector<std::string>& names,
                                      const std::string& group, Value groupOptions) {
  if (groupOptions.isNothing())
    groupOptions = Value(platform::makeRecord({{"folder", "data/audio/sounds"}}));
  sound->NewSoundGroup(group, groupOptions);
  // Any name but "tone" gets the file "test", which is how "home" can be registered without a file
  // of its own.
  for (const auto& name : names)
    sound->NewSound(group, name, name == "tone" ? "tone" : "test", Value::null());
  // Loads the sounds and moves the clock on by one frame.
  loop().stepFrame();
  traces();
}

Value SoundProcessTest::mark(const std::string& label) {
  // The label is copied, but the fixture is held by pointer and must outlive the callback.
  return Value(platform::Function::make(
      [this, label](const platform::Args&) {
        log.push_back(label + "@" + std::to_string(rt().clock().getTimer()));
        return Value();
      },
      0, -1, label));
}

Value SoundProcessTest::play(const std::string& group, const std::string& name,
                             const Value& options) {
  return sound->PlaySound(group, name, options);
}

std::vector<std::string> SoundProcessTest::listedPlays() const {
  std::vector<std::string> out;
  for (const auto& g : sound->Sounds->keys()) {
    auto* group = sound->Sounds->at(g).ptr<platform::Record>();
    // cleanAllSounds() leaves a group's key with null in it.
    if (!group) continue;
    for (const auto& s : group->keys()) {
      auto* rec = group->at(s).ptr<platform::Record>();
      // "Parametres" sits among the sounds of a group but is not one.
      if (!rec || s == "Parametres") continue;
      for (const Value& p : rec->at("Playing").ptr<platform::List>()->items())
        out.push_back(g + "/" + s + "/" + p.get("name").toText());
    }
  }
  return out;
}

double SoundProcessTest::channelVolume(const Value& play) const {
  auto* c = play.get("channel").ptr<platform::SoundChannel>();
  // -1 stands for a play without a channel.
  return c ? c->volume() : -1;
}

double SoundProcessTest::channelPosition(const Value& play) const {
  auto* c = play.get("channel").ptr<platform::SoundChannel>();
  return c ? c->position() : -1;
}

platform::HeadlessAudioOutput& SoundProcessTest::output() {
  // The cast is unchecked: the runtime must have given the mixer a headless output.
  return static_cast<platform::HeadlessAudioOutput&>(platform::SoundMixer::current().output());
}

std::vector<std::string> SoundProcessTest::soundError(const std::string& op,
                                                      const std::vector<std::string>& lines) {
  return errorBlock("SoundProcess", op, lines, "SoundProcess");
}

}  // namespace kaLIpe_test
