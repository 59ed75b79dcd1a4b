/*
 * Plays the mixer's voices through a GStreamer pipeline that asks for data on its own thread.
 * open() tries the device pipeline, then one ending in a fake sink, then settles for a headless
 * output. Once playing, the pipeline's thread mixes blocks in Feed::needData(), while a repeating
 * loop timer runs follow() to report ended voices. Both sides use mixer_ and base_, the latter
 * tying the mixer's running frame count to the current pipeline's clock, which begins at zero. A
 * pipeline must be released before another is built.
 */
#include "platform/desktop/DeviceAudioOutput.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include "platform/core/Runtime.h"
#include "platform/sound/HeadlessAudioOutput.h"

namespace platform {

namespace {

void trace(const std::string& line) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("sound: " + line);
}

bool gstreamerReady(std::string& error) {
  // Initialisation is tried once per process; the kept failure text gives later calls the same
  // reason.
  static std::string failure;
  static const bool ready = [] {
    GError* e = nullptr;
    if (gst_init_check(nullptr, nullptr, &e)) return true;
    failure = e ? e->message : "cannot start GStreamer";
    if (e) g_error_free(e);
    return false;
  }();
  error = failure;
  return ready;
}

// The first error the pipeline reported, if any.
std::string pipelineError(GstElement* pipeline) {
  GstBus* bus = gst_element_get_bus(pipeline);
  std::string text;
  if (GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
    GError* e = nullptr;
    gst_message_parse_error(m, &e, nullptr);
    text = e ? e->message : "playback error";
    if (e) g_error_free(e);
    gst_message_unref(m);
  }
  gst_object_unref(bus);
  return text;
}

// The desktop's output stands in a fake sink when no server or card takes the sound.
bool playsToFakeSink(GstElement* pipeline) {
  bool fake = false;
  // The search goes into nested bins, because autoaudiosink keeps the sink it chose as a child of
  // its own.
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    GstElementFactory* f = gst_element_get_factory(element);
    fake = fake ||
           (f && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(f)), "fakesink") == 0);
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return fake;
}

}  // namespace

struct DeviceAudioOutput::Feed {
  // The pipeline's thread wants data: one block of the mix.
  static void needData(GstAppSrc* src, guint, gpointer self) {
    auto* out = static_cast<DeviceAudioOutput*>(self);
    auto& mixer = out->mixer_;
    const gsize bytes = kBlockFrames * VoiceMixer::kChannels * sizeof(std::int16_t);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    // Read before mix() advances the count, so the block is stamped with its start. With base_ at
    // 5000 and 7048 frames mixed, this is 2048, about 46 ms at 44100 Hz.
    const std::int64_t at = mixer.mixed() - out->base_;
    mixer.mix(reinterpret_cast<std::int16_t*>(map.data), kBlockFrames);
    gst_buffer_unmap(buffer, &map);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(static_cast<guint64>(at), GST_SECOND,
                                                   static_cast<guint64>(mixer.rate()));
    GST_BUFFER_DURATION(buffer) =
        gst_util_uint64_scale(kBlockFrames, GST_SECOND, static_cast<guint64>(mixer.rate()));
    gst_app_src_push_buffer(src, buffer);
  }
};

std::shared_ptr<AudioOutput> DeviceAudioOutput::open(const std::string& sink) {
  std::string error;
  if (!gstreamerReady(error)) {
    trace("no sound output (" + error + "); sounds are silent");
    return std::make_shared<HeadlessAudioOutput>();
  }
  std::shared_ptr<DeviceAudioOutput> out(new DeviceAudioOutput());
  // A failed build() can leave a pipeline behind; release() clears it, so the null pointer sends
  // the next test on to the fake sink. Asking for "null" reaches that test directly.
  if (sink != "null" && !out->build(true, error)) {
    trace("no audio device (" + error + "); sounds play silently");
    out->release();
  }
  if (!out->pipeline_ && !out->build(false, error)) {
    trace("no sound output (" + error + "); sounds are silent");
    return std::make_shared<HeadlessAudioOutput>();
  }
  return out;
}

