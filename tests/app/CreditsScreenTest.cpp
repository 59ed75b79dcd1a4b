// The credits screen on the real guide and the demo board: the text styled from the
// design's samples, the mail button and the link out, their places under the text, any
// release over them, and the labels in the language chosen after loading.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVCredits.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessMailComposer.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "support/ScreensTest.h"

namespace {

using orv::ORVCore;
using platform::Value;

// The helpers reach into the live credits scene, looked up again on each call, so a guide must be
// started and the scene must exist before any of them is used.
class CreditsScreenTest : public app_test::ScreensTest {
 protected:
  std::shared_ptr<orv::ORVCredits> credits() {
    return std::dynamic_pointer_cast<orv::ORVCredits>(ORVCore::sceneCredits());
  }
  // Steps down from the scene's container by one child name at a time. A name that is not found
  // gives null and the null is carried through the remaining names, so a test can also assert that
  // a part is absent. The result does not own the part: it holds only while its parent keeps the
  // child.
  platform::DisplayObject* part(std::initializer_list<const char*> names) {
    platform::DisplayObject* at = kaLIpe::displayOf(credits()->contain);
    for (const char* n : names) at = at ? at->asContainer()->getChildByName(n).get() : nullptr;
    return at;
  }
  // Null when the path leads nowhere and also when the part found is not a text field, since the
  // cast accepts a null pointer.
  platform::TextField* field(std::initializer_list<const char*> names) {
    return dynamic_cast<platform::TextField*>(part(names));
  }
  // An ASSERT needs a void function and leaves only this helper: on a failure the calling test
  // goes on.
  void openCredits() {
    orv::ORVInterfaces::openCredits();
    settle();
    ASSERT_EQ(currentScene(), "credits");
  }
  std::string style(const char* name, const char* property) {
    return kaLIpe::textOf(credits()->sheetText->getStyle(name)->at(property));
  }
};

TEST_F(CreditsScreenTest, TheTextTakesItsStylesFromTheSamples) {
  startGuide("fr");
  openCredits();
  // Classes named by the samples, colours with all six digits, sizes by 2.5 on a phone.
  EXPECT_EQ(style("body", "color"), "#333333");
  // Sizes are compared as text after scaling: 31.25 is 12.5 times 2.5.
  EXPECT_EQ(style("body", "fontSize"), "31.25");
  EXPECT_EQ(style("body", "fontWeight"), "normal");
  EXPECT_EQ(style(".title", "fontWeight"), "bold");
  EXPECT_EQ(style(".subtitle", "color"), "#EB6A08") << "from the sample _Sub_Title";
  EXPECT_EQ(style(".italic", "fontStyle"), "italic");
  EXPECT_TRUE(credits()->sheetText->hasStyle(".link"));
  // The lookup gives null once the clip holding the samples is off the scene.
  EXPECT_FALSE(part({"_Pattern"})) << "the samples are gone";

  // The outer `_Text` is a clip and the inner one its field, so the field's own y counts from the
  // clip.
  auto* text = field({"_Text", "_Text"});
  const std::string html = text->box().htmlText();
  // A passage in [b] shows in the title style.
  EXPECT_NE(html.find("Conception"), std::string::npos);
  // Searching backwards from position 1 can only match at 1 or 0, so the answer 1 proves that
  // exactly one character stands before the name.
  EXPECT_EQ(text->text().rfind("Orvalis", 1), 1u) << "after the opening line break";
  EXPECT_NEAR(text->height(), text->box().textHeight() + 50, 1e-9);
  EXPECT_EQ(field({"_ButtonMail", "_Text"})->text(), "Contacter par mail");
  EXPECT_EQ(field({"_Copyright", "_Text"})->text(), "Orvalis · Office de tourisme de Vaudrac");

  // The button 10 under the text, the link 10 under the button.
  auto* mail = part({"_ButtonMail"});
  auto* link = part({"_Copyright"});
  // The button is placed in the scene's container, so the bottom of the text is the clip's y plus
  // the field's y and height, then the gap of 10.
  EXPECT_NEAR(mail->y(), part({"_Text"})->y() + text->y() + text->height() + 10, 1e-9);
  EXPECT_NEAR(link->y(), mail->y() + mail->height() + 10, 1e-9);
  // Centred on the stage, give or take one unit; the vertical places above allow no such slack.
  EXPECT_NEAR(mail->x() + mail->width() / 2,
              orv::ORVCore::screen()->at("stageWidth").toNumber() / 2, 1);
}

TEST_F(CreditsScreenTest, TheMailButtonAndTheLinkActOnAnyReleaseOverThem) {
  startGuide("fr");
  openCredits();
  // With no local of that name here, `mail` is the composer inherited from the base fixture, not
  // the button.
  tap(part({"_ButtonMail"}));
  ASSERT_EQ(mail->mails().size(), 1u);
  EXPECT_EQ(mail->mails()[0].to, "office@vaudrac-tourisme.example");
  EXPECT_EQ(mail->mails()[0].subject, "Contact");
  EXPECT_EQ(mail->mails()[0].body, "");

  tap(part({"_Copyright"}));
  EXPECT_EQ(lastAlert(), "Site | Ouvrir le site de l'office de tourisme ? | Oui | Non");
  // The answer is the button's index in the alert, counted from 0: "1" is Non, "0" is Oui.
  ASSERT_TRUE(answer("1"));
  EXPECT_TRUE(browser->opened().empty()) << "declined";
  tap(part({"_Copyright"}));
  ASSERT_TRUE(answer("0"));
  // The whole list is compared, so this also shows that the declined question opened nothing.
  EXPECT_EQ(browser->opened(), std::vector<std::string>{orv::Constants::CREDITS_COPYRIGHT_URL()});

  // A drag that ends over a button acts too.
  for (const char* name : {"_ButtonMail", "_Copyright"}) {
    // Bounds are taken in stage coordinates for the drag's points. With a top at 500 and a height
    // of 40, the pointer goes down at 380 and is released at 520, so the press falls outside the
    // button and only the release is over it.
    const platform::Rect r = part({name})->getBounds(&platform::Stage::current());
    guide().host().drag(guide().host().frame() + 1, {r.x + r.width / 2, r.y - 120},
                        {r.x + r.width / 2, r.y + r.height / 2});
    settle();
  }
  // Totals since the start: one tap and one drag on the mail button make 2 mails; two taps and one
  // drag on the link make 3 alerts, the last left unanswered.
  EXPECT_EQ(mail->mails().size(), 2u);
  ASSERT_EQ(guide().alerts().shown().size(), 3u);
  EXPECT_EQ(lastAlert(), "Site | Ouvrir le site de l'office de tourisme ? | Oui | Non");
}

TEST_F(CreditsScreenTest, TheLabelsFollowTheLanguageChosenAfterLoading) {
  startGuide("");
  auto setting = std::dynamic_pointer_cast<orv::ORVSetting>(ORVCore::sceneSetting());
  auto* english = kaLIpe::containerOf(setting->languages)
                      ->getChildByName("_List")
                      ->asContainer()
                      ->getChildByName("lineuk")
                      .get();
  // The language changes before the credits open, so texts fixed during loading would fail the
  // checks below.
  tap(english);
  ASSERT_EQ(ORVCore::actualLanguage(), "uk");
  openCredits();
  EXPECT_EQ(field({"_ButtonMail", "_Text"})->text(), "Contact us by e-mail");
  EXPECT_EQ(field({"_Copyright", "_Text"})->text(), "Orvalis · Vaudrac tourist office");
  EXPECT_NE(field({"_Text", "_Text"})->text().find("The guide to the tours of Vaudrac."),
            std::string::npos);
}

TEST_F(CreditsScreenTest, FromTheFirstLanguageChoiceTheHeaderTakesTheCreditsTitleAndButtons) {
  startGuide("");
  ASSERT_EQ(currentScene(), "setting");
  // The same pointer is checked again after the scene changes: the header has to keep this clip
  // and switch its visibility, not build another.
  auto* back = orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonReturn"});
  EXPECT_FALSE(back->visible()) << "no way back from the first choice";
  // Straight from the settings (the inner face stays open) to the credits.
  orv::ORVInterfaces::openCredits();
  settle();
  ASSERT_EQ(currentScene(), "credits");
  auto* title =
      dynamic_cast<platform::TextField*>(orv::clipAt(orv::ORVHeader::titleClip(), {"_Text"}));
  EXPECT_EQ(title->text(), "Informations");
  EXPECT_TRUE(back->visible());
  tapReturn();
  EXPECT_EQ(currentScene(), "setting") << "back in the history";
}

class CreditsPictures : public CreditsScreenTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CreditsPictures, PhoneAndTablet) {
  // Width first, then height, as startGuide takes them.
  const auto [width, height] = GetParam();
  startGuide("fr", {}, width, height);
  openCredits();
  matchesPicture("credits");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, CreditsPictures,
                         ::testing::Values(std::make_pair(375, 667), std::make_pair(768, 1024)));

}  // namespace
