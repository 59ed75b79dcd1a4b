#include "ORVrun/scenes/ORVCredits.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/PatternStyle.h"
#include "ORVrun/scenes/ScreenCalls.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
namespace parts = screen_parts;

const platform::ClassInfo& ORVCredits::staticClassInfo() {
  static platform::ClassInfo info("ORVCredits", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

void ORVCredits::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  sheetText = std::make_shared<platform::StyleSheet>();
  const Value content = newClipIn(parts::childClip(scene, "_Contain"), "DesignCredits");
  // Written on the scene so that defineDesign can find the background, which lies beside the
  // scrolling block and not in it.
  kaLIpe::writeMember(scene, "contain", content);
  mask = clipValueAt(content, {"_Mask"});
  contain = clipValueAt(content, {"_Contain"});
  const double width = parts::stageWidth();
  if (auto* m = kaLIpe::displayOf(mask)) m->setWidth(width);
  if (auto* field = parts::fieldAt(contain, {"_Text", "_Text"}))
    field->setWidth(width - 2 * field->x());

  const double m = parts::layout("DESIGN_CREDITS_MAIL_SIZE");
  if (auto* button = parts::at(contain, {"_ButtonMail"})) {
    button->setScaleX(m);
    button->setScaleY(m);
    auto* up = parts::at(contain, {"_ButtonMail", "_Up"});
    // Centres the button on its _Up state. With a 640 stage, _Up 200 wide and m 1.5, x is 320 -
    // 150 = 170. Without _Up the button's origin sits at the centre.
    button->setX(width / 2 - (up ? up->width() : 0) * m / 2);
  }
  const double c = parts::layout("DESIGN_CREDITS_COPYRIGHT_SIZE");
  if (auto* link = parts::at(contain, {"_Copyright"})) {
    if (auto* field = parts::fieldAt(contain, {"_Copyright", "_Text"})) {
      // Dividing by c cancels the scale given to the link below, so the margin keeps its size on
      // screen. With x 20, c 2 and a 640 stage, x becomes 10 and the width 300, drawn as 20 and
      // 600. The width reads the new x, so the order matters.
      field->setX(field->x() / c);
      field->setWidth(width / c - 2 * field->x());
    }
    link->setScaleX(c);
    link->setScaleY(c);
  }
}

void ORVCredits::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto owner = core();
  // Without the core the screen gets neither scrolling nor tap listeners.
  if (!owner) return;
  owner->applyScroll("scrollingCredits", contain,
                     Value(platform::makeRecord({{"x", false}, {"y", true}})), mask, name());
  // Weak, so that the listeners do not keep a closed screen alive.
  std::weak_ptr<ORVCredits> weak = std::static_pointer_cast<ORVCredits>(shared_from_this());
  const Value mail = clipValueAt(contain, {"_ButtonMail"});
  parts::listen(mail, "MOUSE_UP", "downMail", [weak](const Value&) {
    if (auto self = weak.lock()) self->downMail();
  });
  parts::listen(clipValueAt(contain, {"_Copyright"}), "MOUSE_UP", "downCopyright",
                [weak](const Value&) {
                  if (auto self = weak.lock()) self->downCopyright();
                });
  owner->applyButtonEffect(mail, name());
  if (auto* label = dynamic_cast<platform::InteractiveObject*>(parts::at(mail, {"_Text"})))
    label->setMouseEnabled(false);
}

void ORVCredits::defineDesign() {
  ScreenSkeleton::defineDesign();
  const bool pad = ORVCore::isPad();
  // The samples must be read before the next step removes them from the block, where they would
  // otherwise show among the credits.
  sheetText = patternStyleSheet(clipValueAt(contain, {"_Pattern"}), pad ? 1 : 2.5);
  if (auto* block = kaLIpe::containerOf(contain))
    if (auto pattern = block->getChildByName("_Pattern")) block->removeChild(pattern.get());
  applyLabels();
  if (auto* background = parts::at(readMember(scene, "contain"), {"_Background"})) {
    background->setWidth(parts::stageWidth());
    background->setHeight(parts::stageHeight());
  }
}

// The labels in the current language (also at each opening: the language may have been
// chosen since loading).
void ORVCredits::applyLabels() {
  parts::setText(contain, {"_ButtonMail", "_Text"}, parts::text("buttonMail"));
  parts::setText(contain, {"_Copyright", "_Text"}, parts::text("copyright"));
}

void ORVCredits::defineLoad() {
  screen_calls::openInnerHeader(name(), parts::text("credits"));
  screen_calls::hideContestZone();
  const double top = ORVInterfaces::headerRealHeight();
  for (const Value& clip : {mask, contain})
    if (auto* d = kaLIpe::displayOf(clip)) d->setY(top);
  if (auto* m = kaLIpe::displayOf(mask))
    m->setHeight(std::max(1.0, parts::stageHeight() - top - ORVInterfaces::footerHeight()));
  applyLabels();
  // Comes before the stacking below, because it sets the field's height, on which both positions
  // rest.
  applyText();
  auto* field = parts::fieldAt(contain, {"_Text", "_Text"});
  auto* holder = parts::at(contain, {"_Text"});
  auto* mail = parts::at(contain, {"_ButtonMail"});
  auto* link = parts::at(contain, {"_Copyright"});
  if (!field || !holder || !mail || !link) return;
  // With the holder at 0, the field at 20 and a text 500 high, the button lands at 530. The link
  // is then placed from the button's new y.
  mail->setY(holder->y() + field->y() + field->height() + 10);
  link->setY(mail->y() + mail->height() + 10);
}

void ORVCredits::applyText() {
  auto* field = parts::fieldAt(contain, {"_Text", "_Text"});
  if (!field) return;
  // The style sheet goes in before the text, so the height measured at the end is that of the
  // styled text.
  field->box().setStyleSheet(sheetText);
  std::string credits = parts::text("creditsInformation");
  // Bold marks are renamed before the conversion: "[b]Team[/b]" becomes "[t]Team[/t]", so these
  // passages follow the style sheet's rule for t, if it has one.
  credits = kaLIpe::utf8::replaceAll(credits, "[b]", "[t]");
  credits = kaLIpe::utf8::replaceAll(credits, "[/b]", "[/t]");
  field->setHtmlText(ORVCore::htmlText("<body>[br/]" + credits + "</body>"));
  // The 50 added leaves room under the last line and also pushes the mail button down.
  field->setHeight(field->box().textHeight() + 50);
}

// Both buttons act on any release over them (a scroll that ends there too).
void ORVCredits::downMail() {
  Tools::sendMail(
      kaLIpe::textOf(readMember(readMember(ORVCore::dataDefault(), "values"), "contactMail")),
      parts::text("mailObject"), "");
}

void ORVCredits::downCopyright() {
  ORVInterfaces::openUrlAt(Constants::CREDITS_COPYRIGHT_URL());
}

}  // namespace orv
