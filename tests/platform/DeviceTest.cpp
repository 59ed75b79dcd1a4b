/*
 * Drives the headless alert, push, social network and rating services, mostly through the
 * current() accessor that the program itself would use. A request is recorded at once, but its
 * callback runs when the loop next steps a frame, so the tests look at the collected answers both
 * before and after stepFrame(). Settings and queued answers decide the outcome, and what was shown
 * or sent can be read back afterwards. Services that need initialising or creating refuse or
 * report an error until that has happened.
 */
#include <gtest/gtest.h>

#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessPushNotifications.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

class NativeAlertTest : public RuntimeTest {};

TEST_F(NativeAlertTest, RecordsAlertsAndAnswersOnALaterTurn) {
  // The cast holds because the test runtime installs the headless implementation; it gives access
  // to press, shown and settings, which the test needs.
  auto& alert = static_cast<HeadlessNativeAlert&>(NativeAlert::current());
  EXPECT_EQ(&NativeAlert::current(), &alert);
  std::vector<std::string> answers;
  auto record = [&](const std::string& index) { answers.push_back(index); };
  ASSERT_TRUE(alert.isSupported());
  EXPECT_TRUE(alert.show("Téléchargement", "Télécharger le circuit ?", "Oui", "Non", record));
  // An empty second label means a single button, so the button list has one entry and index "1" is
  // not valid for this alert.
  EXPECT_TRUE(alert.show("Error", "No connection", "OK", "", record));
  ASSERT_EQ(alert.shown().size(), 2u);
  EXPECT_EQ(alert.shown()[0].buttons, (std::vector<std::string>{"Oui", "Non"}));
  EXPECT_EQ(alert.shown()[1].buttons, (std::vector<std::string>{"OK"}));
  // Open alerts stack: the later "Error" must be answered before the earlier one can be.
  EXPECT_EQ(alert.openCount(), 2u);
  EXPECT_FALSE(alert.press("1"));  // the top alert has one button
  // The press closes the alert immediately, but its answer waits for the next frame.
  EXPECT_TRUE(alert.press("0"));
  EXPECT_TRUE(answers.empty());
  loop().stepFrame();
  EXPECT_EQ(answers, std::vector<std::string>{"0"});
  // The first alert is now on top and has two buttons, so "1" is accepted.
  EXPECT_TRUE(alert.press("1"));
  EXPECT_FALSE(alert.press("0"));  // none open
  loop().stepFrame();
  EXPECT_EQ(answers, (std::vector<std::string>{"0", "1"}));
  // A setting answers every alert; without a callback the press only closes it.
  alert.settings().autoAnswer = "1";
  alert.show("t", "m", "a", "b", record);
  alert.show("t", "m", "a", "", record);  // no button "1": stays open
  alert.show("t", "m", "a", "b", nullptr);
  loop().stepFrame();
  // Of the three alerts just one adds an answer: the second has no button "1" and stays open, and
  // the third closes without a callback.
  EXPECT_EQ(answers, (std::vector<std::string>{"0", "1", "1"}));
  EXPECT_EQ(alert.openCount(), 1u);
  // Without native alerts nothing is shown and no answer ever comes.
  alert.settings().hasNativeAlerts = false;
  EXPECT_FALSE(alert.show("t", "m", "a", "b", record));
  loop().stepFrames(3);
  // Two alerts from the start and three under the automatic answer make five; the refused one is
  // not recorded.
  EXPECT_EQ(alert.shown().size(), 5u);
  EXPECT_EQ(answers.size(), 3u);
}

class PushNotificationsTest : public RuntimeTest {};

