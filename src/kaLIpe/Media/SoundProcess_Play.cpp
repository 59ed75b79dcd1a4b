// Plays: starting a play record, its end (loops, chains, callbacks) and its operations
// Stop and Pause.
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/Media/SoundProcess_Settings.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/sound/Sound.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;
namespace settings = sound_settings;

namespace {

// The play settings a new record takes from its options, its sound and its group.
constexpr const char* kPlaySettings[] = {
    "start",  "end",     "loop",          "repetition",        "countdown",       "volumeDistance",
    "fadeIn", "fadeOut", "fonctionStart", "fonctionLoopStart", "fonctionLoopEnd", "fonctionEnd"};

// Tells which settings newPlayRecord fills with 0 when nothing sets them; the others stay absent
// from the record.
bool isCounted(const char* key) {
  const std::string_view k(key);
  return k == "start" || k == "end" || k == "loop" || k == "repetition" || k == "countdown";
}

// The plays of a sound other than `except`.
std::size_t otherPlays(const Record& sound, const Record* except) {
  auto* playing = sound.at("Playing").ptr<List>();
  if (!playing) return 0;
  // Plays are told apart by address, not by name, so a second play with the same name still
  // counts.
  std::size_t n = 0;
  for (const Value& p : playing->items())
    if (p.object() && p.object() != except) ++n;
  return n;
}

platform::SoundChannel* channelOf(const Record& play) {
  return play.at("channel").ptr<platform::SoundChannel>();
}

}  // namespace

void SoundProcess::registerPlayOperations(Table& t) {
  t.add("PlaySound", 1, 3, [](SoundProcess& s, const Args& a) {
    return s.PlaySound(arg(a, 0), arg(a, 1), arg(a, 2));
  });
}

Value SoundProcess::PlaySound(const Value& first, const Value& second, const Value& third) {
  if (second.isNothing() || second.isRecord()) return playSound("", textOf(first), second, false);
  return playSound(textOf(first), textOf(second), third, false);
}

