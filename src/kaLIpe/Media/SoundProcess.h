#pragma once
// The sound manager. Sounds live in named groups (`Sounds`: group name to a record of its
// options under `Parametres` and its sound records by name) and are loaded from files
// (or made from sound classes); noises (`Noises`) are named lists of sounds of which one,
// drawn at random, plays. A play is a record that carries its settings (each taken from
// the play options, else the sound, else the group), its channel and its operations
// `Stop` and `Pause`. The manager's own frame loop computes each play's volume (global,
// group, sound and play levels, distance, fades) and the mean load of all sounds; its
// delays (countdowns, end points) count in milliseconds.
//
// Construction: `SoundProcess::create(link)`.

#include <map>
#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/MainLoop.h"

namespace kaLIpe {

class SoundProcess : public MiscTools {
  PLATFORM_OBJECT(SoundProcess)
 public:
  static std::shared_ptr<SoundProcess> create(const Value& link = Value::null());
  SoundProcess();
  ~SoundProcess() override;

  // ---- Settings and the frame loop (SoundProcess.cpp) ----
  void EndLoadLaunch(const Value& callback);
  void PlayLaunch(const Value& callback);
  // The platform's global volume, 0 to 1.
  void SetAllVolume(const Value& factor = 1);
  // Stops every channel of the platform; the play records are not told.
  void StopAllSounds();
  void TellMe(const Value& total = false);
  // Marks the registry as filled (the archive loader calls it once it has registered
  // everything): from then on a registry without sounds counts as loaded. Every
  // registration marks it too.
  void endRegistration() { registered_ = true; }

  // ---- Groups and sounds (SoundProcess_Registry.cpp) ----
  void NewSoundGroup(const Value& name, const Value& options = Value::null());
  // (group, name, link, options), (name, link, options) in the group "Sounds", or
  // (groups, options) with a record of groups of sound records holding `link`.
  void NewSound(const Args& args);
  // The first form, typed (the options given, null for none).
  void NewSound(const Value& group, const Value& name, const Value& link, const Value& options);
  Value GetSound(const Value& group = Value::null(), const Value& name = Value::null());
  void cleanAllSounds();

  // ---- Plays (SoundProcess_Play.cpp) ----
  // (group, name, options), or (name, options) when the second argument is a record or
  // absent. The play record, or null (delayed, refused, failed).
  Value PlaySound(const Value& first, const Value& second = Value(), const Value& third = Value());

  // ---- Stopping and pausing (SoundProcess_Control.cpp) ----
  // (group, name, play, withCallbacks, options): a Boolean in place of the group, the
  // sound or the play is withCallbacks, and the argument after it the options.
  void StopSound(const Args& args);
  // (group, name, play, state): a Boolean or "switch" in place of the group, the sound or
  // the play is the state.
  void PauseSound(const Args& args);

  // ---- Noises (SoundProcess_Noise.cpp) ----
  void NewNoiseGroup(const Value& name);
  void NewNoise(const Value& group, const Value& name, const Value& choices);
  // (group, name, options) or (name, options).
  Value PlayNoise(const Value& first, const Value& second = Value(), const Value& third = Value());

  // ---- Fields ----
  double Volume = 100;
  double Load = 0;
  Value EndLoadFunction = Value::null();
  Value PlayFunction = Value::null();
  std::string rootLink;
  RecordPtr Sounds = std::make_shared<Record>();
  RecordPtr Noises = std::make_shared<Record>();

 private:
  using Table = OperationTable<SoundProcess>;
  static void registerFields(platform::ClassInfo& info);
  static void registerSettingOperations(Table& t);
  static void registerRegistryOperations(Table& t);
  static void registerPlayOperations(Table& t);
  static void registerControlOperations(Table& t);
  static void registerNoiseOperations(Table& t);

  // What the manager keeps of a running play beyond its record.
  struct PlayState {
    std::weak_ptr<Record> record;
    platform::MainLoop::TimerId endTimer = 0;
    bool listening = false;    // its channel's completion is registered
    bool ending = false;       // its end is being run
    bool forcedLater = false;  // stopped by one of its own end callbacks
    bool waiting = false;      // its repeat waits for its countdown
    bool repeatDue = false;    // that countdown fell while the play was paused
  };

  std::weak_ptr<SoundProcess> weakSelf();
  // Runs a launch element; `trailing` goes after the element's own arguments.
  void launch(const Value& element, const Args& trailing = {});
  // The per-frame loop: mean load, volumes, the end-of-load callback.
  void frameLoop();
  void registerFrameLoop();

  // Registry.
  RecordPtr groupRecord(const std::string& group) const;
  RecordPtr soundRecord(const std::string& group, const std::string& name) const;
  // The first group (in key order) holding a sound of that name; "" when none.
  std::string groupHolding(const std::string& name) const;
  RecordPtr ensureGroup(const std::string& group);
  void registerSound(const std::string& group, const std::string& name, const Value& link,
                     const Value& options);
  void loadSound(const RecordPtr& sound, const Value& link);
  void soundFailed(const RecordPtr& sound);
  // The sound record after the lookup traces of PlaySound (null when one was traced).
  RecordPtr findSound(std::string& group, const std::string& name, const char* operation);

  // Plays.
  Value playSound(std::string group, const std::string& name, const Value& options,
                  bool countdownServed);
  RecordPtr newPlayRecord(const RecordPtr& options, const RecordPtr& sound);
  bool startChannel(const RecordPtr& play, const RecordPtr& sound, double startMs);
  void traceNoChannel(const RecordPtr& sound);
  void endPlay(const RecordPtr& play, bool forced, bool withCallbacks);
  // Stop(withCallbacks) of a play record: true when it ended at once, false when it fades out.
  bool stopPlay(const RecordPtr& play, bool withCallbacks);
  void pausePlay(const RecordPtr& play, const Value& state);
  void unlist(const RecordPtr& play);
  void listenToChannel(const RecordPtr& play);
  void stopListening(const RecordPtr& play);
  void clearEndTimer(const RecordPtr& play);
  PlayState& stateOf(const RecordPtr& play);
  // The state of a listed play; null once it has left the lists.
  PlayState* listed(const Record* play);
  void giveOperations(const RecordPtr& play);

  // Volume of a play (SoundProcess_Volume.cpp): one fade step and the channel volume.
  void applyVolume(const RecordPtr& play);
  double distanceFactor(const Value& distance);
  double fadeFactor(const RecordPtr& play);

  // Stopping and pausing: the plays addressed by group, sound and play name.
  // Every play of the group but `except` stopped, with callbacks (`alone`).
  void stopGroup(const std::string& group, const Record* except);
  // The plays addressed by group, sound and play name (the groups of `exception` left out
  // when no group is given), each handed to `fn`.
  void forEachAddressed(const Value& group, const Value& name, const Value& play,
                        const Value& options, const std::function<void(const RecordPtr&)>& fn);

  std::map<const Record*, PlayState> plays_;
  bool registered_ = false;
};

}  // namespace kaLIpe
