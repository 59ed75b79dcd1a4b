/*
 * Simulates playback by arithmetic on the loop's clock. Starting a voice records the time and sets
 * one timer for its whole run; the position is worked out from the elapsed time when asked for.
 * Gains are only stored, for the list of playing voices to report.
 */
#include "platform/sound/HeadlessAudioOutput.h"

#include <cmath>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
double segmentMs(const AudioOutput::Voice& v) {
  return std::max(0.0, v.data->lengthMs() - v.startMs);
}
// A sound of 1000 ms started at 400 with 2 loops plays its 600 ms three times, 1800 ms in all.
// Negative loops count as 0.
double totalMs(const AudioOutput::Voice& v) {
  return segmentMs(v) * (1 + std::max(0, v.loops));
}
}  // namespace

HeadlessAudioOutput::~HeadlessAudioOutput() {
  if (Runtime* rt = Runtime::currentOrNull())
    for (auto& [id, s] : voices_) rt->loop().clearTimer(s.timer);
}

bool HeadlessAudioOutput::start(int id, const Voice& voice, std::function<void()> ended) {
  if (!voice.data) return false;
  // A voice already under this id is dropped with its timer, so its ended callback does not run.
  stop(id);
  MainLoop& loop = Runtime::current().loop();
  State s{voice, loop.clock().now(), 0};
  s.timer = loop.setTimeout(totalMs(voice), [this, id, ended = std::move(ended)] {
    // Erased before the callback, which may start a new voice under the same id.
    voices_.erase(id);
    ended();
  });
  voices_[id] = std::move(s);
  ++starts_;
  return true;
}

void HeadlessAudioOutput::stop(int id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().clearTimer(it->second.timer);
  voices_.erase(it);
}

double HeadlessAudioOutput::position(int id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return 0;
  const Voice& v = it->second.voice;
  const double elapsed = Runtime::current().clock().now() - it->second.startedAt;
  const double segment = segmentMs(v);
  // An empty segment must not reach fmod, which would give NaN.
  if (segment <= 0 || elapsed >= totalMs(v)) return v.data->lengthMs();
  // In a segment of 600 ms begun at 400, an elapsed 1500 leaves 300, so the position is 700.
  return v.startMs + std::fmod(elapsed, segment);
}

void HeadlessAudioOutput::setGain(int id, double volume, double pan) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.voice.volume = volume;
  it->second.voice.pan = pan;
}

std::vector<HeadlessAudioOutput::Playing> HeadlessAudioOutput::playing() const {
  std::vector<Playing> out;
  for (const auto& [id, s] : voices_)
    out.push_back(Playing{id, s.voice.volume * master_, s.voice.pan, position(id)});
  return out;
}

}  // namespace platform