Value SoundProcess::playSound(std::string group, const std::string& name, const Value& options,
                              bool countdownServed) {
  // findSound may change `group`, so the name as asked is kept: a delayed start looks the sound up
  // again from the original request.
  const std::string askedGroup = group;
  RecordPtr given = options.as<Record>();
  // newPlayRecord sets `same` on each record it makes, so a play record handed back for a repeat
  // or a chain is recognised here and reused instead of copied.
  const bool same = given && given->at("same").toBool();
  // The caller's options are never written to: a new play works on a copy.
  RecordPtr opts = same ? given : (given ? given->shallowCopy() : std::make_shared<Record>());
  // The name is the key in `PlayingList`, so an unnamed play needs one before it can be listed.
  if (!settings::isSet(opts->at("name"))) opts->put("name", Value(RandomWord()));

  RecordPtr sound = findSound(group, name, "PlaySound");
  if (!sound) return Value::null();
  const double load = sound->at("load").toNumber();
  if (load != 100) {
    TraceError("SoundProcess", "PlaySound",
               Value(platform::makeList(
                   {Value("Le son \"" + name + "\" dans le groupe \"" + group +
                          "\" n'a pas fini de se charger."),
                    Value("Il n'en est qu'à " + platform::numberToText(load) + "% pour le moment."),
                    Value("Il est recommandé de vérifier la variable \"Load\" ou d'utiliser la "
                          "méthode"),
                    Value("EndLoadLaunch() pour contrôler la fin du chargement des sons.")})));
    return Value::null();
  }
  // A record played again (a loop) does not count against itself.
  const Record* self = same ? opts.get() : nullptr;
  const std::size_t others = otherPlays(*sound, self);
  // For a sound that is not additive, one other listed play is enough to refuse, even a paused one
  // or one waiting for its next pass, since both stay in `Playing`.
  if (!sound->at("additive").toBool() && others > 0) return Value::null();

  // The load and additive checks above run both when the delay begins and when it is over, because
  // the timer calls playSound again. `limit` and `alone` are looked at only once the delay is
  // served, so a waiting start stops nobody yet.
  const double countdown = settings::number(settings::firstSet(opts.get(), *sound, "countdown"));
  if (countdown > 0 && !countdownServed) {
    // The delayed start is served once. A repeat stopped meanwhile stays stopped; one
    // paused meanwhile starts when it is resumed.
    PlayState* waiting = same ? listed(opts.get()) : nullptr;
    // Only a repeat is still listed at this point; a chained record was taken out of the lists by
    // endPlay, so it waits without this mark.
    if (waiting) waiting->waiting = true;
    const bool replay = waiting != nullptr;
    std::weak_ptr<SoundProcess> weak = weakSelf();
    platform::Runtime::current().loop().setTimeout(
        countdown, [weak, askedGroup, name, opts, replay] {
          auto manager = weak.lock();
          if (!manager) return;
          if (replay) {
            // A stop during the delay removes the entry, and a resume that already started the
            // repeat clears `waiting`; in both cases this timer must start nothing.
            PlayState* state = manager->listed(opts.get());
            if (!state || !state->waiting) return;
            if (opts->at("pause").toBool()) {
              state->repeatDue = true;
              return;
            }
            state->waiting = false;
          }
          manager->playSound(askedGroup, name, Value(opts), true);
        });
    return Value::null();
  }
  // 0 means no limit. With a limit of 3, a play starts beside two others and is refused beside
  // three.
  const double limit = settings::number(settings::firstSet(opts.get(), *sound, "limit"));
  if (limit != 0 && static_cast<double>(others) >= limit) return Value::null();
  if (settings::flagOn(settings::firstSet(opts.get(), *sound, "alone"))) {
    // The record being replayed is spared, or a repeat with `alone` would stop itself before
    // starting.
    stopGroup(group, self);
    if (same) opts->put("close", false);
  }

  RecordPtr play = same ? opts : newPlayRecord(opts, sound);
  if (same) {
    // A record handed back for a chain now belongs to the sound it plays.
    RecordPtr before = play->at("SoundObject").as<Record>();
    // This must come before `SoundObject` is replaced: unlist finds the lists to clean through it,
    // and would otherwise leave the play counted under its former sound.
    if (before && before != sound && listed(play.get())) unlist(play);
    play->put("SoundObject", Value(sound));
  }
  const std::string playName = play->at("name").toText();
  // A play with the same name loses its place in this table but stays in `Playing`, so it can
  // still be stopped through its sound or group.
  sound->at("PlayingList").ptr<Record>()->put(playName, Value(play));
  auto* playing = sound->at("Playing").ptr<List>();
  bool listed = false;
  // A repeat keeps its entry from the pass before; pushing it again would make one play count
  // twice against `limit`.
  for (const Value& p : playing->items()) listed = listed || p.object() == play.get();
  if (!listed) playing->push(Value(play));
  // The state must exist before listenToChannel and the end timer, since a play without an entry
  // counts as already ended.
  stateOf(play);

  const double start = settings::number(play->at("start"));
  const bool started = startChannel(play, sound, start);
  // PlayFunction is told even when no channel was obtained; it then receives a record whose
  // `channel` is null.
  launch(PlayFunction, {Value(play)});
  if (!started) {
    traceNoChannel(sound);
    // Undoes the listing made above, so that a failed start does not go on counting against
    // `additive` and `limit`.
    unlist(play);
    return Value::null();
  }
  // Sets the volume at once instead of leaving the first moments to the next turn of the frame
  // loop.
  applyVolume(play);
  giveOperations(play);
  const double end = settings::number(play->at("end"));
  if (end > 0) {
    std::weak_ptr<SoundProcess> weak = weakSelf();
    std::weak_ptr<Record> weakPlay = play;
    // The end point is a position in the sound, so the delay is measured from the start: start
    // 2000 and end 5000 give 3000 ms. The timer holds weak pointers only and does not prolong the
    // life of the play or the manager.
    stateOf(play).endTimer =
        platform::Runtime::current().loop().setTimeout(end - start, [weak, weakPlay] {
          auto manager = weak.lock();
          auto p = weakPlay.lock();
          if (!manager || !p) return;
          PlayState* state = manager->listed(p.get());
          if (!state) return;
          // This timer has already fired, so its id is dropped before endPlay, which would
          // otherwise try to clear it.
          state->endTimer = 0;
          manager->endPlay(p, false, true);
        });
  }
  listenToChannel(play);
  // Callbacks last: they may stop the play they are told about.
  launch(play->at("fonctionLoopStart"));
  // Repeats and chained sounds reuse the record and skip this callback, while `fonctionLoopStart`
  // above runs on each pass.
  if (!same) launch(play->at("fonctionStart"));
  return Value(play);
}

