/*
 * Drives the running guide through its screens for the tests built on this fixture. startGuide
 * must come first: it registers the headless mail, browser and social devices, starts the guide at
 * a size and downloads circuits, and the other helpers work on the guide it leaves. Taps, presses
 * and typing are scheduled on the host for the next frame, so these helpers then run frames to let
 * the input land. The size kept at the start names the golden picture that a screen is compared
 * with.
 */
#include "support/ScreensTest.h"

#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessMailComposer.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/value/List.h"
#include "plug/SceneInterface.h"
#include "support/GoldenPicture.h"

namespace app_test {

using orv::ORVCore;
using platform::Value;

ScreensTest::ScreensTest()
    : mail(std::make_shared<platform::HeadlessMailComposer>()),
      browser(std::make_shared<platform::HeadlessBrowser>()),
      social(std::make_shared<platform::HeadlessSocialNetwork>()) {}

void ScreensTest::startGuide(const std::string& language, std::vector<std::string> circuits,
                             int width, int height) {
  width_ = width;
  height_ = height;
  // The devices and the stored flag go in before startIn, so that the guide finds them when it
  // starts.
  rt().add<platform::MailComposer>(mail);
  rt().add<platform::Browser>(browser);
  rt().add<platform::SocialNetwork>(social);
  rt().get<platform::KeyValueStore>().write("isFirstOpen", Value(false));
  startIn(language, width, height);
  // A fatal failure inside startIn leaves that function alone, so it has to be looked for here
  // before the guide is used.
  if (HasFatalFailure()) return;
  // The first opening of home shows the board's advert; the page closes itself (the first
  // start's offer was made by an earlier run).
  settle();
  if (ORVCore::webview().target) {
    ORVCore::callWebview_close(Value());
    // The bars come back.
    settle();
  }
  settle();
  // The packages as the home screen downloads them: into "ways/<id>", then listed.
  const std::string lan = language.empty() ? "fr" : language;
  for (const std::string& id : circuits) {
    bool done = false, failed = false;
    orv::Tools::fileZipDownloadAndExtract(
        url("/ways/" + id + "_" + lan + ".zip"), "ways/" + id, id,
        [&done](const std::string&) { done = true; }, {},
        [&failed](const std::string&) { failed = true; });
    // The extraction runs on worker threads: frames, and real time between them.
    for (int i = 0; i < 400 && !done && !failed; ++i) {
      // One frame, then a wait that ends as soon as either callback has run; 400 rounds at most,
      // so a stuck download fails the ASSERT below instead of hanging the test.
      guide().run(1);
      guide().runtime().loop().pumpUntil([&] { return done || failed; }, 25);
    }
    ASSERT_TRUE(done || failed) << id;
    // The lambda joins the traces into the message; it runs just when the check fails, since gtest
    // evaluates what is streamed only then.
    ASSERT_FALSE(failed) << id << ": " << [this] {
      std::string all;
      for (const auto& line : traces()) all += line + "\n";
      return all;
    }();
    ASSERT_TRUE(std::filesystem::exists(rt().settings().storageDir / "files" / "ways" / id /
                                        "build" / "way.xml"))
        << id;
    // The variable may hold no list yet; an empty one is then stored and read back, so that the
    // push goes to the list the guide holds.
    auto list = ORVCore::listWayDownloaded().as<platform::List>();
    if (!list) {
      ORVCore::listWayDownloaded() = Value(platform::makeList());
      list = ORVCore::listWayDownloaded().as<platform::List>();
    }
    list->push(Value(id));
    ORVCore::Web()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
  }
  settle();
}

void ScreensTest::settle(int frames) {
  guide().run(frames);
}

void ScreensTest::openScreen(const std::string& name) {
  core().openScene(name);
  settle();
}

std::string ScreensTest::currentScene() {
  return core().actualSceneName();
}

platform::DisplayObject* ScreensTest::sectionClip(const std::string& scene,
                                                  std::initializer_list<const char*> names) {
  auto screen = guide().core()->listSceneByName->at(scene).as<plug::SceneInterface>();
  platform::DisplayObject* at = screen ? screen->section.get() : nullptr;
  // Goes down one name at a time: a clip that is missing, or a parent that is no container, ends
  // the walk with null, and no names at all give the section itself.
  for (const char* name : names) {
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(at);
    auto next = container ? container->getChildByName(name) : nullptr;
    if (!next) return nullptr;
    at = next.get();
  }
  return at;
}

platform::DisplayObject* ScreensTest::clip(std::initializer_list<const char*> names) {
  return sectionClip(guide().core()->actualSceneName(), names);
}

void ScreensTest::tapAt(double x, double y) {
  guide().host().tap(guide().host().frame() + 1, {x, y});
  settle(20);
}

void ScreensTest::tap(const platform::DisplayObject* target, double fx, double fy) {
  ASSERT_TRUE(target) << "nothing to tap";
  // Bounds in stage coordinates, which the host's tap takes: a clip at x 20, 100 wide, with fx
  // 0.25 is tapped at x 45.
  const platform::Rect r = target->getBounds(&platform::Stage::current());
  tapAt(r.x + r.width * fx, r.y + r.height * fy);
}

void ScreensTest::tapReturn() {
  tap(orv::clipAt(orv::ORVHeader::innerHeader(), {"_Info", "_ButtonReturn"}));
}

void ScreensTest::press(const platform::DisplayObject* target, int frames) {
  ASSERT_TRUE(target) << "nothing to press";
  const platform::Rect r = target->getBounds(&platform::Stage::current());
  pressAt(r.x + r.width / 2, r.y + r.height / 2, frames);
}

void ScreensTest::pressAt(double x, double y, int frames) {
  const platform::Point at{x, y};
  auto& host = guide().host();
  // Down at a frame, still until the release `frames` frames later.
  host.drag(host.frame() + 1, at, at, std::max(frames - 1, 1));
  // Runs past the release: a press of 30 frames gets 40, the last ones for what the release sets
  // off.
  settle(frames + 10);
}

void ScreensTest::type(const std::string& text) {
  guide().host().type(guide().host().frame() + 1, text);
  guide().run(static_cast<int>(text.size()) + 1);
}

bool ScreensTest::answer(const std::string& index) {
  const bool pressed = guide().alerts().press(index);
  settle(20);
  return pressed;
}

std::string ScreensTest::lastAlert() {
  const auto& shown = guide().alerts().shown();
  if (shown.empty()) return "";
  std::string all = shown.back().title + " | " + shown.back().message;
  for (const auto& b : shown.back().buttons) all += " | " + b;
  return all;
}

void ScreensTest::matchesPicture(const std::string& name) {
  auto picture = guide().host().render();
  // "home" at the default size becomes home_375x667, so each size has a golden picture of its own.
  const std::string file = name + "_" + std::to_string(width_) + "x" + std::to_string(height_);
  std::filesystem::create_directories(GUIDE_APP_SNAPSHOTS);
  // Written before the comparison, so the picture drawn is there to look at when the golden one
  // differs.
  guide().host().writeSnapshot(std::string(GUIDE_APP_SNAPSHOTS) + "/" + file + ".png");
  testing_support::matchesGolden(*picture,
                                 std::string(GUIDE_TEST_DATA) + "/golden/" + file + ".png");
}

}  // namespace app_test
