/*
 * Builds the settings screen, lays it out and opens it in one of two forms, chosen by a flag kept
 * per runtime and not per instance. Set-up makes the content clip, looks up its parts and then
 * runs the layout pass, which runs again once the language lines exist and at each load. Loading
 * refines that layout for the form: it sizes the list's mask, shows or hides the user's parts and
 * puts the mark in the room left. These steps read positions written by the ones before them, so
 * their order must hold.
 */
#include "ORVrun/scenes/ORVSetting.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ScreenCalls.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
namespace parts = screen_parts;

namespace {
struct SettingState {
  bool isUserOpen = false;
};

// The height comes in the units of the part's parent, so the caller passes the scale set on the
// clip above it. A missing part counts as 0, which lets the layout sums go on without it.
double scaledHeight(const Value& from, std::initializer_list<const char*> names, double scale) {
  auto* d = parts::at(from, names);
  return d ? d->height() * scale : 0;
}
void scale(platform::DisplayObject* d, double factor) {
  if (!d) return;
  d->setScaleX(factor);
  d->setScaleY(factor);
}
}  // namespace

const platform::ClassInfo& ORVSetting::staticClassInfo() {
  static platform::ClassInfo info("ORVSetting", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

bool& ORVSetting::isUserOpen() {
  return platform::Runtime::current().get<SettingState>().isUserOpen;
}

bool ORVSetting::manyLanguages() const {
  return kaLIpe::itemsOf(ORVCore::listLanguage()).size() > 1;
}

void ORVSetting::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  // The lookups below search inside this clip, so it has to exist first, and the layout comes last
  // because it works on what they found.
  contain = newClipIn(parts::childClip(scene, "_Contain"), "DesignSetting");
  kaLIpe::writeMember(scene, "contain", contain);
  languages = clipValueAt(contain, {"_Languages"});
  buttonReset = clipValueAt(contain, {"_ButtonReset"});
  buttonFacebookUnlog = clipValueAt(contain, {"_ButtonFacebookUnlog"});
  buttonResetTitle = clipValueAt(contain, {"_ButtonResetTitle"});
  applyContain();
}

void ORVSetting::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto owner = core();
  if (!owner) return;
  // The listeners hold the screen weakly: they do not keep it alive, and a release that comes
  // after its end does nothing.
  std::weak_ptr<ORVSetting> weak = std::static_pointer_cast<ORVSetting>(shared_from_this());
  parts::listen(buttonReset, "MOUSE_UP", "downReset", [weak](const Value&) {
    if (auto self = weak.lock()) self->downReset();
  });
  parts::listen(buttonFacebookUnlog, "MOUSE_UP", "downFacebookUnlog", [weak](const Value&) {
    if (auto self = weak.lock()) self->downFacebookUnlog();
  });
  owner->applyButtonEffect(buttonReset, name());
  owner->applyButtonEffect(buttonFacebookUnlog, name());
  // The list scrolls vertically only, behind its mask.
  owner->applyScroll("languageSeting", clipValueAt(languages, {"_List"}),
                     Value(platform::makeRecord({{"x", false}, {"y", true}})),
                     clipValueAt(languages, {"_Mask"}), name());
}

// Sizes and positions are set from the stage and the design values, not added to the present ones,
// so the pass can be repeated without drift.
void ORVSetting::applyContain() {
  const double width = parts::stageWidth();
  const double t = parts::layout("DESIGN_SETTING_LANGUAGES_TITLE_SIZE");
  const double b = parts::layout("DESIGN_SETTING_RESET_SIZE");
  if (auto* mask = parts::at(languages, {"_Mask"})) mask->setWidth(width);
  for (const Value& title : {clipValueAt(languages, {"_Title"}), buttonResetTitle}) {
    scale(kaLIpe::displayOf(title), t);
    // The back lies inside a clip scaled by t, so its width is divided by t to span the stage: 640
    // at a scale of 2 gives 320, shown as 640.
    if (auto* back = parts::at(title, {"_Back"})) back->setWidth(width / t);
  }
  auto* title = parts::at(languages, {"_Title"});
  // The list starts under the scaled title: a title at y 0 with a back 40 high and a scale of 1.5
  // puts it at 60 plus the pad.
  const double listY = (title ? title->y() : 0) + scaledHeight(languages, {"_Title", "_Back"}, t) +
                       Constants::DESIGN_SETTING_LANGUAGES_TITLE_SHIFT_PAD;
  for (const char* part : {"_List", "_Mask"})
    if (auto* d = parts::at(languages, {part})) d->setY(listY);
  parts::setVisible(languages, manyLanguages());
  for (const Value& button : {buttonReset, buttonFacebookUnlog}) {
    auto* d = kaLIpe::displayOf(button);
    scale(d, b);
    if (d) d->setX(0);
    for (const char* face : {"_Up", "_Down"})
      if (auto* back = parts::at(button, {face, "_Back"})) back->setWidth(width / b);
  }
  const double titleHeight = scaledHeight(buttonResetTitle, {"_Back"}, t);
  // With several languages the reset block is anchored above the footer: a stage of 1000, a footer
  // of 100 and a title of 40 give 820, less the bottom constant. With one language the list is
  // hidden and the block moves up to the header.
  const double resetTitleY = manyLanguages()
                                 ? parts::stageHeight() - ORVInterfaces::footerRealHeight() -
                                       2 * titleHeight - Constants::DESIGN_SETTING_RESET_BOTTOM
                                 : ORVInterfaces::headerLiteHeight();
  if (auto* d = kaLIpe::displayOf(buttonResetTitle)) d->setY(resetTitleY);
  auto* reset = kaLIpe::displayOf(buttonReset);
  if (reset) reset->setY(resetTitleY + titleHeight);
  // The log-out button right under the reset button, at the buttons' own scale.
  if (auto* unlog = kaLIpe::displayOf(buttonFacebookUnlog); unlog && reset)
    unlog->setY(reset->y() + scaledHeight(buttonReset, {"_Up", "_Back"}, b));
}