SoundProcess::RecordPtr SoundProcess::newPlayRecord(const RecordPtr& options,
                                                    const RecordPtr& sound) {
  RecordPtr play = options->shallowCopy();
  play->put("SoundObject", Value(sound));
  // Only the play's own level is stored; the volume of the sound is not copied in, because the
  // sound level is a separate factor of the final volume.
  play->put("volume", settings::levelOrFull(options->at("volume")));
  for (const char* key : kPlaySettings) {
    // The play options win over what the sound offers: a `loop` of 2 in the options hides a `loop`
    // of 5 on the sound. The result is fixed in the record, so later passes read the same settings
    // apart from what the play itself changes, such as the `loop` count.
    const Value v = settings::firstSet(options.get(), *sound, key);
    if (settings::isSet(v))
      play->put(key, v);
    else if (isCounted(key))
      play->put(key, 0);
  }
  // The chain is taken apart as it plays: the record keeps a list of its own.
  if (auto* chain = options->at("amalgam").ptr<List>())
    play->put("amalgam", Value(chain->shallowCopy()));
  else
    play->erase("amalgam");
  play->put("close", false);
  play->put("pause", false);
  play->put("same", true);
  return play;
}

bool SoundProcess::startChannel(const RecordPtr& play, const RecordPtr& sound, double startMs) {
  // The listener is removed with the current `channel` as its target, so this must run before that
  // member is replaced. It also comes before the old channel is stopped, so that no completion
  // from it can end the new pass.
  stopListening(play);
  // A record handed back while it still sounds does not leave that channel running.
  if (auto* old = channelOf(*play); old && old->playing()) old->stop();
  auto* file = sound->at("Sound").ptr<platform::Sound>();
  auto transform = play->at("transform").as<platform::SoundTransform>();
  const int repetition = static_cast<int>(settings::number(play->at("repetition")));
  auto channel = file ? file->play(startMs, repetition, transform.get()) : nullptr;
  play->put("channel", channel ? Value(channel) : Value::null());
  if (!channel) return false;
  // A transform given in the options is kept, else one is made after the start. Being on the
  // record, it is handed to the channel again at the next pass or on resuming.
  if (!transform) play->put("transform", Value(std::make_shared<platform::SoundTransform>()));
  return true;
}

void SoundProcess::traceNoChannel(const RecordPtr& sound) {
  TraceError(
      "SoundProcess", "PlaySound",
      Value(platform::makeList(
          {Value("Le son " + sound->at("name").toText() + " du groupe " +
                 sound->at("group").toText() + " n'a pas pus être lancé."),
           Value("Il se peut que trop de sons sature votre canal audio à ce moment là."),
           Value("NOTE : Si jamais vous n'etendez plus rien par la suite, il y a de forte "
                 "chance que ce soit car"),
           Value("votre canal audio est saturé de sons ayant de longs silences ( A la fin par "
                 "exemple )."),
           Value("Utilisez un logiciel de son pour vous assurer que vos sons sont calibrés "
                 "correctement.")})));
}

// ---- the end of a play ----

