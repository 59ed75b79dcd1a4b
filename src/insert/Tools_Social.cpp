// The social-network client: initialisation, log-in and log-out, the user's profile, the
// feed, photo and invitation dialogs. Each flow keeps its callbacks in one slot: the
// answer goes to the latest caller, once.
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "insert/ToolsState.h"
#include "kaLIpe/Global/Utf8.h"
#include "platform/core/Runtime.h"
#include "platform/device/SocialNetwork.h"
#include "platform/display/Loader.h"
#include "platform/net/ByteArray.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Function.h"

namespace orv {

namespace {

using Outcome = platform::SocialNetwork::Outcome;

platform::SocialNetwork& social() {
  return platform::SocialNetwork::current();
}

ToolsState& state() {
  return ToolsState::current();
}

// An empty callback is skipped, so a flow may be started without one.
void run(const Tools::Callback& callback) {
  if (callback) callback();
}

// A log-in or dialog error that says the user cancelled counts as a cancellation.
bool isCancellation(Outcome outcome, const std::string& error) {
  return outcome == Outcome::Cancel ||
         (outcome == Outcome::Error && error.find("UserLoginCancelled") != std::string::npos);
}

// Answers a flow with success, fail and cancel, once per start of listening.
template <class Slot>
void answer(Slot& slot, Outcome outcome, const std::string& error) {
  // A repeated answer, or one for a flow already settled, finds the flag down and is dropped.
  if (!slot.listening) return;
  // The flag goes down before the callback runs, so a callback that starts the same flow again
  // keeps its new listening state.
  slot.listening = false;
  // Each callback is run from a copy: it may start the flow again, which overwrites the slot's
  // function while that function would still be executing.
  if (outcome == Outcome::Success)
    run(Tools::Callback(slot.success));
  else if (isCancellation(outcome, error))
    run(Tools::Callback(slot.cancel));
  else
    run(Tools::Callback(slot.fail));
}

// Starts a flow answered with success or cancel; when the network is not `ready` it is
// cancelled at once and false is answered.
template <class Slot>
bool arm(Slot& slot, bool ready, Tools::Callback success, Tools::Callback cancel) {
  // The new callbacks replace those of an earlier start even if that one is still unanswered,
  // which is how the latest caller gets the answer.
  slot.success = std::move(success);
  slot.cancel = std::move(cancel);
  if (!ready) {
    run(Tools::Callback(slot.cancel));
    return false;
  }
  // Raised before returning, so the caller can send its request knowing that even an immediate
  // answer will be accepted.
  slot.listening = true;
  return true;
}

// Answers such a flow, once per start of listening.
template <class Slot>
void settle(Slot& slot, bool ok) {
  if (!slot.listening) return;
  slot.listening = false;
  run(Tools::Callback(ok ? slot.success : slot.cancel));
}

// Copies the profile into the shared user record under fixed keys. It must run before
// downloadAvatar, which reads the avatarLink written at the end here.
void fillUser(const platform::SocialProfile& profile) {
  const ServiceSettings& settings = ServiceSettings::current();
  platform::Record& user = *state().facebookUser;
  // A key absent from the raw profile becomes an empty text, so the record does not store
  // undefined for it.
  const auto raw = [&](const char* key) {
    const platform::Value v = profile.raw->at(key);
    return v.isUndefined() ? platform::Value("") : v;
  };
  user.put("id", profile.id);
  user.put("name", profile.name);
  // Without the network's address there is none: an address made up from the name could
  // be someone else's, and it would reach the score server.
  user.put("mail", profile.email);
  user.put("gender", profile.gender);
  user.put("location", profile.locationName);
  user.put("bio", profile.bio);
  user.put("link", profile.link);
  user.put("political", raw("political"));
  user.put("religion", raw("religion"));
  user.put("username", raw("username"));
  user.put("work", raw("work"));
  // The address is the configured base, the username and a fixed ending: for the username "ann" it
  // is the base followed by "ann/picture". The base must therefore bring its own separator.
  user.put("avatarLink", settings.SOCIAL_PICTURE_URL + raw("username").toText() + "/picture");
}

// Downloads the avatar as raw bytes, decodes it into `avatar`, then answers the profile.
void downloadAvatar() {
  platform::Record& user = *state().facebookUser;
  auto request = std::make_shared<platform::UrlLoader>();
  request->setDataFormat(platform::UrlLoader::Format::Binary);
  // The record keeps the request alive after this function returns. The listener below holds it
  // weakly, since a request owning a listener that owns the request would never be freed.
  user.put("avatarLoader", platform::Value(request));
  std::weak_ptr<platform::UrlLoader> weak = request;
  request->addEventListener(
      platform::events::kComplete,
      platform::Value(platform::Function::make1([weak](const platform::Value&) {
        auto loaded = weak.lock();
        if (!loaded) return;
        auto picture = std::make_shared<platform::Loader>();
        if (auto bytes = loaded->data().as<platform::ByteArray>())
          picture->loadBytes(bytes->bytes());
        // The picture is stored before success runs, so the caller finds it in the user record.
        state().facebookUser->put("avatar", platform::Value(picture));
        run(state().profile.success);
      })));
  // The profile fields are already filled when this happens; a failed download still ends the flow
  // as cancelled, with the avatar left unset by this request.
  request->addEventListener(
      platform::events::kIoError,
      platform::Value(platform::Function::make1([](const platform::Value&) {
        Tools::tError("Tools.facebookGetUser: the avatar cannot be downloaded");
        run(state().profile.cancel);
      })));
  // The request is sent only now, once both listeners are attached, so neither outcome can be
  // missed.
  platform::HttpRequest r;
  r.url = user.at("avatarLink").toText();
  request->load(std::move(r));
}

}  // namespace

// Being initialised is not enough: facebookConnect raises the flag and does not lower it when the
// connection drops, so connectivity is asked again at the start of each flow.
bool Tools::socialReady() {
  return isConnect() && state().facebookInitialised;
}

bool Tools::isFacebookConnect() {
  return state().facebookInitialised;
}

const std::shared_ptr<platform::Record>& Tools::facebookUser() {
  return state().facebookUser;
}

// Has to succeed before any other flow can start. An offline call leaves the flag down, so it can
// simply be repeated later; once initialised, further calls do nothing but trace.
void Tools::facebookConnect() {
  ToolsState& s = state();
  if (s.facebookInitialised) {
    t("Tools.facebookConnect: already initialised");
    return;
  }
  if (!isConnect()) {
    t("Tools.facebookConnect: not supported or offline");
    return;
  }
  social().initialise(Constants::ID_FACEBOOK());
  s.facebookInitialised = true;
  t("Tools.facebookConnect: initialised");
}

// Ends in one of three ways: fail at once when not ready, success at once when already logged in,
// or the outcome of the log-in dialog. The first two run the callback before this method returns.
void Tools::facebookAuthenticate(Callback callbackSuccess, Callback callbackFail,
                                 Callback callbackCancel) {
  auto& slot = state().logIn;
  slot.success = std::move(callbackSuccess);
  slot.fail = std::move(callbackFail);
  slot.cancel = std::move(callbackCancel);
  // An unready network counts as a failure here and in facebookFeed, while the flows started
  // through arm report it as a cancellation.
  if (!socialReady()) {
    t("Tools.facebookAuthenticate: not connected");
    run(Callback(slot.fail));
    return;
  }
  if (social().isLoggedIn()) {
    run(Callback(slot.success));
    return;
  }
  // Raised before the request, or an answer given during the call itself would be dropped by
  // answer().
  slot.listening = true;
  // The handler captures nothing and looks the slot up when the answer arrives, so it runs the
  // callbacks stored at that moment.
  social().logIn({"email"}, [](Outcome outcome, const std::string& error) {
    answer(state().logIn, outcome, error);
  });
}

// Leaves the initialised flag up, so a new log-in needs no second facebookConnect.
void Tools::facebookLogout() {
  if (!socialReady() || !social().isLoggedIn()) {
    t("Tools.facebookLogout: not logged in");
    return;
  }
  social().logOut();
}

// The avatar choice is kept in the slot because it is needed only when the profile arrives. With
// an avatar, success waits for the picture as well; without one, it follows the profile directly.
void Tools::facebookGetUser(bool getAvatar, Callback callbackSuccess, Callback callbackCancel) {
  state().profile.avatar = getAvatar;
  if (!arm(state().profile, socialReady(), std::move(callbackSuccess), std::move(callbackCancel)))
    return;
  social().requestOwnProfile(
      [](bool ok, const std::vector<platform::SocialProfile>& profiles, const std::string& error) {
        auto& slot = state().profile;
        if (!slot.listening) return;
        slot.listening = false;
        // A successful answer with an empty list is treated as a failure too, since there would be
        // no first profile to read.
        if (!ok || profiles.empty()) {
          tError("Tools.facebookGetUser: the profile request failed: " + error);
          run(Callback(slot.cancel));
          return;
        }
        fillUser(profiles.front());
        if (slot.avatar)
          downloadAvatar();
        else
          run(Callback(slot.success));
      });
}

// Works like the log-in, with the same three callbacks and the same handling of a cancelled
// dialog, but in its own slot, so both flows can be pending together.
void Tools::facebookFeed(const std::string& title, const std::string& caption,
                         const std::string& message, const std::string& description,
                         const std::string& url, const std::string& image, Callback callbackSuccess,
                         Callback callbackFail, Callback callbackCancel) {
  auto& slot = state().feed;
  slot.success = std::move(callbackSuccess);
  slot.fail = std::move(callbackFail);
  slot.cancel = std::move(callbackCancel);
  if (!socialReady()) {
    run(Callback(slot.fail));
    return;
  }
  slot.listening = true;
  social().feedDialog(
      platform::SocialNetwork::Feed{title, caption, message, description, url, image},
      [](Outcome outcome, const std::string& error) { answer(state().feed, outcome, error); });
}

// The network's error text is not passed on or traced: a refused post and an unready network both
// simply run the cancel callback.
void Tools::facebookPhoto(const std::shared_ptr<platform::Object>& photo,
                          const std::string& message, Callback callbackSuccess,
                          Callback callbackCancel) {
  if (!arm(state().photo, socialReady(), std::move(callbackSuccess), std::move(callbackCancel)))
    return;
  social().postPhoto(photo, message,
                     [](bool ok, const std::vector<platform::SocialProfile>&, const std::string&) {
                       settle(state().photo, ok);
                     });
}

void Tools::facebookInvite(const std::string& title, const std::string& message,
                           Callback callbackSuccess, Callback callbackCancel) {
  if (!arm(state().invite, socialReady(), std::move(callbackSuccess), std::move(callbackCancel)))
    return;
  // The dialog takes the message before the title, the reverse of this method's parameters. An
  // error ends as a cancellation, like a closed dialog.
  social().requestDialog(message, title, [](Outcome outcome, const std::string&) {
    settle(state().invite, outcome == Outcome::Success);
  });
}

}  // namespace orv
