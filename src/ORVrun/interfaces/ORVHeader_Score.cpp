// The header's contest zone (profile line, score and time), the numbered selector and the
// zoom mark.
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/BarTap.h"
#include "ORVrun/interfaces/HeaderState.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Value;

namespace {

// Walks down from `_Game` in the inner header one name at a time; an empty list gives the zone
// itself. Callers test the result, as a clip can be absent.
DisplayObject* game(std::initializer_list<const char*> names) {
  std::vector<const char*> path{"_Game"};
  path.insert(path.end(), names);
  Value at = ORVHeader::innerHeader();
  for (const char* name : path) at = clipValueAt(at, {name});
  return kaLIpe::displayOf(at);
}

bool shown(const DisplayObject* d) {
  return d && d->visible();
}

void setText(DisplayObject* holder, const std::string& text) {
  if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(holder))
    if (auto* field = dynamic_cast<platform::TextField*>(container->getChildByName("_Text").get()))
      field->setText(text);
}

// The name whole in its third of the strip: no room kept for the cross while it is hidden,
// then a smaller size, down to four fifths of the drawn one, before "..." shortens it.
void fitName(DisplayObject* holder, bool crossShown) {
  auto* container = dynamic_cast<platform::DisplayObjectContainer*>(holder);
  auto* field = container
                    ? dynamic_cast<platform::TextField*>(container->getChildByName("_Text").get())
                    : nullptr;
  if (!field) return;
  platform::TextBox& box = field->box();
  // Sizes start from the box's default format and not from the size applied last, so a long name
  // does not leave the next one small.
  const platform::CharFormat& drawn = box.defaultFormat();
  platform::TextFormat format;
  format.leftMargin = crossShown ? drawn.leftMargin : 0.0;
  // The width left for letters: a box 200 wide with a margin of 20 leaves 180, less the two
  // gutters.
  const double room = box.width() - *format.leftMargin - 2 * platform::TextLayout::kGutter;
  const auto apply = [&](double size) {
    format.size = size;
    box.setTextFormat(format);
  };
  // Steps down by half a unit while the next size is still at least four fifths of the drawn one:
  // from 20 it can go to 19.5, 19 and so on, but stops at 16.
  double size = drawn.size;
  apply(size);
  while (box.textWidth() > room && size - 0.5 >= drawn.size * 0.8) apply(size -= 0.5);
  // Then shortened a character at a time, at that size.
  auto characters = kaLIpe::utf8::split(field->text(), "");
  // Splitting by UTF-8 character keeps accented letters whole. The first character stays even if
  // it is still too wide, which also ends the loop.
  while (box.textWidth() > room && characters.size() > 1) {
    characters.pop_back();
    field->setText(kaLIpe::utf8::join(characters, "") + "...");
    // Applied again after each new text, so that the next measure is made at the reduced size.
    apply(size);
  }
}

std::string configText(const char* key, const std::string& fallback = "") {
  const std::string text = kaLIpe::textOf(readMember(ORVCore::textByLanguage(), key));
  // An empty text counts as a missing one and gives way to the fallback.
  return text.empty() ? fallback : text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a replacement that contains the mark itself
  // cannot loop forever.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The strip's back is shown while the profile line or the time is.
void showStripBack() {
  if (DisplayObject* back = game({"_Info", "_Back"}))
    back->setVisible(shown(game({"_Info", "_Profil"})) || shown(game({"_Info", "_Time"})));
}

}  // namespace

void ORVHeader::displayScoreGame(bool value) {
  // The empty path means the whole contest zone. The zoom mark is placed again below whether the
  // zone is shown or hidden.
  if (DisplayObject* zone = game({})) zone->setVisible(value);
  auto* inner = kaLIpe::displayOf(innerHeader());
  if (DisplayObject* zoom = BarDisplay::part(innerHeader(), {"_Info", "_Zoom"}); zoom && inner)
    zoom->setY(ORVInterfaces::headerHeight() / inner->scaleY());
}

void ORVHeader::displayScoreMode(bool value) {
  for (const char* field : {"_Time", "_Score"})
    if (DisplayObject* d = game({"_Info", field})) d->setVisible(value);
  // Must follow the loop, since the back's visibility is worked out from that of the time field.
  showStripBack();
  // The mode clip gives way to the time and score by its alpha. While the profile line is shown
  // its alpha is left as it is.
  if (!HeaderState::current().isProfilShown)
    if (DisplayObject* mode = game({"_Mode"})) mode->setAlpha(value ? 0 : 1);
}

// The strip sits lower when the profile line is shown, by the height of the save button. With the
// mode clip at 50 and a button 40 high, it goes to 87 with the line and to 47 without it.
void ORVHeader::displayScoreUser(bool value) {
  if (DisplayObject* profil = game({"_Info", "_Profil"})) profil->setVisible(value);
  DisplayObject* mode = game({"_Mode"});
  DisplayObject* up = game({"_Mode", "_ButtonSave", "_Up"});
  if (DisplayObject* strip = game({"_Info"}); strip && mode)
    strip->setY(mode->y() + (value && up ? up->height() : 0) - 3);
  // Kept for displayScoreMode, which reads it to decide whether it may change the mode clip's
  // alpha.
  HeaderState::current().isProfilShown = value;
  showStripBack();
}

