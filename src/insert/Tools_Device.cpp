// Start-up of the device layers, connectivity, alerts, orientation, mail and the rating
// prompt.
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "insert/ToolsState.h"
#include "platform/core/Runtime.h"
#include "platform/device/HttpConnectivityMonitor.h"
#include "platform/device/MailComposer.h"
#include "platform/device/NativeAlert.h"
#include "platform/device/PushNotifications.h"
#include "platform/device/RatingPrompt.h"
#include "platform/device/SocialNetwork.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

namespace orv {

namespace {

const char* kLabel = "# TOOLS";

// The runtime's monitor when a host or a test installed one, else one probing the
// settings' address.
std::shared_ptr<platform::ConnectivityMonitor> connectivityMonitor() {
  platform::Runtime& rt = platform::Runtime::current();
  // An installed monitor wins over the settings, so the probe address is not even read then.
  if (auto* installed = rt.find<platform::ConnectivityMonitor>())
    return std::static_pointer_cast<platform::ConnectivityMonitor>(installed->shared_from_this());
  const std::string& probe = ServiceSettings::current().CONNECTIVITY_PROBE_URL;
  // Without an address to probe, the platform's own current monitor serves.
  if (probe.empty())
    return std::static_pointer_cast<platform::ConnectivityMonitor>(
        platform::ConnectivityMonitor::current().shared_from_this());
  auto monitor = std::make_shared<platform::HttpConnectivityMonitor>(
      platform::HttpConnectivityMonitor::Settings{probe});
  // Registered with the runtime because ToolsState holds only a weak pointer and the shared one in
  // `create` ends with that call. A later lookup here then finds this same monitor.
  rt.add<platform::ConnectivityMonitor>(monitor);
  return monitor;
}

}  // namespace

void Tools::t(const std::string& text) {
  const ToolsState& s = ToolsState::current();
  if (s.root.t)
    s.root.t(text, kLabel);
  else
    platform::Runtime::current().trace().write(text);
}

void Tools::tError(const std::string& text) {
  platform::Runtime::current().trace().write(text);
}

void Tools::tr() {
  const ToolsState& s = ToolsState::current();
  // A root with `t` but no `tr` gets no separator at all: writing it to the runtime's trace would
  // part it from the text lines, which go to the root.
  if (s.root.t) {
    if (s.root.tr) s.root.tr(kLabel, "");
    return;
  }
  platform::Runtime::current().trace().write(std::string(57, '-'));
}

void Tools::create(TraceRoot root) {
  ToolsState& s = ToolsState::current();
  // A second call changes nothing: its root is dropped and the first one stays in use.
  if (s.created) {
    t("Tools.create: the device services are already started");
    return;
  }
  // Set before the steps below, so a start-up broken off by an exception is not run again by the
  // next call.
  s.created = true;
  // Stored before the first trace line, since `t` and `tr` look the root up in the state.
  s.root = std::move(root);
  tr();
  t("Tools.create: device services");

  auto monitor = connectivityMonitor();
  // Must precede `start`: `checkInternet` reads the monitor from the state, and a status arriving
  // without it would be recorded as offline.
  s.monitor = monitor;
  // The listener is in place before the monitor starts, so a status sent during `start` is not
  // lost. It ignores the event's content and asks the monitor itself.
  monitor->addEventListener(platform::events::kStatus, platform::Value(platform::Function::make(
                                                           [](const platform::Args&) {
                                                             checkInternet();
                                                             return platform::Value();
                                                           },
                                                           0, -1, "checkInternet")));
  monitor->start();

  auto& push = platform::PushNotifications::current();
  // Push needs both support and availability; if either is missing, start-up goes on with a log
  // line only.
  if (push.isSupported() && push.isAvailable()) {
    platform::PushNotifications::Config config;
    config.appKey = Constants::PUSH_APP_KEY();
    config.appSecret = Constants::PUSH_APP_SECRET();
    config.senderId = Constants::ID_GOOGLE_PLAY();
    config.alerts = config.sounds = config.badges = true;
    push.initialise(config);
    t("Tools.create: push notifications initialised");
  } else {
    t("Tools.create: push notifications are not available on this device");
  }

  if (platform::SocialNetwork::current().isSupported())
    t("Tools.create: social network extension created");
  else
    t("Tools.create: the social network extension is not supported");

  auto& rating = platform::RatingPrompt::current();
  if (rating.isSupported()) {
    rating.create(Constants::ID_APPLE(), "TITLE", "MESSAGE");
    t("Tools.create: rating prompt created");
  } else {
    t("Tools.create: the rating prompt is not supported");
  }

  platform::Stage::current().setKeepAwake(true);
  tr();
}

bool Tools::hasInternet() {
  return ToolsState::current().connected;
}

bool Tools::isConnect() {
  return platform::SocialNetwork::current().isSupported() && hasInternet();
}

std::string Tools::actualOrientation() {
  return ToolsState::current().orientation;
}

void Tools::setActualOrientation(const std::string& orientation) {
  ToolsState::current().orientation = orientation;
}

// Replaces the former callback, and an empty one switches reporting off. The present state is not
// reported on installation; the callback first runs at the next `checkInternet`.
void Tools::callbackConnectionChange(ConnectionCallback callback) {
  ToolsState::current().connectionChange = std::move(callback);
}

void Tools::checkInternet() {
  ToolsState& s = ToolsState::current();
  auto monitor = s.monitor.lock();
  // A monitor that was never set or is already gone counts as offline. The callback below runs on
  // every check, even when the flag has not changed.
  s.connected = monitor && monitor->available();
  t(std::string("Tools.checkInternet: ") + (s.connected ? "online" : "offline"));
  // A copy: the callback may install another one.
  if (auto callback = s.connectionChange) callback(s.connected);
}

void Tools::showAlert(const std::string& message, const std::string& title,
                      const std::string& button, AlertCallback callback,
                      const std::string& button2) {
  t("Tools.showAlert: " + message + " [" + button + "] [" + button2 + "]");
  auto& alert = platform::NativeAlert::current();
  // Without native alerts the callback never runs, so a caller must not depend on an answer to go
  // on.
  if (!alert.isSupported()) return;
  // The callback moves into the handler, which can then answer after this function has returned.
  alert.show(title, message, button, button2,
             [callback = std::move(callback)](const std::string& index) {
               if (callback) callback(platform::Value(platform::makeRecord({{"index", index}})));
             });
}

void Tools::setOrientation(const std::string& orientation) {
  // Never empty after this, so it differs from the initial "" and the first request always reaches
  // the stage, even "any".
  const std::string wanted = orientation.empty() ? "any" : orientation;
  ToolsState& s = ToolsState::current();
  // Compares with the recorded text, not with the stage: after `setActualOrientation("portrait")`,
  // a request for "portrait" ends here and leaves the stage untouched.
  if (wanted == s.orientation) return;
  if (!platform::Stage::current().setAspectRatio(wanted)) {
    tError("Tools.setOrientation: unknown orientation " + wanted);
    return;
  }
  // Recorded only once the stage has accepted it, so a refused value leaves the former one in
  // force and is tried afresh if asked for again.
  s.orientation = wanted;
}

void Tools::sendMail(const std::string& mail, const std::string& object,
                     const std::string& contain) {
  auto& social = platform::SocialNetwork::current();
  // The social network layer decides whether mail can be sent, although another class composes it.
  // The caller gets no result; a refusal shows only in the trace.
  if (!social.isSupported() || !social.canSendMail()) {
    t("Tools.sendMail: mail cannot be sent from this device");
    return;
  }
  platform::MailComposer::current().compose(mail, object, contain);
}

void Tools::rateboxShow(const std::string& title, const std::string& message,
                        const std::string& buttonValid, const std::string& buttonCancel,
                        const std::string& noMore) {
  tr();
  t("Tools.rateboxShow: the rating prompt is switched off");
  t(title + " / " + message + " / " + buttonValid + " / " + buttonCancel + " / " + noMore);
  tr();
}

}  // namespace orv
