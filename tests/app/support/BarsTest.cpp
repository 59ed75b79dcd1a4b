/*
 * Starts the guide with a headless web view host registered, then plays a user's taps and drags on
 * its bars. A gesture takes its place from a clip's bounds on the stage, is queued for the next
 * host frame, and is followed by enough frames for it to play out. The gestures reach through
 * guide(), so startGuide has to run first. What the screens were asked collects in the shared
 * LeastCalls list, which asked() empties.
 */
#include "support/BarsTest.h"

#include <algorithm>
#include <utility>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/LeastCalls.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/storage/KeyValueStore.h"

namespace app_test {

using platform::DisplayObject;

void BarsTest::startGuide(int width, int height, const std::string& language) {
  // Registered before the start, so that the guide runs with the same host the test watches
  // through `views`.
  rt().add<platform::WebViewHost>(views);
  startIn(language, width, height);
  if (HasFatalFailure()) return;
  // The first opening of home shows the board's advert; the page closes itself and the
  // first start's offer is declined.
  if (views->shown()) {
    orv::ORVCore::callWebview_close(Value());
    frames(2);
    if (guide().alerts().openCount() > 0) guide().alerts().press("1");
  }
  frames(kSlide);
  // Drains the calls recorded while starting, so that a test's own first asked() reports only what
  // came later.
  asked();
}

platform::Value BarsTest::record(std::initializer_list<std::pair<std::string_view, Value>> fields) {
  return Value(platform::makeRecord(fields));
}

platform::HeadlessNativeAlert& BarsTest::alerts() {
  return guide().alerts();
}

void BarsTest::frames(int n) {
  guide().run(n);
}

int BarsTest::next() {
  return guide().host().frame() + 1;
}

platform::Point BarsTest::middle(const Value& clip) {
  DisplayObject* d = kaLIpe::displayOf(clip);
  if (!d) return {};
  const platform::Rect r = d->getBounds(&platform::Stage::current());
  return {r.x + r.width / 2, r.y + r.height / 2};
}

void BarsTest::tap(const Value& clip) {
  guide().host().tap(next(), middle(clip));
  frames(2);
}

void BarsTest::tapAt(const Value& clip, double localX, double localY) {
  DisplayObject* d = kaLIpe::displayOf(clip);
  ASSERT_TRUE(d);
  guide().host().tap(next(), d->localToGlobal({localX, localY}));
  frames(2);
}

void BarsTest::dragFrom(const Value& clip, double distance) {
  const platform::Point from = middle(clip);
  guide().host().drag(next(), from, {from.x + distance, from.y}, 4);
  frames(7);
}

bool BarsTest::shown(const Value& clip) {
  // Climbs to the Stage: one hidden or transparent ancestor hides the clip, and a detached clip
  // runs out of parents and counts as not shown.
  for (DisplayObject* d = kaLIpe::displayOf(clip); d; d = d->parent()) {
    if (!d->visible() || d->alpha() <= 0) return false;
    if (dynamic_cast<platform::Stage*>(d)) return true;
  }
  return false;
}

double BarsTest::alpha(const Value& clip, const char* part) {
  DisplayObject* d = orv::clipAt(clip, {part});
  // A missing part answers -1, which tells it from a transparent one at 0.
  return d ? d->alpha() : -1;
}

bool BarsTest::reacts(const Value& clip) {
  auto* c = kaLIpe::containerOf(clip);
  return c && c->mouseEnabled() && c->mouseChildren();
}

std::vector<std::string> BarsTest::footerButtons() {
  std::vector<std::pair<double, std::string>> found;
  const Value strip = kaLIpe::readMember(orv::ORVFooter::footer(), "buttons");
  for (const Value& button : kaLIpe::childrenOf(strip))
    if (DisplayObject* d = kaLIpe::displayOf(button); d && d->visible())
      found.emplace_back(d->x(), d->name());
  // Pairs order by x first, then by name where two buttons share a place.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& [x, name] : found) names.push_back(name);
  return names;
}

std::vector<std::string> BarsTest::asked() {
  return std::exchange(orv::LeastCalls::current().calls, {});
}

}  // namespace app_test
