// The language lines (built once for the run) and the language change.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ScreenCalls.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "platform/core/Runtime.h"
#include "platform/display/InteractiveObject.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using platform::Value;
namespace parts = screen_parts;

void ORVSetting::applyLanguages() {
  std::string& current = ORVCore::actualLanguage();
  // current refers to the core's own value, so writing it changes the language there. The device's
  // code is put in lower case because the lines compare codes exactly: "FR" would not match an
  // entry "fr".
  if (current.empty()) current = kaLIpe::utf8::lower(platform::Runtime::current().systemLanguage());
  const auto entries = kaLIpe::itemsOf(ORVCore::listLanguage());
  if (isLanguagesDefined || entries.size() <= 1) {
    if (!entries.empty()) current = textOf(readMember(entries.front(), "language"));
    return;
  }
  const Value list = clipValueAt(languages, {"_List"});
  auto* listClip = kaLIpe::displayOf(list);
  const double s = parts::layout("DESIGN_SETTING_LANGUAGES_LINE_SIZE");
  std::weak_ptr<ORVSetting> weak = std::static_pointer_cast<ORVSetting>(shared_from_this());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Value& entry = entries[i];
    const std::string code = textOf(readMember(entry, "language"));
    const Value line = newClipIn(list, "DesignSettingLanguagesLine");
    auto* clip = kaLIpe::displayOf(line);
    // Places are computed from i, so a line that could not be made leaves a gap and the following
    // ones keep their position.
    if (!clip) continue;
    clip->setName("line" + code);
    // The entry travels with its line: the tap and the on/off marking both read it back from here.
    kaLIpe::writeMember(line, "data", entry);
    clip->setScaleX(s);
    clip->setScaleY(s);
    auto* limit = parts::at(line, {"_Limit"});
    // Lines are stacked by the scaled height of _Limit: with 50 and a scale of 1.2 the third line
    // (i = 2) lies at 120. Without a _Limit they would all lie at 0.
    clip->setY(static_cast<double>(i) * (limit ? limit->height() : 0) * s);
    if (auto* back = parts::at(line, {"_Back"})) {
      // The back reaches left by the list's own x and is widened by the same amount: a list at 20,
      // a stage of 640 and a scale of 2 give x -20 and width 340.
      back->setX(-(listClip ? listClip->x() : 0));
      back->setWidth(parts::stageWidth() / s - back->x());
    }
    parts::showFrame(clipValueAt(line, {"_Back"}), code == current ? "on" : "off");
    // The index in the load's name keeps the pictures of the lines apart.
    ORVCore::addLoadBitmapForScene(name(), clipValueAt(line, {"_Image"}),
                                   Tools::pathFromStorage(textOf(readMember(entry, "image"))),
                                   "lineLanguage" + std::to_string(i), false, "");
    parts::setText(line, {"_Text", "_Text"}, textOf(readMember(entry, "title")));
    // The text must not take the press itself, so that the release reaches the line under it.
    if (auto* field =
            dynamic_cast<platform::InteractiveObject*>(parts::at(line, {"_Text", "_Text"})))
      field->setMouseEnabled(false);
    // The listener belongs to the line, so holding the line strongly in it would keep the line
    // alive through itself.
    kaLIpe::WeakValue weakLine(line);
    parts::listen(line, "MOUSE_UP", "downLanguage", [weak, weakLine](const Value&) {
      if (auto self = weak.lock()) self->downLanguage(weakLine.value());
    });
  }
  // The lines now exist, and the layout has to run again to take them in.
  isLanguagesDefined = true;
  parts::setVisible(languages, true);
  applyContain();
}

void ORVSetting::downLanguage(const Value& line) {
  // A release that ends a scroll is no choice, nor is one on a screen that is not active or for a
  // line that is gone.
  if (!isActive || !parts::isTap() || line.isNothing()) return;
  // Kept on the screen because the confirmation is answered later and its answer carries only the
  // index of the button.
  actualChooseLanguage = readMember(line, "data");
  if (!isUserOpen()) {
    applyLanguage(actualChooseLanguage);
    return;
  }
  auto items = ORVInterfaces::textList("changeLanguage");
  // The message is items[1] and the alert takes at least three texts, so a shorter list stops
  // here, before it is indexed.
  if (items.size() < 3) {
    t("downLanguage: no confirmation text, nothing changes");
    return;
  }
  // A copy: the configured list keeps its placeholders for the next confirmation.
  std::string appName = Constants::APPLICATION_NAME();
  if (appName.empty()) appName = "Orvalis";
  items[1] = kaLIpe::utf8::replaceAll(items[1], "*nameApp*", appName);
  items[1] = kaLIpe::utf8::replaceAll(items[1], "*lan*",
                                      textOf(readMember(actualChooseLanguage, "title")));
  std::weak_ptr<ORVSetting> weak = std::static_pointer_cast<ORVSetting>(shared_from_this());
  ORVInterfaces::alertFrom(items, [weak](const Value& answer) {
    if (auto self = weak.lock()) self->changeLanguage(answer);
  });
}

void ORVSetting::changeLanguage(const Value& answer) {
  // Index 0 is the answer that confirms; another one leaves the language and the marks as they
  // were.
  if (textOf(readMember(answer, "index")) == "0") applyLanguage(actualChooseLanguage);
}

// Sets each line on or off from its stored entry, so no earlier mark has to be remembered. A code
// that matches no entry turns them all off.
void ORVSetting::markLanguage(const std::string& code) {
  for (const Value& line : kaLIpe::childrenOf(clipValueAt(languages, {"_List"})))
    parts::showFrame(
        clipValueAt(line, {"_Back"}),
        textOf(readMember(readMember(line, "data"), "language")) == code ? "on" : "off");
}

// The line is marked before the core is asked, and the mark is put back if the core refuses.
// Bookmarks go and home opens only after the core has accepted, so a refusal costs the user
// nothing here.
void ORVSetting::applyLanguage(const Value& entry) {
  auto owner = core();
  if (!owner) return;
  const std::string code = textOf(readMember(entry, "language"));
  markLanguage(code);
  if (!owner->changeLanguage(code, isUserOpen())) {
    // Stopped half-way: the core kept the language and what it could not remove.
    markLanguage(ORVCore::actualLanguage());
    return;
  }
  ORVBookmark::removeAllBookmark();
  ORVFooter::open(true);
  owner->openScene("home");
  // The title is read only now, after the core has changed language, and not when the line was
  // tapped.
  screen_calls::setHomeTitle(parts::text("title", "..."));
  screen_calls::forgetCircuit();
}

}  // namespace orv
