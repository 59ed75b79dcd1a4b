#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessMailComposer.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessPushNotifications.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileStorage.h"
#include "support/TestRuntime.h"

using orv::Tools;
using platform::Value;

namespace {

class ToolsDeviceTest : public testing_support::RuntimeTest {
 protected:
  // Each service is registered under its interface type, while the fixture keeps the headless type
  // for its settings and records. The pointers are declared further down but already filled here,
  // because member initialisers run before the constructor's body.
  ToolsDeviceTest() {
    rt().add<platform::ConnectivityMonitor>(monitor);
    rt().add<platform::NativeAlert>(alerts);
    rt().add<platform::SocialNetwork>(social);
    rt().add<platform::MailComposer>(mail);
    rt().add<platform::PushNotifications>(push);
    rt().add<platform::RatingPrompt>(rating);
  }
  // Answers of alerts, as their index.
  Tools::AlertCallback answers() {
    // The callback holds this, so it must not be called after the fixture is gone.
    return [this](const Value& a) { answered.push_back(a.get("index").toText()); };
  }

  // The monitor starts as available, yet Tools reports no connection until the first frame has
  // run.
  std::shared_ptr<platform::HeadlessConnectivityMonitor> monitor =
      std::make_shared<platform::HeadlessConnectivityMonitor>(true);
  std::shared_ptr<platform::HeadlessNativeAlert> alerts =
      std::make_shared<platform::HeadlessNativeAlert>();
  std::shared_ptr<platform::HeadlessSocialNetwork> social =
      std::make_shared<platform::HeadlessSocialNetwork>();
  std::shared_ptr<platform::HeadlessMailComposer> mail =
      std::make_shared<platform::HeadlessMailComposer>();
  std::shared_ptr<platform::HeadlessPushNotifications> push =
      std::make_shared<platform::HeadlessPushNotifications>();
  std::shared_ptr<platform::HeadlessRatingPrompt> rating =
      std::make_shared<platform::HeadlessRatingPrompt>();
  std::vector<std::string> answered;
};

TEST_F(ToolsDeviceTest, StartUpStartsTheDeviceLayersAndTheConnectionFollowsTheMonitor) {
  std::vector<bool> reports;
  Tools::create(orv::ORVRoot::traceRoot());
  EXPECT_FALSE(Tools::hasInternet()) << "no report yet";
  EXPECT_FALSE(Tools::isConnect());
  ASSERT_TRUE(push->config().has_value());
  EXPECT_EQ(push->config()->appKey, orv::Constants::PUSH_APP_KEY());
  EXPECT_EQ(push->config()->senderId, orv::Constants::ID_GOOGLE_PLAY());
  EXPECT_TRUE(push->config()->alerts && push->config()->sounds && push->config()->badges);
  EXPECT_TRUE(rating->created());
  EXPECT_EQ(rating->storeAppId(), orv::Constants::ID_APPLE());
  EXPECT_EQ(rating->title(), "TITLE");
  EXPECT_EQ(rating->message(), "MESSAGE");
  EXPECT_EQ(rating->shownCount(), 0);
  EXPECT_FALSE(social->isInitialised());
  EXPECT_TRUE(platform::Stage::current().keepAwake());

  loop().stepFrame();
  EXPECT_TRUE(Tools::hasInternet());
  EXPECT_TRUE(Tools::isConnect());
  // The listener is added after the first frame, so the initial report is not in the list: only
  // the loss and the return are, as false then true.
  Tools::callbackConnectionChange([&](bool online) { reports.push_back(online); });
  monitor->setAvailable(false);
  loop().stepFrame();
  monitor->setAvailable(true);
  loop().stepFrame();
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
  // The root's traces write nothing.
  EXPECT_TRUE(traces().empty());
}

TEST_F(ToolsDeviceTest, WithoutATraceRootLinesGoToTheDebugOutput) {
  social->settings().supported = false;
  push->settings().supported = false;
  Tools::create();
  const auto lines = traces();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), std::string(57, '-'));
  EXPECT_EQ(lines.back(), std::string(57, '-'));
  // The two notes are searched for rather than indexed, so their order and any other lines between
  // the rules are left free.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Tools.create: push notifications are not available on this device"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Tools.create: the social network extension is not supported"),
            lines.end());
  loop().stepFrame();
  EXPECT_TRUE(Tools::hasInternet());
  // Having internet is not enough for isConnect: with the same monitor and a supported network,
  // the start-up test gets true.
  EXPECT_FALSE(Tools::isConnect()) << "no social network on this device";
}

