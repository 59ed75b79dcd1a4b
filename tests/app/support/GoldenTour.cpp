/*
 * Walks the guide through its home, circuit, step and quiz screens and compares what is rendered
 * with golden pictures. begin comes first: it registers the headless services, prepares the stored
 * values and keeps the screen size that later names the picture files and places the scroll drag.
 * golden waits for quiet and then hands over to goldenNow, which can also be called alone for a
 * screen in motion. The scene getters cast the core's current scenes and give null when there is
 * none of that type, and the part lookups build on them.
 */
#include "support/GoldenTour.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessMailComposer.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/net/Fetcher.h"
#include "platform/storage/KeyValueStore.h"
#include "support/GoldenPicture.h"

namespace app_test {

using kaLIpe::readMember;
using orv::ORVCore;
using platform::Value;

void GoldenTour::begin(int width, int height, const std::string& language, bool firstStart) {
  width_ = width;
  height_ = height;
  rt().add<platform::MailComposer>(mail);
  rt().add<platform::Browser>(browser);
  rt().add<platform::SocialNetwork>(social);
  // The stored values have to be in place before start(), because the guide is launched there.
  if (!firstStart) rt().get<platform::KeyValueStore>().write("isFirstOpen", Value(false));
  if (!language.empty())
    rt().get<platform::KeyValueStore>().write("actualLanguage", Value(language));
  // A frame waits little for the network: a held transfer stays out while frames go on.
  networkWaitMs = 2;
  start(width, height);
}

void GoldenTour::rest() {
  // Without a core the guide is not quiet yet, while a missing fetcher simply counts as no network
  // traffic.
  auto quiet = [&] {
    auto* fetcher = rt().find<platform::Fetcher>();
    auto core = ORVCore::instance();
    return core && !core->openingUnderWay && !core->isLocked() &&
           (!fetcher || fetcher->http().activeCount() == 0);
  };
  // A wait that runs out does not fail the test here; the picture is then compared as it stands.
  waitFor(quiet, 20000);
  // The slides of the bars, the pages and the header's title come to rest.
  guide().run(40);
}

void GoldenTour::golden(const std::string& name) {
  rest();
  goldenNow(name);
}

void GoldenTour::goldenNow(const std::string& name) {
  // With prefix "en_", name "home" and a 375 by 667 screen the file is en_home_375x667.png.
  const std::string file =
      prefix + name + "_" + std::to_string(width_) + "x" + std::to_string(height_) + ".png";
  const std::filesystem::path snapshots = std::filesystem::path(GUIDE_APP_SNAPSHOTS) / "screens";
  std::filesystem::create_directories(snapshots);
  // Written before the comparison, so the picture is there to look at when the match fails.
  guide().host().writeSnapshot(snapshots / file);
  testing_support::matchesGolden(*guide().host().render(), std::filesystem::path(GUIDE_TEST_DATA) /
                                                               "golden" / "screens" / file);
}

std::shared_ptr<orv::ORVHome> GoldenTour::home() {
  return std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
}
std::shared_ptr<orv::ORVWay> GoldenTour::way() {
  return std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
}
std::shared_ptr<orv::ORVStep> GoldenTour::step() {
  return std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
}
std::shared_ptr<qzz::QUIZMain> GoldenTour::quiz() {
  auto s = step();
  return s ? s->actualModule.as<qzz::QUIZMain>() : nullptr;
}

platform::DisplayObject* GoldenTour::homePart(const std::string& id, const char* part) {
  auto screen = home();
  if (!screen || !screen->listWayById->contains(id)) return nullptr;
  const Value line = readMember(screen->listWayById->at(id), "clip");
  return orv::clipAt(readMember(line, "line"), {part});
}

platform::DisplayObject* GoldenTour::footerButton(const char* form) {
  return orv::clipAt(orv::ORVFooter::listButtonByName()->at(form), {"_Limit"});
}

platform::DisplayObject* GoldenTour::stepLine(const std::string& id) {
  auto screen = way();
  if (!screen) return nullptr;
  for (const Value& line : screen->listStep)
    if (orv::screen::attribute(line.get("data"), "id") == id) return kaLIpe::displayOf(line);
  return nullptr;
}

bool GoldenTour::downloaded(const std::string& id) {
  auto screen = home();
  // Both conditions are needed: the circuit is marked as loaded and its id has left the list of
  // downloaded data still held by the screen.
  return screen && readMember(screen->listWayById->at(id), "isLoad").toBool() &&
         !screen->listDataDownloaded->contains(id);
}

void GoldenTour::downloadFromHome(const std::string& id) {
  tap(homePart(id, "_PictoLoad"));
  // "0" presses the alert's first button. The assertions end only this method, so a caller that
  // must stop checks for a fatal failure itself.
  ASSERT_TRUE(answer("0")) << id << ": no download alert";
  ASSERT_TRUE(waitFor([&] { return downloaded(id); }, 100000)) << id << " did not land";
}

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last frame.
bool GoldenTour::waitFor(const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    guide().run(1);
    // Extractions run on threads of their own: the loop's posts meanwhile.
    guide().runtime().loop().pumpUntil(done, 2);
  }
  return done();
}

void GoldenTour::scrollUp(double fraction) {
  // On a 375 by 667 screen the default fraction of 0.6 drags from (187.5, 500.25) up by 400.2 to y
  // 100.05. A fraction above 0.75 would end beyond the top edge.
  const double x = width_ / 2.0, from = height_ * 0.75;
  guide().host().drag(guide().host().frame() + 1, {x, from}, {x, from - height_ * fraction}, 8);
  settle(60);
}

void GoldenTour::doubleTapAt(double x, double y) {
  guide().host().tap(guide().host().frame() + 1, {x, y});
  guide().run(5);
  guide().host().tap(guide().host().frame() + 1, {x, y});
  guide().run(5);
}

void GoldenTour::turn(const std::string& orientation) {
  // width_ and height_ keep the size given to begin, so pictures taken after a turn still carry
  // that size in their names.
  platform::Stage::current().deviceTurned(orientation);
  // The layout runs at once and again 30 frames later.
  settle(40);
}

void GoldenTour::chooseAnswer(bool right) {
  auto module = quiz();
  ASSERT_TRUE(module);
  for (int i = 1; i <= 6; ++i) {
    auto block = qzz::clipNamed(module->mcQUIZ().get(), "BLOC_REPONSE_" + std::to_string(i));
    // A block without a parent is off the display and is passed over. Only the first match in the
    // order 1 to 6 is tapped.
    if (block && block->parent() && block->tryGet("goodAnswwer").toBool() == right) {
      tap(block.get());
      return;
    }
  }
  ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " answer shown";
}

}  // namespace app_test
