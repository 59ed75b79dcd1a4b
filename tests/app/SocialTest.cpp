/*
 * Checks the social functions of Tools against a headless network and a headless connectivity
 * monitor. Tests script the network's next answer, call Tools with callbacks that note their
 * names, step the loop and compare the names noted. The network has to be initialised by
 * facebookConnect before a log-in, and the profile, feed, photo and invitation tests log in before
 * their successful calls. The list of names is shared by the callbacks of a test, so it is cleared
 * between cases.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppBoardTest.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "platform/display/Loader.h"

using orv::Tools;
using Net = platform::SocialNetwork;

namespace {

class SocialTest : public app_test::AppBoardTest {
 protected:
  // The fields declared below are already built when this body runs. The doubles are registered
  // and the picture address is pointed at the test server before Tools::create, and one frame then
  // runs.
  SocialTest() {
    rt().add<platform::ConnectivityMonitor>(monitor);
    rt().add<platform::SocialNetwork>(social);
    orv::ServiceSettings::current().apply(
        platform::Value(platform::makeRecord({{"SOCIAL_PICTURE_URL", url("/")}})));
    Tools::create(orv::ORVRoot::traceRoot());
    loop().stepFrame();
  }
  // Callbacks that note their name.
  Tools::Callback note(const std::string& name) {
    // The name is captured by copy because the callback may run frames after note() has returned.
    // Calls are noted in order, duplicates included, so a callback called twice shows up.
    return [this, name] { answers.push_back(name); };
  }
  // Runs the network's pending answers.
  void settle() {
    // Answers are not given inside the call that asks for them, so a test must step the loop
    // before it reads them.
    loop().stepFrame();
    loop().stepFrame();
  }
  // Drops the "in" noted by the log-in, so that the caller starts with an empty list.
  void connectAndLogIn() {
    Tools::facebookConnect();
    Tools::facebookAuthenticate(note("in"));
    settle();
    answers.clear();
  }

  std::shared_ptr<platform::HeadlessConnectivityMonitor> monitor =
      std::make_shared<platform::HeadlessConnectivityMonitor>(true);
  std::shared_ptr<platform::HeadlessSocialNetwork> social =
      std::make_shared<platform::HeadlessSocialNetwork>();
  std::vector<std::string> answers;
};

TEST_F(SocialTest, InitialisedOnceAndOnlyWhenConnected) {
  // An attempt made offline initialises nothing and does not use up the single initialisation: the
  // calls after the connection returns still bring the count to 1.
  monitor->setAvailable(false);
  settle();
  Tools::facebookConnect();
  EXPECT_FALSE(Tools::isFacebookConnect());
  EXPECT_EQ(social->initialiseCount(), 0);
  monitor->setAvailable(true);
  settle();
  // Called twice on purpose; the second call must leave the count at 1.
  Tools::facebookConnect();
  Tools::facebookConnect();
  EXPECT_TRUE(Tools::isFacebookConnect());
  EXPECT_EQ(social->initialiseCount(), 1);
  EXPECT_EQ(social->applicationId(), orv::Constants::ID_FACEBOOK());
}

TEST_F(SocialTest, LogInAnswersOneOfItsThreeCallbacks) {
  // Before initialisation: fail, before returning.
  Tools::facebookAuthenticate(note("success"), note("fail"), note("cancel"));
  EXPECT_EQ(answers, std::vector<std::string>{"fail"});
  Tools::facebookConnect();
  struct Case {
    platform::HeadlessSocialNetwork::Answer answer;
    std::string called;
  };
  // An error whose text contains UserLoginCancelled counts as a cancel, any other error here as a
  // failure. Success comes last because it leaves the user logged in, after which a log-in no
  // longer reaches the network.
  const std::vector<Case> cases = {
      {{Net::Outcome::Cancel, ""}, "cancel"},
      {{Net::Outcome::Error, "com.social: UserLoginCancelled by the user"}, "cancel"},
      {{Net::Outcome::Error, "network down"}, "fail"},
      {{Net::Outcome::Success, ""}, "success"},
  };
  for (const Case& c : cases) {
    answers.clear();
    social->answerNextLogIn(c.answer);
    Tools::facebookAuthenticate(note("success"), note("fail"), note("cancel"));
    EXPECT_TRUE(answers.empty()) << "the answer comes later";
    settle();
    EXPECT_EQ(answers, std::vector<std::string>{c.called}) << c.answer.error;
  }
  // One request for each of the four cases. The attempt made before initialisation failed without
  // reaching the network and is not counted.
  EXPECT_EQ(social->logIns().size(), 4u);
  EXPECT_EQ(social->logIns()[0], std::vector<std::string>{"email"});
  // Logged in: success at once, without asking the network.
  answers.clear();
  Tools::facebookAuthenticate(note("success"), note("fail"), note("cancel"));
  EXPECT_EQ(answers, std::vector<std::string>{"success"});
  EXPECT_EQ(social->logIns().size(), 4u);
}

// A single set of callbacks is kept for the log-in, so the second call replaces the first while it
// is pending, and "first" is never noted.
TEST_F(SocialTest, ASecondLogInTakesTheSlotOfTheFirst) {
  Tools::facebookConnect();
  Tools::facebookAuthenticate(note("first"));
  Tools::facebookAuthenticate(note("second"));
  settle();
  EXPECT_EQ(answers, std::vector<std::string>{"second"});
}

TEST_F(SocialTest, ProfileFillsTheUserRecord) {
  // email and location are what the network gives; mail and userLocation are what the user record
  // must then hold.
  struct Case {
    const char* name;
    std::string email, location;
    std::string mail, userLocation;
  };
  const std::vector<Case> cases = {
      {"complete", "camille@example.org", "Lyon, France", "camille@example.org", "Lyon, France"},
      {"no e-mail, no location: no address made up", "", "", "", ""},
  };
  connectAndLogIn();
  for (const Case& c : cases) {
    // The name has three words while the username expected below stays camille.martin, so the
    // username is not built from the name.
    social->settings().profile.name = "Camille Martin Roux";
    social->settings().profile.email = c.email;
    social->settings().profile.locationName = c.location;
    answers.clear();
    Tools::facebookGetUser(false, note("success"), note("cancel"));
    settle();
    EXPECT_EQ(answers, std::vector<std::string>{"success"}) << c.name;
    const auto& user = *Tools::facebookUser();
    EXPECT_EQ(user.at("mail").toText(), c.mail) << c.name;
    EXPECT_EQ(user.at("location").toText(), c.userLocation) << c.name;
    EXPECT_EQ(user.at("id").toText(), "100000000000001");
    EXPECT_EQ(user.at("username").toText(), "camille.martin");
    // The picture address is the configured base, then the username, then "/picture". It is filled
    // in even though the picture was not asked for, while the avatar entry stays absent.
    EXPECT_EQ(user.at("avatarLink").toText(), url("/") + "camille.martin/picture");
    EXPECT_FALSE(user.contains("avatar"));
  }
  // The circuit screen's own field stays; a failed request changes nothing.
  Tools::facebookUser()->put("facebook", true);
  // A different name, so that a failed request which still wrote to the record would be noticed:
  // the old name must remain.
  social->settings().profile.name = "Autre";
  social->answerNextRequest({Net::Outcome::Error, "expired token"});
  answers.clear();
  Tools::facebookGetUser(false, note("success"), note("cancel"));
  settle();
  EXPECT_EQ(answers, std::vector<std::string>{"cancel"});
  EXPECT_EQ(Tools::facebookUser()->at("name").toText(), "Camille Martin Roux");
  EXPECT_TRUE(Tools::facebookUser()->at("facebook").toBool());
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "Tools.facebookGetUser: the profile request failed: expired token"});
}

TEST_F(SocialTest, ProfileWithTheAvatarDownloadsThePicture) {
  // A picture already in the test data is served as the avatar, from a folder named after the
  // username, since that is the path the address leads to.
  std::ifstream png(std::string(GUIDE_TEST_DATA) + "/golden/quiz_end.png", std::ios::binary);
  writeFile(boardDir() / "camille.martin" / "picture",
            std::string(std::istreambuf_iterator<char>(png), {}));
  connectAndLogIn();
  Tools::facebookGetUser(true, note("success"), note("cancel"));
  // The picture comes through the test server, so the test pumps until an answer arrives instead
  // of stepping a fixed number of frames.
  ASSERT_TRUE(pump([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{"success"});
  const auto& user = *Tools::facebookUser();
  EXPECT_TRUE(user.at("avatarLoader").isObject());
  EXPECT_TRUE(user.at("avatar").as<platform::Loader>());
  EXPECT_EQ(server().requests("file").at(0).path, "/camille.martin/picture");

  // No picture there: cancel.
  social->settings().profile.raw->put("username", "nobody");
  answers.clear();
  // The username now leads to a path with no file. The profile request itself works, but the
  // missing picture turns the whole answer into a cancel.
  Tools::facebookGetUser(true, note("success"), note("cancel"));
  ASSERT_TRUE(pump([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{"cancel"});
}

TEST_F(SocialTest, FeedDialogSendsEmptyTextsForMissingOnesAndAnswersOnce) {
  // Before the connection the failure is noted within the call, so no settle() is needed.
  Tools::facebookFeed("Titre", "", "", "", "", "", note("success"), note("fail"), note("cancel"));
  EXPECT_EQ(answers, std::vector<std::string>{"fail"}) << "not connected";
  connectAndLogIn();
  struct Case {
    platform::HeadlessSocialNetwork::Answer answer;
    std::string called;
  };
  // The dialog sorts its errors as the log-in does: the UserLoginCancelled text is a cancel,
  // another error a failure. The user stays logged in throughout, so the order of the cases does
  // not matter.
  const std::vector<Case> cases = {
      {{Net::Outcome::Success, ""}, "success"},
      {{Net::Outcome::Cancel, ""}, "cancel"},
      {{Net::Outcome::Error, "UserLoginCancelled"}, "cancel"},
      {{Net::Outcome::Error, "refused"}, "fail"},
  };
  for (const Case& c : cases) {
    answers.clear();
    social->answerNextDialog(c.answer);
    Tools::facebookFeed("Circuit des remparts", "", "", "Score : 120", "http://x.fr/w1",
                        "http://x.fr/w1.jpg", note("success"), note("fail"), note("cancel"));
    settle();
    EXPECT_EQ(answers, std::vector<std::string>{c.called}) << c.answer.error;
  }
  // The last dialog opened. The network receives the same texts whatever its answer, so one dialog
  // is enough to check them.
  const auto& feed = social->feeds().back();
  EXPECT_EQ(feed.title, "Circuit des remparts");
  EXPECT_EQ(feed.caption, "");
  EXPECT_EQ(feed.description, "Score : 120");
  EXPECT_EQ(feed.link, "http://x.fr/w1");
  EXPECT_EQ(feed.picture, "http://x.fr/w1.jpg");
}

TEST_F(SocialTest, LogOutKeepsTheUserRecordAndTheNextLogInAsksAgain) {
  connectAndLogIn();
  Tools::facebookGetUser();
  settle();
  Tools::facebookLogout();
  EXPECT_EQ(social->logOutCount(), 1);
  Tools::facebookLogout();
  EXPECT_EQ(social->logOutCount(), 1) << "no longer logged in";
  // Logging out ends the session, not the initialisation, so a new log-in needs no second
  // facebookConnect.
  EXPECT_TRUE(Tools::isFacebookConnect());
  EXPECT_EQ(Tools::facebookUser()->at("name").toText(), "Camille Martin");
  Tools::facebookAuthenticate(note("again"));
  settle();
  EXPECT_EQ(answers, std::vector<std::string>{"again"});
  // The first log-in and the one after the log-out: the earlier session is not reused.
  EXPECT_EQ(social->logIns().size(), 2u);
}

// These two calls take no failure callback, so a missing connection and a network error both end
// in cancel.
TEST_F(SocialTest, PhotoAndInvitationAnswerSuccessOrCancel) {
  Tools::facebookPhoto(nullptr, "m", note("photo ok"), note("photo cancel"));
  Tools::facebookInvite("Venez", "m", note("invite ok"), note("invite cancel"));
  EXPECT_EQ(answers, (std::vector<std::string>{"photo cancel", "invite cancel"}));
  connectAndLogIn();
  Tools::facebookPhoto(nullptr, "Ma photo", note("photo ok"), note("photo cancel"));
  settle();
  // The scripted error applies to the next request alone; the invitation further down succeeds
  // without a new script.
  social->answerNextRequest({Net::Outcome::Error, "too big"});
  Tools::facebookPhoto(nullptr, "Ma photo", note("photo ok"), note("photo cancel"));
  settle();
  Tools::facebookInvite("Venez", "Un circuit", note("invite ok"), note("invite cancel"));
  settle();
  social->answerNextDialog({Net::Outcome::Error, "refused"});
  Tools::facebookInvite("Venez", "Un circuit", note("invite ok"), note("invite cancel"));
  settle();
  // The four names in call order: each call gave exactly one answer, success first and then the
  // scripted error, for the photo and then for the invitation.
  EXPECT_EQ(answers,
            (std::vector<std::string>{"photo ok", "photo cancel", "invite ok", "invite cancel"}));
  EXPECT_EQ(social->requests().back().message, "Un circuit");
  EXPECT_EQ(social->requests().back().title, "Venez");
}

}  // namespace