void SoundProcess::endPlay(const RecordPtr& play, bool forced, bool withCallbacks) {
  // Both the end timer and the completion of the channel lead here, as does a stop; once one of
  // them has taken the play out of the lists, a later one finds no entry and does nothing.
  PlayState* state = listed(play.get());
  if (!state) return;
  if (state->ending) {
    // A stop asked from one of its own end callbacks: the end goes on as a forced one.
    if (forced) state->forcedLater = true;
    return;
  }
  // A stopped play ends even while paused (its channel is already silent).
  if (play->at("pause").toBool() && !forced) return;
  state->ending = true;
  clearEndTimer(play);
  // With an end point the sound has usually more to play, so its channel must be cut. A natural
  // completion needs no stop.
  if (auto* channel = channelOf(*play);
      channel && (forced || settings::number(play->at("end")) > 0))
    channel->stop();
  if (withCallbacks) launch(play->at("fonctionLoopEnd"));
  // The callback may have removed the entry, which would leave the earlier pointer dangling, so
  // the state is looked up afresh.
  state = listed(play.get());
  if (!state) return;
  // Picks up a stop made inside `fonctionLoopEnd`, so the play does not repeat after its own
  // callback has stopped it.
  forced = forced || state->forcedLater;
  state->ending = false;
  state->forcedLater = false;

  const Value loop = play->at("loop");
  // `loop` counts the repeats still to come: 2 gives three passes, as it drops to 1, then to 0,
  // and the third end comes here. An infinite loop never does; it leaves only by a forced end or a
  // fade-out.
  if (!settings::isInfinite(loop) && settings::number(loop) <= 0) {
    auto chain = play->at("amalgam").as<List>();
    const bool chainLeft = chain && !chain->empty();
    // Out of the lists before its callback, which may stop or play sounds again.
    unlist(play);
    // While the chain still has sounds, `fonctionEnd` is held back; on a natural course it runs
    // after the last one.
    if (withCallbacks && !chainLeft) launch(play->at("fonctionEnd"));
    if (!forced && chainLeft) {
      const Value next = chain->at(0);
      // The entry is removed before playing because the same record, with the same chain, is
      // handed back; left in place, the sound would be chained again at each end.
      chain->erase(0);
      playSound(textOf(readMember(next, "group")), textOf(readMember(next, "name")), Value(play),
                false);
    }
    return;
  }
  // A forced end drops the remaining repeats, whatever `loop` still holds.
  if (forced) return unlist(play);
  if (play->at("close").toBool()) return;  // left to its fade-out
  if (!settings::isInfinite(loop)) play->put("loop", settings::number(loop) - 1);
  RecordPtr sound = play->at("SoundObject").as<Record>();
  if (!sound) return unlist(play);
  // The former value is put back afterwards, so a caller that had already set silence keeps it.
  const bool silenced = Silence;
  Chut(true);
  playSound(sound->at("group").toText(), sound->at("name").toText(), Value(play), false);
  Chut(silenced);
}

bool SoundProcess::stopPlay(const RecordPtr& play, bool withCallbacks) {
  // A play with a fade-out is only marked here and keeps sounding; `close` also keeps endPlay from
  // starting another pass in the meantime. Without a fade-out the end is immediate and forced,
  // which works on a paused play too.
  if (settings::number(play->at("fadeOut")) > 0) {
    play->put("close", true);
    return false;
  }
  endPlay(play, true, withCallbacks);
  return true;
}

void SoundProcess::pausePlay(const RecordPtr& play, const Value& state) {
  if (!listed(play.get())) return;
  const bool paused = play->at("pause").toBool();
  const bool wanted = state.isText() && state.asText() == "switch" ? !paused : state.toBool();
  // Pausing twice must not go further: the channel is already stopped, and reading it again could
  // overwrite the saved position.
  if (wanted == paused) return;
  if (wanted) {
    auto* channel = channelOf(*play);
    // The position is read before the channel stops, because resuming starts a new channel from
    // this value.
    play->put("position", channel ? channel->position() : 0.0);
    // Listening ends before the stop so that the halted channel cannot be taken for a finished
    // play.
    stopListening(play);
    if (channel) channel->stop();
    // An end point that falls while paused is dropped, and a resumed play is not cut.
    clearEndTimer(play);
    play->put("pause", true);
    return;
  }
  // Cleared before anything restarts: a delay still running checks `pause` when it falls, and
  // starts the repeat itself if the play has been resumed by then.
  play->put("pause", false);
  RecordPtr sound = play->at("SoundObject").as<Record>();
  if (PlayState* state = listed(play.get()); state && state->waiting) {
    // Between two passes: the repeat starts now if its delay is over, else when it is.
    if (!state->repeatDue || !sound) return;
    state->waiting = state->repeatDue = false;
    // The delay has been served during the pause, so it is passed as such; otherwise the play
    // would wait for its countdown a second time.
    playSound(sound->at("group").toText(), sound->at("name").toText(), Value(play), true);
    return;
  }
  // A channel cannot be continued once stopped, so the sound is started again at the saved
  // position instead of at `start`. If that fails, the play leaves the lists without running its
  // end callbacks.
  if (!sound || !startChannel(play, sound, settings::number(play->at("position")))) {
    if (sound) traceNoChannel(sound);
    unlist(play);
    return;
  }
  // The new channel has no listener yet; without this one, the resumed play would never learn of
  // its completion and would stay listed.
  listenToChannel(play);
}

// ---- bookkeeping ----

SoundProcess::PlayState& SoundProcess::stateOf(const RecordPtr& play) {
  if (PlayState* state = listed(play.get())) return *state;
  PlayState& state = plays_[play.get()];
  state.record = play;
  return state;
}