TEST_F(PushNotificationsTest, RegistersWithTheConfigurationAndNeverTracesIt) {
  auto& push = static_cast<HeadlessPushNotifications&>(PushNotifications::current());
  std::vector<std::string> tokens;
  std::vector<std::string> messages;
  // Both listeners are in place before initialise, so the token arriving a frame later is not
  // missed.
  push.setTokenListener([&](const std::string& t) { tokens.push_back(t); });
  push.setNotificationListener(
      [&](const std::shared_ptr<Record>& p) { messages.push_back(p->at("alert").toText()); });
  push.settings().available = false;
  const PushNotifications::Config config{"aB3-dE6_gH9iJ2kL5mN8oP", "qR4eF8iZ3yD0xG4tA6gQ9o",
                                         "123456789012"};
  EXPECT_FALSE(push.initialise(config));
  push.settings().available = true;
  // A notification is refused until an initialise has succeeded; the failed attempt above does not
  // count.
  EXPECT_FALSE(push.deliver(makeRecord({{"alert", Value("early")}})));
  ASSERT_TRUE(push.initialise(config));
  EXPECT_TRUE(push.initialised());
  EXPECT_EQ(push.config()->appSecret, "qR4eF8iZ3yD0xG4tA6gQ9o");
  EXPECT_EQ(push.config()->senderId, "123456789012");
  // These three flags are on although the configuration was built without them.
  EXPECT_TRUE(push.config()->alerts && push.config()->sounds && push.config()->badges);
  // Initialised does not mean registered: the token stays empty until the next frame brings it.
  EXPECT_EQ(push.token(), "");
  loop().stepFrame();
  EXPECT_EQ(tokens, std::vector<std::string>{"headless-push-token"});
  EXPECT_EQ(push.token(), "headless-push-token");
  ASSERT_TRUE(push.deliver(makeRecord({{"alert", Value("Nouveau circuit !")}})));
  EXPECT_TRUE(messages.empty());
  loop().stepFrame();
  EXPECT_EQ(messages, std::vector<std::string>{"Nouveau circuit !"});
  EXPECT_TRUE(traces().empty());
}

class SocialNetworkTest : public RuntimeTest {
 protected:
  HeadlessSocialNetwork& social() {
    return static_cast<HeadlessSocialNetwork&>(SocialNetwork::current());
  }
  // Makes a callback that appends one line per answer to log, with the error text after a colon if
  // there is one. It captures the fixture, so it must not run after the test has ended.
  SocialNetwork::Done record() {
    return [this](SocialNetwork::Outcome o, const std::string& error) {
      // Indexed by the numeric value of Outcome, so the order here must follow the order of the
      // enum.
      static const char* names[] = {"success", "cancel", "error"};
      log.push_back(std::string(names[static_cast<int>(o)]) + (error.empty() ? "" : ": " + error));
    };
  }
  std::vector<std::string> log;
};

TEST_F(SocialNetworkTest, LogInAnswersAndState) {
  auto& s = social();
  // Logging in too early does not throw; the error arrives through the callback like any other
  // answer.
  s.logIn({"email"}, record());
  loop().stepFrame();
  EXPECT_EQ(log, std::vector<std::string>{"error: not initialised"});
  s.initialise("123456789012345");
  EXPECT_TRUE(s.isInitialised());
  EXPECT_EQ(s.applicationId(), "123456789012345");

  // Queued answers are used up in order, one per log-in. Four log-ins follow three answers, so the
  // last falls back to success.
  s.answerNextLogIn({SocialNetwork::Outcome::Cancel, ""});
  s.answerNextLogIn({SocialNetwork::Outcome::Error, "UserLoginCancelled: closed by the user"});
  s.answerNextLogIn({SocialNetwork::Outcome::Error, "network down"});
  for (int i = 0; i < 4; ++i) s.logIn({"email"}, record());
  EXPECT_EQ(log.size(), 1u);  // answers come later
  // The state changes when the answer arrives, not when logIn is called.
  EXPECT_FALSE(s.isLoggedIn());
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"error: not initialised", "cancel",
                                           "error: UserLoginCancelled: closed by the user",
                                           "error: network down", "success"}));
  EXPECT_TRUE(s.isLoggedIn());
  EXPECT_EQ(s.logIns().back(), std::vector<std::string>{"email"});
  s.logOut();
  EXPECT_FALSE(s.isLoggedIn());
  EXPECT_EQ(s.logOutCount(), 1);
}

