// The list of circuits: one line per circuit offered in the current language, scroll
// lines from the top, static lines stacked upward from the footer, the bookmark line after
// the scroll lines.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;
using screen_parts::heightOf;
using screen_parts::widthOf;

namespace {

void setSize(const Value& clip, double width, double height) {
  if (auto* d = screen::display(clip)) {
    d->setWidth(width);
    d->setHeight(height);
  }
}
void setScale(const Value& clip, double scale) {
  if (auto* d = screen::display(clip)) {
    d->setScaleX(scale);
    d->setScaleY(scale);
  }
}
void removeFromParent(const Value& clip) {
  if (auto* d = screen::display(clip))
    if (auto* parent = d->parent()) parent->removeChild(d);
}

// A single text becomes a one-item list.
void asList(const Value& entry, const char* field) {
  const Value value = readMember(entry, field);
  // A missing value stays missing instead of becoming a list with nothing in it. A list is left
  // alone, so running applyList again on the same entry does not nest it.
  if (value.isList() || value.isNothing()) return;
  writeMember(entry, field, Value(platform::makeList({value})));
}

// Index of the current language among the circuit's languages, or -1.
int languageIndex(const Value& entry) {
  const Value languages = readMember(entry, "language");
  // A single code is treated as a list of one. With codes fr, en, de and the current language en
  // the result is 1; packageOf uses that same index to choose among the paths.
  std::vector<Value> codes =
      languages.isList() ? kaLIpe::itemsOf(languages) : std::vector<Value>{languages};
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (textOf(codes[i]) == ORVCore::actualLanguage()) return static_cast<int>(i);
  return -1;
}

// The part's right-hand children keep their distance to its right edge once it is `width`
// wide instead of its authored width.
void keepRight(const Value& part, double authored, double width) {
  // With an authored width of 600, a child at 540 stands 60 from the right edge; at a width of 800
  // it moves to 740. Callers pass the background's width as authored, so this must run before the
  // background is resized.
  for (const char* name : {"_PictoLoad", "_ButtonDelete"}) {
    const Value child = screen::part(part, {name});
    if (auto* d = screen::display(child)) d->setX(width - (authored - d->x()));
  }
}

void writeTitle(const Value& part, const std::string& html, double fieldWidth) {
  auto* field = screen::field(screen::part(part, {"_Text"}));
  if (!field) return;
  // The field has its final width and its text before fitText receives it, since the fit depends
  // on both.
  field->setWidth(fieldWidth);
  field->setHtmlText(html);
  screen::fitText(*field, 10);
}

}  // namespace

double ORVHome::lineScale() const {
  return screen::layout("DESIGN_HOME_LINE_SIZE");
}

double ORVHome::scrollPitch(const Value& line) const {
  // The step from one scroll line to the next, in the list's own units: a limit of 100 high, a
  // line scale of 2 and an image factor of 1.5 give 300. The limit is read from the _Scroll
  // layout, so the line must still have that one.
  return heightOf(screen::part(line, {"_Scroll", "_Limit"})) * lineScale() *
         screen::layout("DESIGN_HOME_IMAGE_SIZE");
}

double ORVHome::staticHeight(const Value& line) const {
  // Static lines show no large picture, so the image factor is left out: a limit of 60 at a line
  // scale of 2 gives 120.
  return heightOf(screen::part(line, {"_Static", "_Limit"})) * lineScale();
}