SoundProcess::PlayState* SoundProcess::listed(const Record* play) {
  auto it = plays_.find(play);
  if (it == plays_.end()) return nullptr;
  // An entry whose record has gone is stale, even if another record took its address.
  if (it->second.record.lock().get() != play) {
    // Dropping the entry here lets stateOf create a fresh one for the new record instead of
    // handing it the timer and flags of the old.
    plays_.erase(it);
    return nullptr;
  }
  return &it->second;
}

void SoundProcess::unlist(const RecordPtr& play) {
  // Both calls find their timer and listener through the entry in `plays_`, so they must come
  // before it is erased; afterwards they would do nothing and leave both active.
  stopListening(play);
  clearEndTimer(play);
  plays_.erase(play.get());
  RecordPtr sound = play->at("SoundObject").as<Record>();
  if (!sound) return;
  if (auto* playing = sound->at("Playing").ptr<List>()) {
    auto& items = playing->items();
    // Goes from the last item down, so erasing one does not shift those still to be checked.
    for (std::size_t i = items.size(); i-- > 0;)
      if (items[i].object() == play.get()) playing->erase(i);
  }
  // By identity: a later play may have taken the name.
  if (auto* byName = sound->at("PlayingList").ptr<Record>()) {
    const std::string name = play->at("name").toText();
    if (byName->at(name).object() == play.get()) byName->erase(name);
  }
}

void SoundProcess::clearEndTimer(const RecordPtr& play) {
  PlayState* state = listed(play.get());
  // An id of 0 stands for no timer, which makes repeated calls harmless.
  if (!state || !state->endTimer) return;
  platform::Runtime::current().loop().clearTimer(state->endTimer);
  state->endTimer = 0;
}

void SoundProcess::listenToChannel(const RecordPtr& play) {
  auto* channel = channelOf(*play);
  PlayState* state = listed(play.get());
  if (!channel || !state) return;
  // The handler is kept on the play record itself, so a strong pointer to that record would form a
  // cycle and keep it alive.
  std::weak_ptr<SoundProcess> weak = weakSelf();
  std::weak_ptr<Record> weakPlay = play;
  // Kept on the play record, heard on its channel.
  state->listening = AddEvents(Value(play),
                               Value(platform::Function::make(
                                   [weak, weakPlay](const Args&) {
                                     auto manager = weak.lock();
                                     auto p = weakPlay.lock();
                                     if (manager && p) manager->endPlay(p, false, true);
                                     return Value();
                                   },
                                   0, 1, "End")),
                               "SOUND_COMPLETE", "End", false,
                               Value(platform::makeRecord({{"target", play->at("channel")}})));
}

void SoundProcess::stopListening(const RecordPtr& play) {
  PlayState* state = listed(play.get());
  if (!state || !state->listening) return;
  // The flag is lowered first, so a second call finds nothing to remove.
  state->listening = false;
  RemoveEvents(Value(play), Value(), Value(), "End", true,
               Value(platform::makeRecord({{"target", play->at("channel")}, {"error", false}})));
}

void SoundProcess::giveOperations(const RecordPtr& play) {
  std::weak_ptr<SoundProcess> weak = weakSelf();
  std::weak_ptr<Record> weakPlay = play;
  // The function is stored in the record it acts on, hence the weak pointers. Called without an
  // argument it stops with callbacks. It returns true when the play was ended at once, and false
  // when a fade-out remains or the manager is gone.
  play->put("Stop", Value(platform::Function::make(
                        [weak, weakPlay](const Args& a) {
                          auto manager = weak.lock();
                          auto p = weakPlay.lock();
                          if (!manager || !p) return Value(false);
                          return Value(manager->stopPlay(p, a.empty() || a[0].toBool()));
                        },
                        0, 1, "Stop")));
  // Without an argument this toggles, as PauseSound does; any other value goes to pausePlay, which
  // ignores a state the play is already in.
  play->put("Pause", Value(platform::Function::make(
                         [weak, weakPlay](const Args& a) {
                           auto manager = weak.lock();
                           auto p = weakPlay.lock();
                           if (manager && p)
                             manager->pausePlay(p, a.empty() ? Value("switch") : a[0]);
                           return Value();
                         },
                         0, 1, "Pause")));
}

}  // namespace kaLIpe