// An empty name means nobody is logged in: the log-out cross is hidden and the anonymous text is
// shown instead.
void ORVHeader::applyUserText(const std::string& name) {
  if (DisplayObject* unlog = game({"_Info", "_Profil", "_ButtonUnlog"}))
    unlog->setVisible(!name.empty());
  setText(game({"_Info", "_Profil", "_Info"}),
          name.empty() ? configText("headerScoreUserAnonyme") : name);
  // Comes after the text is set, because it measures that text; the cross's margin is kept only
  // when there is a name.
  fitName(game({"_Info", "_Profil", "_Info"}), !name.empty());
}

void ORVHeader::applyScoreText(double score) {
  // Only the number's digits are grouped by three, so the words of the text stay whole.
  const double whole = std::ceil(score);
  std::string digits = ORVCore::Misc() ? ORVCore::Misc()->DecadeNumber(std::fabs(whole), 1)
                                       : std::to_string(static_cast<long long>(std::fabs(whole)));
  if (ORVCore::Misc() && digits.size() > 3)
    digits = ORVCore::Misc()->CharacterLoop(Value(digits), 3, " ", "Fin");
  std::string text = configText("headerScorePoints", "*point*");
  replaceAll(text, "*point*", (whole < 0 ? "-" : "") + digits);
  setText(game({"_Info", "_Score"}), text);
}

// Turns a count of frames into the marks of the configured text. At 30 frames a second, 2745
// frames give 1 for *MS*, 31 for *S* and 15 for *M*, the frames left over from the last whole
// second. Minutes do not wrap at 60.
void ORVHeader::applyTimeText(double frames) {
  auto* stage = dynamic_cast<platform::Stage*>(kaLIpe::displayOf(ORVCore::stage()));
  // A missing stage or a rate of zero falls back to 30, which keeps the divisions below valid.
  const double rate = stage && stage->frameRate() > 0 ? stage->frameRate() : 30;
  auto two = [](double n) {
    return ORVCore::Misc() ? ORVCore::Misc()->DecadeNumber(n, 2) : std::to_string(int(n));
  };
  const double seconds = std::floor(frames / rate);
  std::string text = configText("headerScoreTime", "*MS*:*S*");
  replaceAll(text, "*MS*", two(std::floor(frames / rate / 60)));
  replaceAll(text, "*M*", two(std::fmod(frames, rate)));
  replaceAll(text, "*S*", two(std::fmod(seconds, 60)));
  setText(game({"_Info", "_Time"}), text);
}

// Rebuilds the selector from scratch on each call. An empty list closes it, and does nothing if it
// is already closed.
void ORVHeader::displayNumero(const Value& listCall) {
  const Value selector = numero();
  const Value contain = clipValueAt(selector, {"_Contain"});
  const auto records = kaLIpe::itemsOf(listCall);
  if (records.empty()) {
    if (!readMember(selector, "isOpen").toBool()) return;
    writeMember(selector, "isOpen", false);
    BarDisplay::takeOff(selector);
    if (ORVCore::Misc()) ORVCore::Misc()->CleanElement(contain);
    return;
  }
  if (ORVCore::Misc()) ORVCore::Misc()->CleanElement(contain);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const Value button = newClipIn(contain, "DesignHeaderNumero");
    auto* clip = kaLIpe::displayOf(button);
    if (!clip) return;
    clip->setName("numero" + std::to_string(n));
    writeMember(contain, clip->name(), button);
    auto* back = BarDisplay::part(button, {"_Back"});
    // Buttons stand edge to edge: with backs 40 wide they start at 0, 40 and 80.
    clip->setX((n - 1) * (back ? back->width() : 0));
    const bool active = readMember(records[i], "active").toBool();
    if (auto* frames = dynamic_cast<platform::MovieClip*>(back))
      frames->gotoAndStop(active ? "on" : "off");
    if (auto* field = BarDisplay::field(button, {"_Text"})) {
      field->setText(std::to_string(n));
      // The number ignores the mouse so that the tap reaches the button under it.
      field->setMouseEnabled(false);
    }
    // The tap handler captures nothing and reads the number and the call back from the clip, so
    // both are stored on it.
    writeMember(button, "numero", n);
    writeMember(button, "call", readMember(records[i], "call"));
    writeMember(button, "active", active);
    BarTap::listen(button, "headerNumero", [](const Value& clip) {
      // The highlight moves before the record's call is launched.
      activeNumero(static_cast<int>(readMember(clip, "numero").toNumber()));
      if (ORVCore::Misc()) ORVCore::Misc()->Launch(readMember(clip, "call"));
    });
  }
  // Centred only once the buttons are in, as the width depends on them: 120 of buttons in a back
  // 400 wide start at 140.
  if (auto* holder = kaLIpe::displayOf(contain))
    holder->setX(BarDisplay::part(selector, {"_Back"})->width() / 2 - holder->width() / 2);
  writeMember(selector, "isOpen", true);
  BarDisplay::putOnTop(selector, innerHeader());
}

void ORVHeader::activeNumero(int value) {
  const Value contain = clipValueAt(numero(), {"_Contain"});
  // Lights the button whose name carries the value and turns the others off; a value with no
  // button turns them all off.
  for (const Value& button : kaLIpe::childrenOf(contain)) {
    auto* back = dynamic_cast<platform::MovieClip*>(BarDisplay::part(button, {"_Back"}));
    if (!back) continue;
    const bool on = kaLIpe::displayOf(button)->name() == "numero" + std::to_string(value);
    back->gotoAndStop(on ? "on" : "off");
  }
}

void ORVHeader::displayZoom(bool value) {
  if (DisplayObject* zoom = BarDisplay::part(innerHeader(), {"_Info", "_Zoom"}))
    zoom->setVisible(value);
}

}  // namespace orv