// Rebuilds the whole list from the configuration. The old lines go first, then installed circuits
// whose files are missing, and the new lines are built after that. The bookmark line comes last
// because its position depends on the number of scroll lines.
void ORVHome::applyList() {
  // Lets the next fitPictures run without being forced.
  isChanged = true;
  listWayById->map().clear();
  const Value scroll = readMember(listScroll, "scroll");
  writeMember(readMember(scroll, "param"), "height", 0);
  dropLines();
  dropMissingCircuits();

  const Value config = ORVCore::dataDefault();
  for (const std::string& key : kaLIpe::keysOf(config)) {
    // A key counts when "way" occurs anywhere in it. Key order decides the order inside the line
    // lists, while the position on the screen comes from the entry's "numero".
    if (key.find("way") == std::string::npos) continue;
    const Value entry = readMember(config, key);
    if (!entry.isObject()) continue;
    const std::string id = textOf(readMember(entry, "id"));
    // Done before the filters on language and mode, so a circuit without a line can still be found
    // by its id.
    listWayById->put(id, entry);
    asList(entry, "title");
    asList(entry, "facebookDescription");
    const int language = languageIndex(entry);
    // Stored even when it is -1, so an entry does not keep the index of an earlier language.
    writeMember(entry, "thisLanguage", language);
    if (language < 0) continue;
    const std::string mode = textOf(readMember(entry, "mode"));
    if (mode != "scroll" && mode != "static") continue;
    const Value line = newLine(entry);
    if (line.isNothing()) continue;
    if (mode == "scroll")
      buildScrollLine(line, entry);
    else
      buildStaticLine(line, entry);
    // Comes after the build step, which stores the "line" part that styleLine reads.
    styleLine(line);
  }
  if (Constants::HAS_BOOKMARK()) buildBookmarkLine();

  double extent = 0;
  if (const auto* list = kaLIpe::containerOf(listScroll); list && list->numChildren() > 0) {
    // The first scroll line gives the pitch, or the bookmark line when there are no scroll lines.
    // Five circuits and the bookmark at a pitch of 300 make 1800, and two static lines of 120
    // bring the extent to 2040. An empty scroll list leaves it at 0.
    const Value sample = listListScroll.empty() ? lineBookmark : listListScroll.front();
    extent = list->numChildren() * scrollPitch(sample);
    for (const Value& line : listListStatic) extent += staticHeight(line);
  }
  writeMember(readMember(scroll, "param"), "height", extent);
}

// Undoes what was set up for each line: button effect, picture loads, listener, place on the
// display. The bookmark line is in neither list and survives, which is why buildBookmarkLine can
// reuse it.
void ORVHome::dropLines() {
  auto owner = core();
  for (const Value& line : listListScroll) {
    const Value entry = readMember(line, "data");
    const std::string id = textOf(readMember(entry, "id"));
    if (owner) owner->removeButtonEffect(screen::part(line, {"_Scroll", "_ButtonDelete"}));
    // These names must match the ones attachPictures and loadPicto register, or the loads would
    // not be found.
    ORVCore::removeLoadBitmapForScene(name(), id + "_image");
    ORVCore::removeLoadBitmapForScene(name(), id + "_picto");
    if (const auto& misc = ORVCore::Misc()) misc->RemoveEvents(line, Value(), Value(), "upLine");
    removeFromParent(line);
  }
  listListScroll.clear();
  listWayScrollNotLoad->map().clear();
  for (const Value& line : listListStatic) {
    // Static lines have no picture loads to withdraw, so the effect, the listener and the clip are
    // all there is.
    if (owner) owner->removeButtonEffect(screen::part(line, {"_Static", "_ButtonDelete"}));
    if (const auto& misc = ORVCore::Misc()) misc->RemoveEvents(line, Value(), Value(), "upLine");
    removeFromParent(line);
  }
  listListStatic.clear();
}

Value ORVHome::newLine(const Value& entry) {
  const bool scroll = textOf(readMember(entry, "mode")) == "scroll";
  // A mode other than "scroll" starts in the static container. That includes the bookmark line,
  // which buildBookmarkLine moves to the scroll list afterwards.
  const Value line = newClipIn(scroll ? listScroll : listStatic, "DesignHomeLine");
  if (line.isNothing()) return line;
  // Line and entry point at each other: the list code goes from line to entry, the download code
  // from entry to line.
  writeMember(line, "data", entry);
  writeMember(entry, "clip", line);
  setScale(line, lineScale());
  // Worked out again for each new line, so the flag the entry carried before is not relied on.
  writeMember(entry, "isLoad", screen::isDownloaded(textOf(readMember(entry, "id"))));
  auto weak = weakSelf();
  // The handler hangs on the line itself, so a strong hold on the line would be a ring that keeps
  // it alive after dropLines.
  kaLIpe::WeakValue weakLine(line);
  if (const auto& misc = ORVCore::Misc())
    misc->AddEvents(line,
                    Value(platform::Function::make(
                        [weak, weakLine](const platform::Args& args) {
                          if (auto self = weak.lock())
                            self->downLine(args.empty() ? Value() : args[0], weakLine.value());
                          return Value();
                        },
                        0, -1, "upLine")),
                    "MOUSE_UP", "upLine");
  return line;
}

