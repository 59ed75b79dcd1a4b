// Golden pictures of every screen and window a user meets, at a small phone (320 x 568), a
// phone (375 x 667) and a tablet (768 x 1024), each reached as a user reaches it on the
// demo board: the first start, the home list in each of its circuits' states, a circuit and
// its pages, the picture viewer (also turned), the menus, the search, the settings and the
// credits, the contest with its windows and quiz, a circuit's plans; the main road again in
// English. Regenerate with
//   GUIDE_UPDATE_GOLDEN=1 ./build/default/tests/app/app_tests --gtest_filter='*GoldenScreens*'
// and look at every picture; each run also writes them to
// build/default/tests/app/snapshots/screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVStep.h"
#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "support/GoldenTour.h"

namespace {

using orv::ORVCore;
using platform::Value;

struct Size {
  int width, height;
};

class GoldenScreens : public app_test::GoldenTour, public ::testing::WithParamInterface<Size> {
 protected:
  int w() const { return GetParam().width; }
  int h() const { return GetParam().height; }
  bool isTablet() const { return GetParam().width >= 700; }
  // The board's advert over home, closed by its bar as a user closes it.
  void closeAdvert() {
    ASSERT_TRUE(waitFor([] { return ORVCore::webview().target != nullptr; }, 300)) << "no advert";
    rest();
    tap(orv::clipAt(orv::ORVHeader::webview().get("header"), {"_ButtonClose"}));
  }
  static std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  platform::DisplayObject* comboLine(int index) {
    return orv::clipAt(orv::ORVFooter::combo(),
                       {"_List", ("line" + std::to_string(index)).c_str()});
  }
  // The main road: a circuit downloaded and opened, its first step (opened by itself), its
  // pages, its picture in the viewer (zoomed, turned on a phone and a tablet), the circuit's
  // list, the menus, the search by words and by code, the settings and the credits.
  void walkTheMainRoad(const std::string& language) {
    begin(w(), h(), language);
    closeAdvert();
    golden("home_list");
    // The download asked in English too (the first start shows the French one).
    tap(homePart("remparts", "_PictoLoad"));
    if (language != "fr") golden("download_alert");
    ASSERT_TRUE(answer("0"));
    ASSERT_TRUE(waitFor([&] { return downloaded("remparts"); }));
    tap(homePart("remparts", "_Back"));
    ASSERT_TRUE(waitFor([&] { return currentScene() == "step"; }, 3000)) << "the first step";
    golden("step_picture");
    scrollUp();
    golden("step_picture_read");
    tap(footerButton("_page"));
    golden("step_text");
    // Back to the first page by a swipe, then its picture in the viewer.
    guide().host().drag(guide().host().frame() + 1, {w() * 0.15, h() * 0.7},
                        {w() * 0.85, h() * 0.7}, 6);
    rest();
    auto* picture = kaLIpe::displayOf(step()->pageImage);
    ASSERT_TRUE(picture);
    const platform::Rect r = picture->getBounds(&platform::Stage::current());
    doubleTapAt(r.x + r.width / 2, r.y + r.height / 2);
    ASSERT_TRUE(waitFor([&] { return step()->isPictureShown(); }, 600));
    golden("viewer");
    guide().host().pinch(guide().host().frame() + 1, {w() / 2.0, h() / 2.0}, w() * 0.2, w() * 0.7,
                         5);
    golden("viewer_zoomed");
    if (w() != 320) {
      turn("rotatedLeft");
      // A tap brings back the bar and the panels that the viewer hid meanwhile.
      tapAt(h() / 2.0, w() / 4.0);
      golden("viewer_landscape");
      turn("default");
    }
    doubleTapAt(w() / 2.0, h() / 2.0);
    rest();
    tapReturn();
    golden("way_list");

    tap(footerButton("_share"));
    golden("share_menu");
    tap(footerButton("_share"));
    tap(footerButton("_search"));
    golden("search_menu");
    tap(comboLine(0));
    golden("search_ready");
    type(language == "fr" ? "porte" : "gate");
    golden("search_words");
    tapReturn();
    tap(footerButton("_search"));
    tap(comboLine(1));
    type("REM2");
    golden("search_code");
    tapReturn();

    tap(footerButton("_setting"));
    golden("settings");
    tap(languageLine(language == "fr" ? "uk" : "fr"));
    golden("language_alert");
    ASSERT_TRUE(answer("1"));
    tap(footerButton("_credits"));
    golden("credits");
  }
  platform::DisplayObject* languageLine(const std::string& code) {
    auto setting = std::dynamic_pointer_cast<orv::ORVSetting>(ORVCore::sceneSetting());
    return orv::clipAt(setting->languages, {"_List", ("line" + code).c_str()});
  }
};

// The first start: the splash, the language asked, the board's advert, the offer of its
// advised circuits, the list, a circuit downloaded (asked, under way, in).
TEST_P(GoldenScreens, TheFirstStart) {
  // The ramparts' package comes half way, the rest once its progress is shown.
  server().setFault("/ways/remparts_fr.zip", {.hold = true});
  begin(w(), h(), "", true);
  guide().run(1);
  goldenNow("splash_first");
  ASSERT_TRUE(runUntilProgress(40));
  goldenNow("splash");
  ASSERT_TRUE(runUntilStarted());
  golden("language_choice");
  tap(languageLine("fr"));
  closeAdvert();
  ASSERT_EQ(guide().alerts().openCount(), 1u) << "the offer";
  golden("first_offer");
  ASSERT_TRUE(answer("1"));
  golden("home");

  tap(homePart("remparts", "_PictoLoad"));
  golden("download_alert");
  ASSERT_TRUE(answer("0"));
  auto* bar = homePart("remparts", "_BackLoad");
  ASSERT_TRUE(waitFor([&] { return bar->width() > 0; }));
  // The alert's dimming has gone; the transfer is held, so the screen does not rest.
  guide().run(30);
  goldenNow("download_progress");
  server().release("/ways/remparts_fr.zip");
  ASSERT_TRUE(waitFor([&] { return downloaded("remparts"); }));
  golden("home_downloaded");
}

// The home list in every state a circuit can show: downloaded, out of date (its board entry
// changed since), failed; the delete mode and its question.
TEST_P(GoldenScreens, TheHomeListInEveryState) {
  begin(w(), h(), "fr");
  closeAdvert();
  downloadFromHome("remparts");
  downloadFromHome("vieilleville");
  // The board dates the old town anew; the river's package is missing.
  restartKeepingStorage();
  const auto config = boardDir() / "config.xml";
  std::string text = readText(config);
  const auto at = text.find("date=\"", text.find("id=\"vieilleville\""));
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('"', at + 6) - at + 1, "date=\"1798848000000\"");
  writeFile(config, text);
  server().setFault("/ways/rives_fr.zip", {.status = 404});
  begin(w(), h(), "fr");
  closeAdvert();
  tap(homePart("rives", "_PictoLoad"));
  ASSERT_TRUE(answer("0"));
  ASSERT_TRUE(waitFor([&] { return guide().alerts().openCount() == 1; }, 2000));
  golden("download_failed");
  ASSERT_TRUE(answer("0"));
  golden("home_states");