TEST_F(SocialNetworkTest, ProfileFeedPhotoAndRequests) {
  auto& s = social();
  s.initialise("123456789012345");
  std::vector<SocialProfile> got;
  std::vector<std::string> requests;
  // Serves profile and photo requests alike. got is overwritten by each answer, so it must be read
  // before the next one comes in.
  auto request = [&](bool ok, const std::vector<SocialProfile>& p, const std::string& error) {
    requests.push_back(ok ? "ok" : "failed: " + error);
    got = p;
  };
  s.requestOwnProfile(request);  // not logged in
  s.logIn({"email"}, record());
  loop().stepFrame();
  s.settings().profile.email = "";
  s.requestOwnProfile(request);
  loop().stepFrame();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, "Camille Martin");
  EXPECT_EQ(got[0].email, "");
  EXPECT_EQ(got[0].raw->at("username").toText(), "camille.martin");
  // Queued for one request: the profile request takes it, and the photo posted after it succeeds.
  s.answerNextRequest({SocialNetwork::Outcome::Error, "timeout"});
  s.requestOwnProfile(request);
  auto bitmap = std::make_shared<Record>();
  s.postPhoto(bitmap, "Mon score", request);
  loop().stepFrame();
  EXPECT_EQ(requests,
            (std::vector<std::string>{"failed: not logged in", "ok", "failed: timeout", "ok"}));
  // Refused and failed profile requests are counted too; the photo is not.
  EXPECT_EQ(s.profileRequestCount(), 3);
  ASSERT_EQ(s.photos().size(), 1u);
  EXPECT_EQ(s.photos()[0].bitmap, bitmap);
  EXPECT_EQ(s.photos()[0].message, "Mon score");

  // Drops the earlier log-in's "success", leaving just the dialogs' answers.
  log.clear();
  s.answerNextDialog({SocialNetwork::Outcome::Cancel, ""});
  s.feedDialog(
      {"Titre", "", "", "Score : 12", "https://example.org/w", "https://example.org/p.jpg"},
      record());
  s.feedDialog({.title = "Titre 2"}, record());
  s.requestDialog("Viens jouer", "Invitation", record());
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "success", "success"}));
  // The first feed is recorded even though it was cancelled.
  ASSERT_EQ(s.feeds().size(), 2u);
  EXPECT_EQ(s.feeds()[0].caption, "");
  EXPECT_EQ(s.feeds()[0].description, "Score : 12");
  EXPECT_EQ(s.feeds()[0].picture, "https://example.org/p.jpg");
  ASSERT_EQ(s.requests().size(), 1u);
  EXPECT_EQ(s.requests()[0].title, "Invitation");
  EXPECT_TRUE(s.canSendMail());
  s.settings().canSendMail = false;
  EXPECT_FALSE(s.canSendMail());
}

TEST_F(SocialNetworkTest, UnsupportedDeviceNeverInitialises) {
  auto s =
      std::make_shared<HeadlessSocialNetwork>(HeadlessSocialNetwork::Settings{.supported = false});
  // Replaces the runtime's service, so current() returns this unsupported instance.
  rt().add<SocialNetwork>(s);
  EXPECT_EQ(&SocialNetwork::current(), s.get());
  s->initialise("123456789012345");
  EXPECT_FALSE(s->isInitialised());
  EXPECT_FALSE(s->canSendMail());
  // A caller on an unsupported device still gets its answer, as an error, and is not left waiting.
  s->feedDialog({.title = "t"}, record());
  loop().stepFrame();
  EXPECT_EQ(log, std::vector<std::string>{"error: not initialised"});
}

class RatingPromptTest : public RuntimeTest {};

TEST_F(RatingPromptTest, CreatedButNeverShownUnlessAsked) {
  auto& r = static_cast<HeadlessRatingPrompt&>(RatingPrompt::current());
  std::vector<RatingPrompt::Answer> answers;
  r.setAnswerListener([&](RatingPrompt::Answer a) { answers.push_back(a); });
  ASSERT_TRUE(r.isSupported());
  // Creating stores the texts without showing anything.
  r.create("123456789", "TITLE", "MESSAGE");
  EXPECT_TRUE(r.created());
  EXPECT_EQ(r.storeAppId(), "123456789");
  EXPECT_EQ(r.title(), "TITLE");
  EXPECT_EQ(r.shownCount(), 0);
  // An answer is refused while the prompt is not on show, and the listener hears nothing of it.
  EXPECT_FALSE(r.answer(RatingPrompt::Answer::Never));
  r.show();
  EXPECT_TRUE(r.answer(RatingPrompt::Answer::Never));
  EXPECT_TRUE(answers.empty());
  loop().stepFrame();
  EXPECT_EQ(answers, std::vector<RatingPrompt::Answer>{RatingPrompt::Answer::Never});
  HeadlessRatingPrompt unsupported(false);
  // On an unsupported device create has no effect, so nothing can be shown later.
  unsupported.create("1", "t", "m");
  EXPECT_FALSE(unsupported.created());
}