void ORVHome::buildScrollLine(const Value& line, const Value& entry) {
  const std::string id = textOf(readMember(entry, "id"));
  const Value part = screen::part(line, {"_Scroll"});
  // The design clip carries both layouts; the one not used is removed and the other is recorded as
  // "line".
  removeFromParent(screen::part(line, {"_Static"}));
  writeMember(line, "line", part);
  listListScroll.push_back(line);
  const double scale = lineScale();
  const double factor = screen::layout("DESIGN_HOME_IMAGE_SIZE");
  // "numero" counts from 1: number 3 at a pitch of 300 lies at 600, number 1 at 0.
  if (auto* d = screen::display(line))
    d->setY((readMember(entry, "numero").toNumber() - 1) * scrollPitch(line));
  // Kept on the entry because loopScrollWay needs both factors to find the line's lower edge.
  writeMember(entry, "sizeLine", scale);
  writeMember(entry, "sizeImage", factor);

  // The line is drawn scaled, so widths inside it are stage widths divided by the scale: a stage
  // of 1080 at a scale of 1.5 gives 720.
  const double width = screen::stageWidth() / scale;
  const double band = heightOf(screen::part(part, {"_Limit"})) * factor;
  const Value back = screen::part(part, {"_Back"});
  // Before the resize below, while the background still has its authored width.
  keepRight(part, widthOf(back), width);
  setSize(back, width, heightOf(back));
  const Value text = screen::part(part, {"_Text"});
  // Read after keepRight has moved the delete button. With the button at 660, the text at 20 and a
  // bump of 10, the title gets 650.
  const double textWidth = screen::display(screen::part(part, {"_ButtonDelete"}))->x() +
                           screen::layout("DESIGN_HOME_TEXT_BUMP") - screen::display(text)->x();
  for (const char* name : {"_MaskImage", "_BackImage", "_Visual"})
    setSize(screen::part(part, {name}), width, band);
  screen::showFrame(screen::part(part, {"_Visual"}),
                    readMember(entry, "isLoad").toBool() ? "on" : "off");
  const double picto = screen::layout("DESIGN_HOME_PICTO_SIZE");
  setScale(screen::part(part, {"_Picto"}), picto);
  // The factor multiplies the scale the clip already has. Scaling precedes centring because the
  // centring uses the scaled size: 80 wide in a line of 720 stands at 320.
  if (auto* loading = clipAt(part, {"_Loading"})) {
    loading->setScaleX(loading->scaleX() * picto);
    loading->setScaleY(loading->scaleY() * picto);
    loading->setX((width - loading->width()) / 2);
    loading->setY((band - loading->height()) / 2);
  }
  // Marks the pictures as still to be attached; loopScrollWay does that when the line first comes
  // into view.
  listWayScrollNotLoad->put(id, true);
  // fitPictures reads the inner width and height from the part instead of computing them again.
  writeMember(part, "sizeScale", scale);
  writeMember(part, "heightIntern", band);
  writeMember(part, "widthIntern", width);
  writeTitle(part, ORVCore::htmlText(ORVInterfaces::titleOf(entry)), textWidth);
}

void ORVHome::buildStaticLine(const Value& line, const Value& entry) {
  const Value part = screen::part(line, {"_Static"});
  removeFromParent(screen::part(line, {"_Scroll"}));
  writeMember(line, "line", part);
  // Put in front, so the list runs in the reverse of the configuration's key order.
  listListStatic.insert(listListStatic.begin(), line);
  const double scale = lineScale();
  const double indent = screen::layout("DESIGN_HOME_SCROLL_SHIFT");
  // Lines go upward from the container's origin: with a height of 120, number 1 lies at -120 and
  // number 2 at -240.
  if (auto* d = screen::display(line)) {
    d->setX(indent);
    d->setY(-readMember(entry, "numero").toNumber() * staticHeight(line));
  }
  // The indent is in stage units, so it is taken off before dividing by the scale: (1080 - 60) /
  // 1.5 gives 680.
  const double width = (screen::stageWidth() - indent) / scale;
  const Value back = screen::part(part, {"_Back"});
  keepRight(part, widthOf(back), width);
  setSize(back, width, heightOf(back));
  if (auto* bar = clipAt(part, {"_BackLoad"})) bar->setWidth(0);
  screen::showFrame(screen::part(part, {"_Picto"}), screen::configText(readMember(entry, "picto")));
  // The title runs up to the state mark.
  const auto* text = screen::display(screen::part(part, {"_Text"}));
  // Read after keepRight, so the title ends at the button's new place. Without a button it runs to
  // the right edge.
  const auto* mark = screen::display(screen::part(part, {"_ButtonDelete"}));
  writeTitle(part, "<i>" + ORVCore::htmlText(ORVInterfaces::titleOf(entry)) + "</i>",
             (mark ? mark->x() : width) - (text ? text->x() : 0));
}