TEST_F(ToolsDeviceTest, AlertsShowTheirButtonsAndAnswerWithTheIndex) {
  struct Case {
    const char* name;
    std::function<void()> show;
    platform::HeadlessNativeAlert::Shown shown;
    std::string press;
  };
  // showAlert takes the message before the title, while the expected record lists the title first.
  // An empty last label gives one button, not a second blank one.
  const std::vector<Case> cases = {
      {"message alone", [] { Tools::showAlert("Oups"); }, {"Error", "Oups", {"OK"}}, "0"},
      {"three items, absent fourth",
       [this] { Tools::showAlert("Le message", "Le titre", "Ok", answers(), ""); },
       {"Le titre", "Le message", {"Ok"}},
       "0"},
      {"two buttons",
       [this] { Tools::showAlert("Supprimer ?", "Circuit", "Oui", answers(), "Non"); },
       {"Circuit", "Supprimer ?", {"Oui", "Non"}},
       "1"},
  };
  for (const Case& c : cases) {
    c.show();
    ASSERT_FALSE(alerts->shown().empty());
    EXPECT_EQ(alerts->shown().back().title, c.shown.title) << c.name;
    EXPECT_EQ(alerts->shown().back().message, c.shown.message) << c.name;
    EXPECT_EQ(alerts->shown().back().buttons, c.shown.buttons) << c.name;
    ASSERT_TRUE(alerts->press(c.press));
    loop().stepFrame();
  }
  // Three presses leave two answers: the first case passes no callback, so only "0" from the
  // second and "1" from the third are recorded.
  EXPECT_EQ(answered, (std::vector<std::string>{"0", "1"}));

  // Without native alerts the call shows nothing and its callback is not run: the counts stay at
  // three shown and two answered.
  alerts->settings().hasNativeAlerts = false;
  Tools::showAlert("Personne", "Rien", "Ok", answers());
  loop().stepFrame();
  EXPECT_EQ(alerts->shown().size(), 3u);
  EXPECT_EQ(answered.size(), 2u);
}

TEST_F(ToolsDeviceTest, OrientationChangesOnlyWhenItDiffers) {
  auto& stage = platform::Stage::current();
  EXPECT_EQ(Tools::actualOrientation(), "");
  // setOrientation compares with the value Tools keeps, not with the stage, so recording
  // "portrait" first makes the next call do nothing.
  Tools::setActualOrientation("portrait");
  Tools::setOrientation("portrait");
  EXPECT_NE(stage.aspectRatio(), "portrait") << "only recorded, nothing changed";
  Tools::setOrientation("any");
  EXPECT_EQ(stage.aspectRatio(), "any");
  // The stage is turned directly, so the value kept by Tools is still "any"; landscape surviving
  // the next call shows that the stage was not touched.
  stage.setAspectRatio("landscape");
  Tools::setOrientation("");
  EXPECT_EQ(stage.aspectRatio(), "landscape") << "\"\" is \"any\", already current";
  Tools::setOrientation("portrait");
  EXPECT_EQ(stage.aspectRatio(), "portrait");
  EXPECT_EQ(Tools::actualOrientation(), "portrait");
  Tools::setOrientation("sideways");
  EXPECT_EQ(Tools::actualOrientation(), "portrait");
  // An unknown name leaves the kept orientation alone and writes one line; comparing the whole
  // list also shows that the earlier calls traced nothing.
  EXPECT_EQ(traces(),
            std::vector<std::string>{"Tools.setOrientation: unknown orientation sideways"});
}

TEST_F(ToolsDeviceTest, MailGoesThroughTheComposerWhenTheDeviceCanSend) {
  Tools::sendMail("contact@office.fr", "Question", "Bonjour");
  // The social network's setting decides whether mail can go, although the composer is what
  // receives it.
  social->settings().canSendMail = false;
  Tools::sendMail("contact@office.fr", "Encore", "");
  EXPECT_EQ(mail->mails(), (std::vector<platform::HeadlessMailComposer::Mail>{
                               {"contact@office.fr", "Question", "Bonjour"}}));
}

TEST_F(ToolsDeviceTest, StoragePathsAndRemovals) {
  auto& storage = rt().get<platform::FileStorage>();
  const std::string root = storage.root().string() + "/";
  struct Case {
    std::string path, address;
  };
  // Paths under ORV/ come back unchanged and the others gain the storage root, but an empty path
  // stays empty instead of becoming the root itself.
  const std::vector<Case> cases = {
      {"", ""},
      {"ORV/data/bitmap/logo.png", "ORV/data/bitmap/logo.png"},
      {"default/banner.jpg", root + "default/banner.jpg"},
      {"ways/w1/image/a.jpg", root + "ways/w1/image/a.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tools::pathFromStorage(c.path), c.address) << c.path;

  ASSERT_TRUE(storage.write("ways/w1/build/way.xml", "<way/>"));
  ASSERT_TRUE(storage.write("ways/w1/image/a.jpg", "a"));
  ASSERT_TRUE(storage.write("ways/w2/build/way.xml", "<way/>"));
  Tools::fileRemove("ways/w1");
  EXPECT_FALSE(storage.exists("ways/w1"));
  EXPECT_TRUE(storage.exists("ways/w2/build/way.xml"));
  EXPECT_TRUE(std::filesystem::exists(storage.trash()));
  // Removing a folder twice, an empty path and a path climbing out of the storage must all leave
  // the neighbouring circuit in place.
  Tools::fileRemove("ways/w1");
  Tools::fileRemove("");
  Tools::fileRemove("../files");
  EXPECT_TRUE(storage.exists("ways/w2/build/way.xml"));
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Tools.fileRemove: ways/w1");
  // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
  // rest of the message free.
  EXPECT_EQ(lines[1].rfind("FileStorage: ", 0), 0u) << lines[1];
}

TEST_F(ToolsDeviceTest, RatingPromptIsNeverShown) {
  Tools::create(orv::ORVRoot::traceRoot());
  // The prompt was already made by create, so the zero count comes from rateboxShow itself and not
  // from a prompt that was never set up.
  Tools::rateboxShow("Noter", "Vous aimez ?", "Oui", "Non", "Jamais");
  EXPECT_EQ(rating->shownCount(), 0);
}

}  // namespace
