// The bars as the user sees them, at a phone size in French and a tablet size in English:
// each face of the header over one footer (home face and home footer; inner face with its
// contest zone over the multi-page footer; the web view's close bar over the settings
// footer; the inner face with its numbered selector over the contest circuit's footer with
// the share menu open). Golden pictures; each run also writes them to
// build/.../tests/app/snapshots/. Regenerate with
//   GUIDE_UPDATE_GOLDEN=1 ./build/default/tests/app/app_tests --gtest_filter='*BarsPicture*'
// and look at every picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "support/BarsTest.h"
#include "support/GoldenPicture.h"

using orv::ORVCore;
using orv::ORVFooter;
using orv::ORVHeader;
using platform::Value;

namespace {

struct Screen {
  int width, height;
  const char* language;
};

class BarsPicture : public app_test::BarsTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void look(const std::string& scene) {
    const Screen s = GetParam();
    const std::string name =
        "bars_" + scene + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
    auto picture = guide().host().render();
    std::filesystem::create_directories(GUIDE_APP_SNAPSHOTS);
    guide().host().writeSnapshot(std::string(GUIDE_APP_SNAPSHOTS) + "/" + name + ".png");
    testing_support::matchesGolden(*picture,
                                   std::string(GUIDE_TEST_DATA) + "/golden/" + name + ".png");
  }
  std::string text(const char* key) {
    return kaLIpe::textOf(kaLIpe::readMember(ORVCore::textByLanguage(), key));
  }
};

TEST_P(BarsPicture, HomeFaceOverTheHomeFooter) {
  startGuide(GetParam().width, GetParam().height, GetParam().language);
  look("home");
}

TEST_P(BarsPicture, InnerFaceWithTheContestZoneOverThePagesFooter) {
  startGuide(GetParam().width, GetParam().height, GetParam().language);
  const bool french = std::string(GetParam().language) == "fr";
  ORVHeader::openMode(
      "intern", true,
      Value(platform::makeRecord({{"text", french ? "La tour du Guet" : "The Watch Tower"}})));
  ORVHeader::displayScoreGame(true);
  ORVHeader::displayScoreUser(true);
  ORVHeader::displayScoreMode(true);
  ORVHeader::applyUserText("Camille");
  ORVHeader::applyScoreText(1249.5);
  ORVHeader::applyTimeText(30 * 125);
  // The circuit screen writes the mode buttons' labels.
  for (const char* button : {"_ButtonFree", "_ButtonSave"})
    for (const char* face : {"_Up", "_Down", "_Select"})
      if (auto* field = dynamic_cast<platform::TextField*>(
              orv::clipAt(ORVHeader::innerHeader(), {"_Game", "_Mode", button, face, "_Text"})))
        field->setText(text(button == std::string("_ButtonFree") ? "headerScoreButtonFree"
                                                                 : "headerScoreButtonSave"));
  ORVFooter::change("page_multiple");
  frames(2 * kSlide);
  if (auto* field =
          dynamic_cast<platform::TextField*>(orv::clipAt(ORVFooter::getButton("_page"), {"_Text"})))
    field->setText("Page 2 / 5");
  look("inner");
}

TEST_P(BarsPicture, WebViewCloseBarOverTheSettingsFooter) {
  startGuide(GetParam().width, GetParam().height, GetParam().language);
  ORVHeader::openMode("intern");
  ORVFooter::change("setting");
  frames(2 * kSlide);
  ORVCore::openWebview(url("/site/fr/index.html"), -1, -1, 0, 0, true, true, Value(), true);
  frames(kSlide);
  look("webview");
}

TEST_P(BarsPicture, NumberedSelectorAndTheShareMenuOverTheContestFooter) {
  startGuide(GetParam().width, GetParam().height, GetParam().language);
  ORVHeader::openMode("intern", true, Value(platform::makeRecord({{"text", "Vaudrac"}})));
  const Value noop(platform::Function::make0([] {}));
  ORVHeader::displayNumero(Value(
      platform::makeList({Value(platform::makeRecord({{"call", noop}, {"active", true}})),
                          Value(platform::makeRecord({{"call", noop}, {"active", false}})),
                          Value(platform::makeRecord({{"call", noop}, {"active", false}}))})));
  ORVFooter::change("way_score");
  frames(2 * kSlide);
  tap(ORVFooter::getButton("_share"));
  frames(kSlide);
  look("menu");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BarsPicture,
                         ::testing::Values(Screen{375, 667, "fr"}, Screen{768, 1024, "uk"}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