  // A press held still turns the delete mode on.
  press(homePart("remparts", "_Back"), 40);
  golden("home_delete");
  tap(homePart("remparts", "_ButtonDelete"));
  golden("delete_alert");
  ASSERT_TRUE(answer("1"));
}

TEST_P(GoldenScreens, TheMainRoad) {
  walkTheMainRoad("fr");
}
TEST_P(GoldenScreens, TheMainRoadInEnglish) {
  prefix = "en_";
  walkTheMainRoad("uk");
}

// The contest: its question at the circuit's first opening, the profile window, the new
// profile's form, the list in contest mode, a quiz played from its first alert to the score
// window.
TEST_P(GoldenScreens, TheContest) {
  begin(w(), h(), "fr");
  closeAdvert();
  downloadFromHome("vieilleville");
  tap(homePart("vieilleville", "_Back"));
  ASSERT_TRUE(waitFor([&] { return guide().alerts().openCount() == 1; }, 2000));
  golden("contest_question");
  ASSERT_TRUE(answer("0"));
  golden("profile_window");
  tap(orv::clipAt(orv::ORVStep::logProfil(), {"_ButtonSub"}));
  golden("profile_form");
  for (const auto& [input, typed] :
       std::vector<std::pair<const char*, std::string>>{{"_Name", "Camille"},
                                                        {"_Mail", "camille@example.fr"},
                                                        {"_MailConfirm", "camille@example.fr"}}) {
    tap(orv::clipAt(orv::ORVStep::logSub(), {"_Inputs", input, "_Input"}));
    type(typed);
  }
  tap(orv::clipAt(orv::ORVStep::logSub(), {"_Buttons", "_ButtonAccept"}));
  golden("profile_form_filled");
  tap(orv::clipAt(orv::ORVStep::logSub(), {"_Buttons", "_ButtonSave"}));
  golden("way_contest");

  // The market quiz: the same draws every time.
  rt().random().seed(6);
  tap(stepLine("s3"));
  ASSERT_TRUE(waitFor([&] { return guide().alerts().openCount() == 1; }, 2000));
  golden("quiz_first_alert");
  ASSERT_TRUE(answer("0"));
  int question = 0;
  auto scoreShown = [] { return ORVCore::windowScore().get("isOpen").toBool(); };
  while (!scoreShown() && question < 8) {
    ASSERT_TRUE(waitFor(
        [&] {
          return (quiz() && quiz()->capsQuiz()->questionActive()) || scoreShown() ||
                 guide().alerts().openCount() > 0;
        },
        3000));
    if (guide().alerts().openCount() > 0) {
      if (question == 1) golden("quiz_hint_alert");
      ASSERT_TRUE(answer("0"));
      continue;
    }
    if (scoreShown()) break;
    ++question;
    // One wrong answer among three: the second chance comes.
    const bool right = question != 2;
    if (question == 1) golden("quiz_question");
    chooseAnswer(right);
    if (question == 1) golden("quiz_chosen");
    tap(quiz()->BLOC_VALIDER().get());
    if (question == 1) {
      golden("quiz_right");
      // The explanation read to its end, above the next block.
      scrollUp(0.4);
      golden("quiz_right_read");
    }
    if (question == 2) golden("quiz_wrong");
    if (quiz()->capsQuiz()->gPhase == "explication") tap(quiz()->BLOC_SUITE().get());
  }
  ASSERT_TRUE(waitFor(scoreShown, 3000));
  golden("score_window");
}

