/*
 * Gives the screens one set of helpers over clips, text fields, configuration values and stage
 * metrics. Most take a loosely typed Value, resolve it to a display object or field, and fall back
 * to null, false or an empty text when that fails. Several build on others here: show, isShown and
 * within go through display, and pictureError reports through traceFailure. No state is kept
 * between calls; what is shared is read from the core each time.
 */
#include "ORVrun/scenes/ScreenTools.h"

#include <algorithm>
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Date.h"
#include "platform/value/Function.h"

namespace orv::screen {

Value part(const Value& clip, std::initializer_list<const char*> names) {
  return clipValueAt(clip, names);
}

platform::DisplayObject* display(const Value& clip) {
  return kaLIpe::displayOf(clip);
}

void show(const Value& clip, bool shown) {
  if (auto* d = display(clip)) d->setVisible(shown);
}

bool isShown(const Value& clip) {
  // Only the object itself is asked; its parents are not looked at.
  const auto* d = display(clip);
  return d && d->visible();
}

void showFrame(const Value& clip, const std::string& label) {
  if (auto* c = kaLIpe::clipOf(clip)) c->gotoAndStop(Value(label));
}

std::string frameOf(const Value& clip) {
  const auto* c = kaLIpe::clipOf(clip);
  return c ? c->currentLabel() : "";
}

platform::TextField* field(const Value& clip) {
  // A value that is itself a text field wins; the child lookup is only for clips that wrap one.
  if (auto* text = clip.ptr<platform::TextField>()) return text;
  return dynamic_cast<platform::TextField*>(clipAt(clip, {"_Text"}));
}

void fitText(platform::TextField& text, double margin) {
  std::string shown = text.text();
  // Each pass drops the last six characters and adds three dots, a net loss of three, since after
  // the first pass the dots are among the six. "Circuit du port" (15) becomes "Circuit d..." (12),
  // then "Circui..." (9). A text of six characters or fewer becomes "...", and the first test then
  // ends the loop even if the dots do not fit.
  while (shown != "..." && text.box().textWidth() > text.width() - margin) {
    // Cutting by characters, not bytes, keeps an accented letter from being split in the middle.
    const auto characters = kaLIpe::utf8::split(shown, "");
    const std::size_t keep = characters.size() > 6 ? characters.size() - 6 : 0;
    shown =
        kaLIpe::utf8::join(std::vector<std::string>(characters.begin(),
                                                    characters.begin() + static_cast<long>(keep)),
                           "") +
        "...";
    text.setText(shown);
  }
}

void setTextColor(platform::TextField& text, std::uint32_t color) {
  platform::TextFormat format;
  format.color = color;
  // The first call recolours the text already there, the second covers text set later. Only the
  // colour is filled in on the format.
  text.box().setTextFormat(format);
  text.box().setDefaultTextFormat(format);
}

bool isLight(const std::string& rrggbb) {
  const double rgb = platform::textToNumber("0x" + rrggbb);
  // A text that is not a colour counts as dark.
  if (std::isnan(rgb)) return false;
  // The colour that SetColor gives the line: the number's low 24 bits, whatever its size.
  const std::uint32_t c = Value(rgb).toUint32() & 0xFFFFFF;
  // The weights add up to 1, so the result runs from 0 to 255. "FFFF00" gives 76.2 + 149.7 = 225.9
  // and is light; "FF0000" gives 76.2 and is not.
  const double luminance = 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
  return luminance > 150;
}

bool within(const Value& target, const Value& ancestor) {
  const auto* top = display(ancestor);
  if (!top) return false;
  // Climbs from the target through its parents, starting with the target itself; a target that is
  // no display object gives false.
  for (const platform::DisplayObject* d = display(target); d; d = d->parent())
    if (d == top) return true;
  return false;
}

Value targetOf(const Value& event) {
  const auto* e = event.ptr<platform::Event>();
  return e && e->target() ? Value(e->target()) : Value::null();
}

std::string configText(const Value& value) {
  return value.isEmpty() ? "" : kaLIpe::textOf(value);
}

std::string attribute(const Value& node, const char* name) {
  return kaLIpe::textOf(kaLIpe::readMember(kaLIpe::readMember(node, "Parametres"), name));
}

void alert(const std::string& key, const std::vector<std::string>& fallback,
           const std::vector<std::pair<std::string, std::string>>& replacements,
           std::function<void(const Value& answer)> answer) {
  auto items = ORVInterfaces::textList(key, fallback);
  // The pairs are applied in order, so a later one also acts on text an earlier one put in: with A
  // to B and then B to C, "A" ends as "C".
  for (std::string& item : items)
    for (const auto& [from, to] : replacements) item = kaLIpe::utf8::replaceAll(item, from, to);
  ORVInterfaces::alertFrom(items, std::move(answer));
}

double stageWidth() {
  const auto& metrics = ORVCore::screen();
  return metrics ? metrics->at("stageWidth").toNumber() : 0;
}

double stageHeight() {
  const auto& metrics = ORVCore::screen();
  return metrics ? metrics->at("stageHeight").toNumber() : 0;
}

double layout(const char* name) {
  return Constants::layout(name, ORVCore::isPad());
}

void traceFailure(const std::string& operation, const std::string& text) {
  platform::Runtime::current().trace().write(operation + ": " + text);
  ORVRoot::tError(operation, text);
}

bool staysInside(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  // The bytes are taken as unsigned, because with a signed char those of an accented UTF-8 letter
  // would be negative and fail the test for control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '\\') return false;
  // Checks one segment at a time, and only a whole segment of two dots is refused: "a/../b" fails,
  // "a..b/c" passes. The last segment has no slash after it, so its end is clipped to the name's
  // size.
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

Value pictureError(const std::string& screen, const std::string& id) {
  // Both texts are captured by copy, as the function is called after this one has returned.
  return Value(platform::Function::make(
      [screen, id](const platform::Args&) {
        traceFailure(screen, "the picture " + id + " cannot be shown");
        return Value();
      },
      0, -1, "pictureError"));
}

bool isDownloaded(const std::string& id) {
  // Ids are compared as text, so the type in which an entry was stored does not matter.
  for (const Value& item : kaLIpe::itemsOf(ORVCore::listWayDownloaded()))
    if (kaLIpe::textOf(item) == id) return true;
  return false;
}

double configurationDate() {
  const Value date =
      kaLIpe::readMember(kaLIpe::readMember(ORVCore::dataDefault(), "values"), "date");
  // A Date object gives its time; a value of another type is converted as a number and taken to be
  // in milliseconds already.
  if (const auto* d = date.ptr<platform::Date>()) return d->time();
  return date.toNumber();
}

bool isFirstButton(const Value& answer) {
  // Comparing as text accepts an index held as a number or as a string.
  return kaLIpe::textOf(kaLIpe::readMember(answer, "index")) == "0";
}

}  // namespace orv::screen