bool DeviceAudioOutput::build(bool device, std::string& error) {
  GError* e = nullptr;
  const char* description = device
                                ? "appsrc name=src ! audioconvert ! audioresample ! autoaudiosink"
                                : "appsrc name=src ! fakesink sync=true";
  pipeline_ = gst_parse_launch(description, &e);
  if (!pipeline_) {
    error = e ? e->message : "cannot make the pipeline";
    if (e) g_error_free(e);
    return false;
  }
  // The parser can return a pipeline and still set an error for a recoverable problem.
  if (e) g_error_free(e);
  // Set before the pipeline plays, since needData() reads it on the other thread as soon as data
  // is wanted.
  base_ = mixer_.mixed();
  GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline_), "src");
  GstCaps* caps =
      gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT,
                          static_cast<int>(mixer_.rate()), "channels", G_TYPE_INT,
                          VoiceMixer::kChannels, "layout", G_TYPE_STRING, "interleaved", nullptr);
  g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, "is-live", FALSE, "block", FALSE,
               "max-bytes", static_cast<guint64>(2 * kBlockFrames * VoiceMixer::kChannels * 2),
               nullptr);
  gst_caps_unref(caps);
  GstAppSrcCallbacks callbacks{};
  callbacks.need_data = Feed::needData;
  gst_app_src_set_callbacks(GST_APP_SRC(src), &callbacks, this, nullptr);
  gst_object_unref(src);
  // Waits up to five seconds for the state change. Only an outright failure counts; a pipeline
  // still changing state by then is accepted.
  if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ||
      gst_element_get_state(pipeline_, nullptr, nullptr, 5 * GST_SECOND) ==
          GST_STATE_CHANGE_FAILURE) {
    error = pipelineError(pipeline_);
    if (error.empty()) error = "the output does not start";
    return false;
  }
  error = pipelineError(pipeline_);
  if (!error.empty()) return false;
  if (device && playsToFakeSink(pipeline_)) {
    error = "no sound server or card takes the sound";
    return false;
  }
  playing_ = device ? "device" : "null";
  return true;
}

void DeviceAudioOutput::release() {
  if (!pipeline_) return;
  // Going to the NULL state ends the streaming thread, so needData() no longer touches this object
  // afterwards.
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(pipeline_);
  pipeline_ = nullptr;
}

DeviceAudioOutput::~DeviceAudioOutput() {
  // The timer's callback holds this object's address, so it must be cleared first; the runtime may
  // already be gone.
  if (timer_)
    if (Runtime* rt = Runtime::currentOrNull()) rt->loop().clearTimer(timer_);
  release();
}

bool DeviceAudioOutput::start(int id, const Voice& voice, std::function<void()> ended) {
  // A restarted id loses its old voice and its old end callback, which is not called, even if the
  // new voice is then refused.
  stop(id);
  std::string error;
  if (!mixer_.start(id, voice, &error)) {
    trace("cannot play: " + error);
    return false;
  }
  ended_[id] = std::move(ended);
  if (!timer_) timer_ = Runtime::current().loop().setInterval(kFollowMs, [this] { follow(); });
  return true;
}

void DeviceAudioOutput::stop(int id) {
  mixer_.stop(id);
  ended_.erase(id);
}

// Converts the pipeline's position to the mixer's frame count. With base_ 44100 at 44100 Hz, a
// position of 0.5 s gives 44100 + 22050 = 66150. A failed query or a position of zero leaves the
// last value in place.
void DeviceAudioOutput::updatePlayed() const {
  gint64 at = 0;
  if (pipeline_ && gst_element_query_position(pipeline_, GST_FORMAT_TIME, &at) && at > 0)
    const_cast<VoiceMixer&>(mixer_).setPlayed(
        base_ + static_cast<std::int64_t>(gst_util_uint64_scale(
                    static_cast<guint64>(at), static_cast<guint64>(mixer_.rate()), GST_SECOND)));
}

double DeviceAudioOutput::position(int id) const {
  updatePlayed();
  return mixer_.position(id);
}

void DeviceAudioOutput::setGain(int id, double volume, double pan) {
  mixer_.setGain(id, volume, pan);
}

// On the loop: a device that failed goes silent; voices heard to their end report it.
void DeviceAudioOutput::follow() {
  if (playing_ == "device") {
    const std::string error = pipelineError(pipeline_);
    if (!error.empty()) {
      trace("the audio device failed (" + error + "); sounds play silently");
      release();
      std::string again;
      if (!build(false, again)) trace("no sound output (" + again + ")");
    }
  }
  updatePlayed();
  for (int id : mixer_.takeEnded()) {
    auto it = ended_.find(id);
    if (it == ended_.end()) continue;
    // Moved out and erased before the call, because the callback may start the same id again and
    // its new entry must survive.
    auto fn = std::move(it->second);
    ended_.erase(it);
    if (fn) fn();
  }
  // Checked after the callbacks, so a sound started by one of them keeps the timer. The zero lets
  // the next start() make a new one.
  if (mixer_.voiceCount() == 0 && ended_.empty()) {
    Runtime::current().loop().clearTimer(timer_);
    timer_ = 0;
  }
}

}  // namespace platform