void ORVHome::buildBookmarkLine() {
  // The line is built once and kept. Later calls skip to the position and the text, which can
  // change with the list and the language.
  if (lineBookmark.isNothing()) {
    const Value entry(platform::makeRecord({{"mode", "bookmark"}, {"isLoad", true}}));
    lineBookmark = newLine(entry);
    // lineBookmark stays empty here, so the next applyList tries again.
    if (lineBookmark.isNothing()) return;
    // A new line takes its downloaded flag from the list of circuits, which has no id for
    // this one: the bookmarks line is always open.
    writeMember(entry, "isLoad", true);
    const Value part = screen::part(lineBookmark, {"_Scroll"});
    removeFromParent(screen::part(lineBookmark, {"_Static"}));
    writeMember(lineBookmark, "line", part);
    const double scale = lineScale();
    const double width = screen::stageWidth() / scale;
    const double band =
        heightOf(screen::part(part, {"_Limit"})) * screen::layout("DESIGN_HOME_IMAGE_SIZE");
    const Value back = screen::part(part, {"_Back"});
    keepRight(part, widthOf(back), width);
    setSize(back, width, heightOf(back));
    for (const char* name : {"_MaskImage", "_BackImage", "_Visual"})
      setSize(screen::part(part, {name}), width, band);
    screen::showFrame(screen::part(part, {"_Visual"}), "on");
    screen::showFrame(back, "on");
    screen::show(screen::part(part, {"_PictoLoad"}), false);
    screen::show(screen::part(part, {"_ButtonDelete"}), false);
    screen::show(screen::part(part, {"_Loading"}), false);
    if (auto* bar = clipAt(part, {"_BackLoad"})) bar->setWidth(0);
    writeMember(part, "sizeScale", scale);
    writeMember(part, "heightIntern", band);
    writeMember(part, "widthIntern", width);
    // The picture is asked for at once rather than on first view, because loopScrollWay goes
    // through the circuits' lines and not this one.
    const std::string picture =
        screen::configText(readMember(readMember(ORVCore::dataDefault(), "values"), "bookmark"));
    if (!picture.empty())
      ORVCore::addLoadBitmapForScene(name(), screen::part(part, {"_Image"}), picture,
                                     "bookmark_image", false, "local", Value(),
                                     screen::pictureError("ORVHome", "bookmark_image"));
  }
  const Value part = screen::part(lineBookmark, {"_Scroll"});
  if (auto* d = screen::display(lineBookmark)) {
    // The count of scroll lines is the first free place: four lines at a pitch of 300 put the
    // bookmark at 1200.
    d->setY(static_cast<double>(listListScroll.size()) * scrollPitch(lineBookmark));
    // Adding the clip takes it out of its former parent, at first the static container, and makes
    // it the last child of the scroll list.
    if (auto* list = kaLIpe::containerOf(listScroll))
      list->addChild(std::static_pointer_cast<platform::DisplayObject>(d->shared_from_this()));
  }
  if (auto* field = screen::field(screen::part(part, {"_Text"}))) {
    const auto texts = ORVInterfaces::textList("bookmarkLine");
    field->setText(texts.empty() ? "" : texts.front());
  }
}

// Brings a line to its resting look from the entry's flags. It sees the part through "line", so it
// serves both layouts.
void ORVHome::styleLine(const Value& line) {
  const Value entry = readMember(line, "data");
  const Value part = readMember(line, "line");
  const bool loaded = readMember(entry, "isLoad").toBool();
  if (auto* bar = clipAt(part, {"_BackLoad"})) bar->setWidth(0);
  screen::showFrame(screen::part(part, {"_Back"}), loaded ? "on" : "off");
  const Value button = screen::part(part, {"_ButtonDelete"});
  // Hidden at first even for an installed circuit; a line that is built shows no delete button.
  screen::show(button, false);
  if (auto owner = core())
    owner->applyButtonEffect(
        button, name(), Value(platform::makeRecord({{"target", button}, {"state", "visible"}})));
  const Value mark = screen::part(part, {"_PictoLoad"});
  // Three cases: not installed shows "download", installed but out of date shows "obsolete",
  // installed and current shows no mark. The "obsolete" flag is not looked at while the circuit is
  // not installed.
  if (!loaded) {
    screen::show(mark, true);
    screen::showFrame(mark, "download");
  } else if (readMember(entry, "obsolete").toBool()) {
    screen::show(mark, true);
    screen::showFrame(mark, "obsolete");
  } else {
    screen::show(mark, false);
  }
}

}  // namespace orv