void ORVSetting::defineValuesAfterLoad() {
  applyLanguages();
}

void ORVSetting::defineLoad() {
  const bool user = isUserOpen();
  const std::string title =
      user ? parts::text("settings")
           : kaLIpe::textOf(
                 readMember(readMember(ORVCore::dataDefault(), "values"), "settingLanguage"));
  screen_calls::openInnerHeader(name(), title, !user);
  screen_calls::hideContestZone();
  // The mask's height below depends on the reset button's y, which this pass sets.
  applyContain();

  auto* block = kaLIpe::displayOf(languages);
  if (block) block->setY(ORVInterfaces::headerLiteHeight());
  auto* list = parts::at(languages, {"_List"});
  auto* mask = parts::at(languages, {"_Mask"});
  auto* reset = kaLIpe::displayOf(buttonReset);
  const double h = parts::stageHeight();
  const double blockY = block ? block->y() : 0;
  if (mask) {
    auto* title = parts::at(languages, {"_Title"});
    const double titleHeight = title ? title->height() : 0;
    // In the user's form this comes to the reset button's y less the block's y and the title's
    // height: 800 - 100 - 40 = 660. At the first start it runs to the stage's bottom. With a
    // single language and titles of equal height the difference is 0, hence the floor of 1.
    const double height = user && reset ? h - blockY - titleHeight - (h - reset->y()) : h - blockY;
    mask->setHeight(std::max(1.0, height));
  }
  for (const Value& part :
       {clipValueAt(languages, {"_Title"}), buttonReset, buttonFacebookUnlog, buttonResetTitle})
    parts::setVisible(part, user);
  // The layout pass puts the mask level with the list, so this offset must follow it at each load.
  if (list && mask) mask->setY(list->y() - Constants::DESIGN_SETTING_LANGUAGES_LINE_BORDER);

  const std::string resetText = parts::text("buttonReset");
  const std::string unlog = parts::text("buttonFacebookUnlog", "...déco facebook");
  // The two faces of a button have separate text fields, and both need the text or it would change
  // during a press.
  for (const char* face : {"_Up", "_Down"}) {
    parts::setText(buttonReset, {face, "_Text"}, resetText);
    parts::setText(buttonFacebookUnlog, {face, "_Text"}, unlog);
  }
  parts::setText(languages, {"_Title", "_Text"}, parts::text("settingsLanguage"));
  parts::setText(buttonResetTitle, {"_Text"}, parts::text("settingsReset", "..."));

  placeMark(user);

  screen_calls::hideWebviewBar();
  if (auto* stage = dynamic_cast<platform::Stage*>(kaLIpe::displayOf(ORVCore::stage())))
    stage->setColor(Constants::DESIGN_BACKGROUND_COLOR);
}

// The guide's mark in the middle of the room left under the language lines.
void ORVSetting::placeMark(bool user) {
  auto* mark = parts::at(contain, {"_Mark"});
  auto* block = kaLIpe::displayOf(languages);
  auto* list = parts::at(languages, {"_List"});
  if (!mark || !block || !list) return;
  // A hidden language block takes no room, so the space then starts at the stage's top.
  const double top = block->visible() ? block->y() + list->y() + list->height() : 0;
  auto* resetTitle = kaLIpe::displayOf(buttonResetTitle);
  const double bottom = user && resetTitle ? resetTitle->y() : parts::stageHeight();
  // The mark needs one and a half times its height: between 400 and 820 a mark 200 high needs more
  // than 300, so it shows, at y 610.
  mark->setVisible(bottom - top > mark->height() * 1.5);
  mark->setX(parts::stageWidth() / 2);
  mark->setY((top + bottom) / 2);
}

void ORVSetting::defineClose() {
  // Choosing a language reads this flag too, so from here on a choice asks for confirmation unless
  // the flag is cleared again.
  isUserOpen() = true;
}

}  // namespace orv