// A circuit on plans: its list, its first plan with the markers, a marker's preview.
TEST_P(GoldenScreens, ThePlans) {
  begin(w(), h(), "fr");
  closeAdvert();
  downloadFromHome("rives");
  tap(homePart("rives", "_Back"));
  golden("way_plans");
  tap(footerButton("_map"));
  golden("plan");
  auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(
      orv::clipAt(ORVCore::windowPicture(), {"_Image", "list"}));
  ASSERT_TRUE(holder && holder->numChildren() > 0);
  tap(holder->getChildAt(0).get());
  golden("plan_preview");
}

// Bookmarks, in a guide shipped with them on: a page bookmarked from its footer, the home
// list's line of the bookmarks, the bookmarks screen.
TEST_P(GoldenScreens, TheBookmarks) {
  copyPackage();
  auto bookmarksOn = [&](const std::string& file, const std::string& from, const std::string& to) {
    std::string text = readText(packageFile(file));
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file;
    text.replace(at, from.size(), to);
    writePackageFile(file, text);
  };
  bookmarksOn("ORV/data/build/data.xml", "hasBookmark=\"0\"", "hasBookmark=\"1\"");
  const std::string button =
      "\t\t<button numero=\"3\" form=\"bookmark\" position=\"left\" state=\"normal\" "
      "method=\"bookmark\"/>\n";
  for (const char* footer : {"\t</page>", "\t</page_multiple>"})
    bookmarksOn("ORV/data/build/define/footer.xml", footer, button + footer);
  begin(w(), h(), "fr");
  closeAdvert();
  downloadFromHome("remparts");
  tap(homePart("remparts", "_Back"));
  ASSERT_TRUE(waitFor([&] { return currentScene() == "step"; }, 3000));
  rest();
  tap(footerButton("_bookmark"));
  golden("step_bookmarked");
  tap(footerButton("_page"));
  rest();
  tap(footerButton("_bookmark"));
  tap(orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonHome"}));
  golden("home_bookmark_line");
  tap(orv::clipAt(home()->lineBookmark, {"_Scroll", "_Back"}));
  golden("bookmarks");
}

INSTANTIATE_TEST_SUITE_P(ThreeSizes, GoldenScreens,
                         ::testing::Values(Size{320, 568}, Size{375, 667}, Size{768, 1024}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
