#include "support/StepSession.h"

#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/display/DisplayObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextField.h"
#include "platform/value/List.h"

namespace app_test {

using orv::ORVCore;
using platform::Value;

void StepSession::startGuide(int width, int height) {
  rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
  start(width, height);
  ASSERT_TRUE(runUntilStarted());
}

void StepSession::installCircuit(const std::string& id) {
  bool done = false, failed = false;
  orv::Tools::fileZipQueueAdd(
      url("/ways/" + id + "_fr.zip"), "ways/" + id, id, [&](const std::string&) { done = true; },
      {}, [&](const std::string&) { failed = done = true; });
  // The extraction runs on threads of its own: frames, and the loop's posts meanwhile.
  for (int frame = 0; frame < 3000 && !done; ++frame) {
    guide().run(1);
    if (!done) loop().pumpUntil([&] { return done; }, 5);
  }
  ASSERT_TRUE(done) << id;
  ASSERT_FALSE(failed) << id;
  ORVCore::listWayDownloaded().as<platform::List>()->push(Value(id));
  ORVCore::Web()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
}

void StepSession::openStep(const std::string& way, const std::string& stepId, int page) {
  // The page number marks the page asked until it is opened.
  step().actualNumero = 0;
  orv::ORVInterfaces::openPageByTarget(way, stepId, page, false);
  ASSERT_TRUE(guide().runUntil(
      [&] {
        auto& s = step();
        return s.actualNumero == page && kaLIpe::textOf(s.actualWay.get("id")) == way &&
               kaLIpe::textOf(s.actualStepData.get("id")) == stepId &&
               core().actualSceneName() == "step" && s.isActive && s.isPageShown() &&
               s.numberLoad == 0 && !core().openingUnderWay && !core().isLocked();
      },
      300))
      << way << " " << stepId;
  guide().run(2);
}

orv::ORVStep& StepSession::step() {
  return *std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
}

platform::DisplayObject* StepSession::display(const Value& clip) {
  return kaLIpe::displayOf(clip);
}

double StepSession::stageWidth() {
  return ORVCore::screen()->at("stageWidth").toNumber();
}

double StepSession::stageHeight() {
  return ORVCore::screen()->at("stageHeight").toNumber();
}

platform::Point StepSession::px(double x, double y) {
  const double ratio = ORVCore::screen()->at("ratio").toNumber();
  return {x * ratio, y * ratio};
}

std::string StepSession::fieldText(const Value& clip) {
  auto* field = dynamic_cast<platform::TextField*>(display(clip));
  if (!field) field = dynamic_cast<platform::TextField*>(orv::clipAt(clip, {"_Text"}));
  return field ? field->text() : "";
}

std::string StepSession::pageText() {
  return fieldText(orv::clipValueAt(step().pageText, {"_Text"}));
}

std::string StepSession::footerCounter() {
  return fieldText(orv::clipValueAt(orv::ORVFooter::listButtonByName()->at("_page"), {"_Text"}));
}

void StepSession::tapDesign(double x, double y) {
  guide().host().tap(guide().host().frame() + 1, px(x, y));
  guide().run(2);
}

void StepSession::tapClip(const Value& clip) {
  auto* d = display(clip);
  ASSERT_TRUE(d && d->stage());
  const platform::Rect r = d->getBounds(nullptr);
  guide().host().tap(guide().host().frame() + 1, {r.x + r.width / 2, r.y + r.height / 2});
  guide().run(2);
}

void StepSession::tapLink() {
  auto* field =
      dynamic_cast<platform::TextField*>(orv::clipAt(step().pageText, {"_Text", "_Text"}));
  ASSERT_TRUE(field);
  auto& box = field->box();
  for (double y = 2; y < box.height(); y += 4)
    for (double x = 2; x < box.width(); x += 4) {
      const int at = box.charIndexAtPoint(x, y);
      if (at < 0 || box.content().formatAt(at, box.defaultFormat()).url.empty()) continue;
      const platform::Point point = field->localToGlobal({x, y});
      guide().host().tap(guide().host().frame() + 1, point);
      guide().run(2);
      return;
    }
  ADD_FAILURE() << "no link in the page text";
}

void StepSession::swipe(double fromX, double toX, double y) {
  if (y < 0) y = stageHeight() * 0.75;
  guide().host().drag(guide().host().frame() + 1, px(fromX, y), px(toX, y), 5);
  guide().run(8);
}

void StepSession::dragAndHold(double fromX, double toX, int frames) {
  const double y = stageHeight() * 0.75;
  guide().host().drag(guide().host().frame() + 1, px(fromX, y), px(toX, y), frames);
  guide().run(frames);
  heldFrames_ = 2;
}

void StepSession::release() {
  guide().run(heldFrames_);
  heldFrames_ = 0;
}

void StepSession::removeStored(const std::string& path) {
  ASSERT_TRUE(std::filesystem::remove(orv::Tools::pathFromStorage(path))) << path;
}

}  // namespace app_test
