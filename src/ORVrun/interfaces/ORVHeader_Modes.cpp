// The header's faces: opening the home or the inner face, the inner face's title and its
// change with a slide.
#include <algorithm>

#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/HeaderState.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// A text field's left and right gutters together.
constexpr double kTitleGutters = 4;

// A face's open flag: an unset flag counts as open for the face being closed.
bool faceOpen(const Value& face, bool unsetCounts) {
  const Value flag = readMember(face, "isOpen");
  return flag.isNothing() ? unsetCounts : flag.toBool();
}

Value paramsOf(const Value& face) {
  Value record = readMember(face, "param");
  if (!record.isObject()) {
    record = Value(platform::makeRecord());
    writeMember(face, "param", record);
  }
  return record;
}

// The title's mask spans the room between the return and home buttons, or the room the
// buttons leave while they are hidden. Answers whether the mask moved.
bool fitTitleMask(bool buttonsShown) {
  const Value inner = ORVHeader::innerHeader();
  auto* holder = BarDisplay::part(inner, {"_Info", "_Text"});
  auto* mask = BarDisplay::part(inner, {"_Info", "_Text", "_Mask"});
  auto* back = BarDisplay::part(inner, {"_Info", "_ButtonReturn"});
  auto* home = BarDisplay::part(inner, {"_Info", "_ButtonHome"});
  auto* homeUp = BarDisplay::part(inner, {"_Info", "_ButtonHome", "_Up"});
  if (!holder || !mask || !back || !home || !homeUp) return false;
  HeaderState& state = HeaderState::current();
  if (state.titleMaskWidth < 0) {
    state.titleMaskX = mask->x();
    state.titleMaskWidth = mask->width();
  }
  const double x = buttonsShown ? state.titleMaskX : back->x() - holder->x();
  const double width =
      buttonsShown ? state.titleMaskWidth : home->x() + homeUp->width() - back->x();
  if (mask->x() == x && mask->width() == width) return false;
  mask->setX(x);
  mask->setWidth(width);
  return true;
}

}  // namespace

void ORVHeader::openMode(const std::string& scene, bool transition, const Value& param,
                         bool titleOnly) {
  const Value given = param.isObject() ? param : Value(platform::makeRecord());
  const bool isHome = scene == "home";
  const Value target = isHome ? home() : intern();
  const Value other = isHome ? intern() : home();
  actualHeader() = target;
  actualMode() = scene;
  isButtonEnabled() = true;
  const Value merged = paramsOf(target);
  for (const std::string& key : kaLIpe::keysOf(given))
    writeMember(merged, key, readMember(given, key));

  if (faceOpen(target, false)) return;
  if (!isHome && !titleOnly) {
    // A title change under way gives way: the title is back at rest for the new one.
    const Value title = titleClip();
    BarDisplay::stopSlide(title);
    const Value rest = readMember(title, "yInit");
    if (auto* d = kaLIpe::displayOf(title); d && !rest.isNothing()) d->setY(rest.toNumber());
  }
  BarDisplay::putOnTop(target, header());
  if (!transition) {
    BarDisplay::stopSlide(target);
    if (auto* d = kaLIpe::displayOf(target)) d->setY(0);
  } else if (titleOnly) {
    const Value title = titleClip();
    const Value rest = readMember(title, "yInit");
    BarDisplay::slideY(title, rest.isNothing() ? kaLIpe::numberOf(title, "y") : rest.toNumber(),
                       Value(100));
  } else {
    BarDisplay::slideY(target, 0, Value(100));
  }
  writeMember(target, "isOpen", true);
  if (!isHome) {
    const bool hide = readMember(merged, "hideButtons").toBool();
    for (const char* button : {"_ButtonReturn", "_ButtonHome"})
      if (auto* d = BarDisplay::part(innerHeader(), {"_Info", button})) d->setVisible(!hide);
    const bool maskMoved = fitTitleMask(!hide);
    const Value text = readMember(given, "text");
    if (!text.isNothing()) {
      setTitle(kaLIpe::textOf(text));
    } else if (maskMoved) {
      refitTitle();
    }
  }

  if (!faceOpen(other, true)) return;
  const double away = -2 * BarDisplay::height(target);
  writeMember(other, "isOpen", false);
  if (transition) {
    kaLIpe::WeakValue weak(other);
    BarDisplay::slideY(other, away, Value(-100), [weak] {
      // A face that opened again meanwhile stays.
      const Value face = weak.value();
      if (!readMember(face, "isOpen").toBool()) BarDisplay::takeOff(face);
    });
  } else {
    BarDisplay::stopSlide(other);
    if (auto* d = kaLIpe::displayOf(other)) d->setY(away);
    BarDisplay::takeOff(other);
  }
}

void ORVHeader::changeMode(const Value& param) {
  const Value given = param.isObject() ? param : Value(platform::makeRecord());
  // Before any mode is opened the home face is the one shown.
  if (actualMode().empty() || actualMode() == "home") openMode("intern");
  const Value face = actualHeader();
  writeMember(face, "param", given);
  writeMember(face, "isOpen", false);
  const Value title = titleClip();
  // Where the title rests and where it slides to, taken while it rests: a title still
  // away (a change under way) would make the face look taller.
  if (readMember(title, "yInit").isNothing()) {
    writeMember(title, "yInit", kaLIpe::numberOf(title, "y"));
    writeMember(title, "yAway", -2 * BarDisplay::height(face));
  }
  isButtonEnabled() = false;
  BarDisplay::slideY(title, readMember(title, "yAway").toNumber(), Value(-100),
                     [given] { openMode(actualMode(), true, given, true); });
}

void ORVHeader::refitTitle() {
  if (auto* field = BarDisplay::field(titleClip(), {"_Text"})) setTitle(field->text());
}

void ORVHeader::setTitle(const std::string& text) {
  auto* field = BarDisplay::field(titleClip(), {"_Text"});
  auto* clip = kaLIpe::displayOf(titleClip());
  auto* mask = BarDisplay::part(innerHeader(), {"_Info", "_Text", "_Mask"});
  if (!field || !clip || !mask) return;
  field->setText(text);
  // A text that fits the mask, its gutters included, keeps to it: the padding alone must
  // not make it scroll.
  const double textWidth = field->box().textWidth();
  field->setWidth(textWidth + kTitleGutters <= mask->width()
                      ? std::min(textWidth + 10, mask->width())
                      : textWidth + 10);
  if (clip->width() <= mask->width())
    clip->setX(mask->x() + mask->width() / 2 - field->width() / 2);
  else
    clip->setX(mask->x());
  TextScroll& scroll = valueText();
  scroll.right = true;
  const double seconds = ORVCore::dataDesign()->at("headerTitleScrollTime").toNumber();
  scroll.max = scroll.time = static_cast<int>(seconds * ORVCore::byFps(30));
  showTitleFades();
}

}  // namespace orv
