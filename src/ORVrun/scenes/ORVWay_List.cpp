// Applying a circuit, building its list of steps, the marks and locks, and placing the
// list between the bars (only the lines over the mask stay in the list while it is taller).
#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/WayDescription.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/storage/Printable.h"
#include "platform/text/TextField.h"
#include "platform/value/Date.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;
using screen_parts::heightOf;

namespace {

// Opens a circuit by reading its description, from the cache or by an asynchronous load, and turns
// its steps into line clips stacked in a scrolling list. applyWay and reloadWay end in applyList,
// which drops the old lines and has buildLine make the new ones; applyListAfterLoad then sets
// marks, colours and locks from what was consulted, and virtualise attaches or detaches lines as
// the list moves. They share actualWay, dataWay, listStep, listStepById and scrollParam_, whose
// height must be right before the scroll is applied. A step and its line point at each other, so
// lines are to be released through dropLines.
void removeFromParent(const Value& clip) {
  if (auto* d = screen::display(clip))
    if (auto* parent = d->parent()) parent->removeChild(d);
}
// The type's pill fits its label.
void fitPill(const Value& pill, const std::string& label, double width) {
  auto* d = screen::display(pill);
  auto* text = screen::field(pill);
  auto* back = clipAt(pill, {"_Back"});
  if (!d || !text || !back) return;
  text->setText(label);
  const double inner = std::min(text->box().textWidth() + 6, width / 2);
  text->setWidth(inner);
  // The text's left margin is repeated on the right: a label at x = 8 and 96 wide gets a ground of
  // 112.
  back->setWidth(inner + 2 * text->x());
}

// A mode other than "display" and "game", an empty one included, gets the cut form, and buildLine
// gives that form no tap handler.
const char* formOf(const std::string& mode) {
  if (mode == "display") return "_ScrollStandard";
  if (mode == "game") return "_ScrollGame";
  return "_ScrollCut";
}

}  // namespace

// Must not be zero: buildLine divides the stage width by it.
double ORVWay::lineScale() const {
  return screen::layout("DESIGN_WAY_LINE_SIZE");
}

void ORVWay::applyWay(const Value& wayEntry) {
  auto owner = core();
  // Input stays locked until applyWay_load or applyWay_fail releases it, so the opening has to end
  // in one of the two.
  if (owner) owner->changeLock(true);
  actualWay = wayEntry;
  // A step waiting for the previous circuit's reload must not open in this one.
  isReloading_ = openAfterReload_ = false;
  const std::string id = textOf(readMember(wayEntry, "id"));
  actualPathLocal = std::string(Constants::ZIP_WAY) + id + "/";
  actualPath = Tools::pathFromStorage(actualPathLocal);
  // isConsultIn looks steps up here by id; the previous circuit's steps must not answer for the
  // new one.
  listStepById = Value(std::make_shared<platform::Record>());
  isApplying_ = true;
  const Value cached = ORVCore::dataWays()->at(id);
  if (!cached.isEmpty()) {
    // A load still under way now carries an old number, so its callback does nothing when it comes
    // back.
    ++descriptionRead_;
    applyWay_load(cached);
    return;
  }
  loadDescription(&ORVWay::applyWay_load, &ORVWay::applyWay_fail);
}

// Reads the current circuit's description and passes it to `loaded`, or its path to `failed`. Each
// call takes a new number, so of overlapping loads only the latest reports: if reads 4 and 5 are
// under way, the answer to 4 finds descriptionRead_ at 5 and is dropped.
void ORVWay::loadDescription(void (ORVWay::*loaded)(const Value&),
                             void (ORVWay::*failed)(const std::string&)) {
  const unsigned read = ++descriptionRead_;
  const std::string id = textOf(readMember(actualWay, "id"));
  const auto& paper = ORVCore::Paper();
  const std::string path = actualPathLocal + Constants::ZIP_BUILD_WAY;
  // The id is part of the file path, so a refused id is not loaded at all. `failed` then runs
  // before this call returns, so callers must have set their flags beforehand.
  if (!paper || !ORVCore::isSafeWayId(id)) {
    (this->*failed)(path);
    return;
  }
  // The callbacks hold the screen weakly: they may run after it is gone, and then do nothing.
  auto weak = weakSelf();
  auto onLoad = platform::Function::make1([weak, read, loaded](const Value& description) {
    if (auto self = weak.lock(); self && self->descriptionRead_ == read)
      ((*self).*loaded)(description);
  });
  auto onFail = platform::Function::make(
      [weak, read, failed, path](const platform::Args&) {
        if (auto self = weak.lock(); self && self->descriptionRead_ == read)
          ((*self).*failed)(path);
        return Value();
      },
      0, -1, "loadDescription_fail");
  paper->XMLLoad(
      Value(Tools::pathFromStorage(path)),
      Value(platform::makeRecord({{"fonction", Value(onLoad)}, {"fonctionError", Value(onFail)}})));
}

void ORVWay::applyWay_load(const Value& description) {
  // From here on a reloadWay counts as a true reload, no longer as part of the opening.
  isApplying_ = false;
  const std::string id = textOf(readMember(actualWay, "id"));
  ORVCore::dataWays()->put(id, description);
  dataWay = description;
  // Asks the next applyListAfterLoad to fit the pictures; it clears the flag when done.
  isChanged = true;
  // The lines have to exist before openScene brings the screen up.
  applyList();
  auto owner = core();
  if (owner) {
    owner->changeLock(false);
    owner->openScene(name());
  }
  const double end = readMember(actualWay, "scoreDateEnd").toNumber();
  isScoreEnd() = end > 0 && screen::configurationDate() < end;
}

// An unreadable description: input comes back, the circuit is not taken, the user is told
// that it is damaged and may download it again.
void ORVWay::applyWay_fail(const std::string& path) {
  screen::traceFailure("ORVWay.applyWay", "the way description " + platform::printable(path) +
                                              " cannot be read; the circuit does not open");
  isApplying_ = false;
  if (auto owner = core()) owner->changeLock(false);
  offerDamaged();
}

// Takes a new description only for the current circuit; an empty id or another circuit's id
// changes nothing.
void ORVWay::reloadWay(const std::string& id) {
  if (id.empty() || textOf(readMember(actualWay, "id")) != id) return;
  // Being opened: the opening reads the new description instead.
  if (isApplying_) {
    // The new read number silences the first load, so applyWay_load runs for the new file alone
    // and input stays locked until then.
    loadDescription(&ORVWay::applyWay_load, &ORVWay::applyWay_fail);
    return;
  }
  isReloading_ = true;
  // While the new file is being read, places() finds no description for this circuit rather than
  // the old one.
  dataWay = Value::null();
  loadDescription(&ORVWay::reloadWay_load, &ORVWay::reloadWay_fail);
}

void ORVWay::reloadWay_load(const Value& description) {
  isReloading_ = false;
  ORVCore::dataWays()->put(textOf(readMember(actualWay, "id")), description);
  dataWay = description;
  isChanged = true;
  applyList();
  if (isShown()) {
    // No opening follows when the screen is already shown, so marks, locks and scroll are redone
    // here.
    applyListAfterLoad();
    reapplyListScroll();
  } else {
    // The next opening marks the lines and fits their pictures.
    indexSteps();
  }
  // The request is read and cleared before openStep, so it is served once.
  const bool open = openAfterReload_;
  openAfterReload_ = false;
  if (open && isActive && !lineToOpen.isNothing()) openStep(lineToOpen);
}

// The new package's description cannot be read: its old list goes with its old files.
void ORVWay::reloadWay_fail(const std::string& path) {
  screen::traceFailure("ORVWay.reloadWay", "the way description " + platform::printable(path) +
                                               " of the new package cannot be read; the "
                                               "circuit's steps are no longer listed");
  // The step waiting to open belonged to the list that is dropped below.
  isReloading_ = openAfterReload_ = false;
  dropLines();
  listStepById = Value(std::make_shared<platform::Record>());
  // The height goes with the lines and has to be reset before the scroll is applied again.
  scrollParam_->put("height", 0);
  if (isShown()) reapplyListScroll();
  offerDamaged();
}

void ORVWay::offerDamaged() {
  // Kept apart because actualWay is cleared below, while the user's answer comes later and needs
  // the entry to start the download.
  const Value entry = actualWay;
  const std::string title = ORVInterfaces::titleOf(entry);
  actualWay = Value::null();
  dataWay = Value::null();
  screen::alert("errorWayDamaged",
                {"Circuit endommagé",
                 "Le circuit « *name* » est endommagé sur l'appareil. Le télécharger à nouveau ?",
                 "Télécharger", "Annuler"},
                {{"*name*", title}}, [entry](const Value& answer) {
                  // The home screen is looked up when the answer comes; with another button, or
                  // without that screen, nothing happens.
                  auto home = std::dynamic_pointer_cast<ORVHome>(ORVCore::sceneHome());
                  if (home && screen::isFirstButton(answer)) home->downloadAgain(entry);
                });
}

bool ORVWay::isShown() const {
  auto owner = core();
  return owner && owner->actualSceneName() == name();
}

// Undoes for each line what buildLine set up. Lines that virtualise has detached are still in
// listStep, so they are released too.
void ORVWay::dropLines() {
  for (const Value& line : listStep) {
    // A step and its line hold each other: the step (kept in dataWays) lets go.
    if (auto step = readMember(line, "data").as<platform::Record>()) step->erase("clip");
    const std::string id = screen::attribute(readMember(line, "data"), "id");
    // The key must match the one buildLine gave the picture: step 7 was registered as "7_image".
    ORVCore::removeLoadBitmapForScene(name(), id + "_image");
    if (const auto& misc = ORVCore::Misc()) misc->RemoveEvents(line, Value(), Value(), "upLine");
    removeFromParent(line);
  }
  listStep.clear();
}

// Rebuilds the lines from dataWay. `top` passes through each buildLine call as the y of the next
// line and ends as the height of the whole list.
void ORVWay::applyList() {
  dropLines();
  const auto steps = WayDescription::steps(dataWay);
  if (!WayDescription::numberedInOrder(steps))
    screen::traceFailure("ORVWay.applyList", "the steps are not numbered 1 to " +
                                                 std::to_string(steps.size()) +
                                                 "; they are listed in the order of their numbers");
  scrollParam_->put("height", 0);
  double top = 0;
  // Built while the screen is shown, the lines' pictures load at once.
  const bool loadNow = isShown();
  for (const Value& step : steps) {
    const Value line = buildLine(step, top, loadNow);
    // A line whose clip could not be made leaves `top` untouched, so it makes no gap in the list.
    if (!line.isNothing()) listStep.push_back(line);
  }
  scrollParam_->put("height", top);
}

// Makes and fills the line of one step and adds its height to `top`. Sizes inside the line are in
// its own units, before scaling; the line's y and `top` are in the list's units.
Value ORVWay::buildLine(const Value& step, double& top, bool loadNow) {
  const Value line = newClipIn(listScroll, "DesignWayLine");
  if (line.isNothing()) return line;
  const std::string mode = screen::attribute(step, "mode");
  // The clip comes with the three forms together; the one for the mode stays and is reached
  // afterwards as the line's "line".
  const char* kept = formOf(mode);
  for (const char* form : {"_ScrollStandard", "_ScrollGame", "_ScrollCut"})
    if (std::string(form) != kept) removeFromParent(screen::part(line, {form}));
  const Value form = screen::part(line, {kept});
  writeMember(line, "line", form);
  writeMember(line, "data", step);
  // This closes the cycle between step and line that dropLines has to cut.
  writeMember(step, "clip", line);
  if (mode == "display" || mode == "game") {
    auto weak = weakSelf();
    // The handler holds neither the screen nor the line alive.
    kaLIpe::WeakValue weakLine(line);
    if (const auto& misc = ORVCore::Misc())
      misc->AddEvents(line,
                      Value(platform::Function::make(
                          [weak, weakLine](const platform::Args&) {
                            if (auto self = weak.lock()) self->downLine(weakLine.value());
                            return Value();
                          },
                          0, -1, "upLine")),
                      "MOUSE_UP", "upLine");
  }
  const double scale = lineScale();
  if (auto* d = screen::display(line)) {
    d->setScaleX(scale);
    d->setScaleY(scale);
  }
  // The line is scaled afterwards, so its inner width is the stage width divided by the scale:
  // 1080 at scale 1.5 gives 720.
  const double width = screen::stageWidth() / scale;
  auto* back = clipAt(form, {"_Back"});
  const double authored = back ? back->width() : width;
  // The right-hand children keep their distance to the screen's right edge.
  for (const char* name : {"_ButtonDelete", "_Picto"})
    if (auto* d = clipAt(form, {name})) d->setX(width - (authored - d->x()));
  screen::show(screen::part(form, {"_ButtonDelete"}), false);
  if (back) back->setWidth(width);

  const double factor = screen::layout("DESIGN_WAY_IMAGE_SIZE");
  const double limit = heightOf(screen::part(form, {"_Limit"}));
  const Value image = screen::part(form, {"_Image"});
  if (!screen::part(form, {"_MaskImage"}).isNothing())
    for (const Value& ground :
         {screen::part(form, {"_MaskImage"}), screen::part(form, {"_BackImage"}),
          screen::part(form, {"_Lock", "_Veil"})})
      if (auto* d = screen::display(ground)) {
        d->setWidth(width);
        // limit * factor is the bottom of the picture band, so a ground starting lower gets less
        // height: with a limit of 100 and a factor of 2, one at y = 50 is 150 high.
        d->setHeight(limit * factor - d->y());
      }
  // The accent runs down the picture band.
  if (auto* accent = clipAt(form, {"_Visual"}); accent && !image.isNothing())
    accent->setHeight(limit * factor - heightOf(screen::part(form, {"_Back"})));
  if (auto* icon = clipAt(form, {"_Lock", "_Icon"})) {
    icon->setX(width / 2);
    // The middle between the bottom of _Back and the end of the band: with _Back 50 high and the
    // band ending at 200, the icon sits at 125.
    icon->setY(limit * factor / 2 + heightOf(screen::part(form, {"_Back"})) / 2);
  }

  // The title, with the type when the form has no field for it.
  std::string title = screen::attribute(step, "title");
  const std::string type = screen::attribute(step, "type");
  const Value typeClip = screen::part(form, {"_Type"});
  if (typeClip.isNothing()) {
    if (!type.empty()) title += " " + type;
  } else {
    screen::show(typeClip, !type.empty());
    fitPill(typeClip, type, width);
  }
  if (auto* text = screen::field(screen::part(form, {"_Title"}))) {
    const auto* titleClip = clipAt(form, {"_Title"});
    const auto* right = clipAt(form, {"_Picto"});
    // The title stops 8 short of the picto, or 16 short of the edge without one, and is at least
    // 40 wide. It relies on the picto having been moved above.
    const double end = right ? right->x() - 8 : width - 16;
    text->setWidth(std::max(40.0, end - (titleClip ? titleClip->x() : 0)));
    text->setHtmlText(ORVCore::htmlText(title));
    // Fitted last, once the width and the text are both set.
    screen::fitText(*text, 15);
  }

  if (!image.isNothing()) {
    const std::string id = screen::attribute(step, "id");
    const std::string picture = screen::attribute(step, "image");
    // Having no picture is normal and brings the default image without a trace; a name leading out
    // of the folder gets the default image too, but is reported.
    if (!picture.empty() && !screen::staysInside(picture))
      screen::traceFailure("ORVWay.applyList", "the picture of " + platform::printable(id) +
                                                   " leaves the circuit's folder");
    // A picture loaded at once is fitted when it is in (the opening fits the others).
    Value fit;
    if (loadNow) {
      kaLIpe::WeakValue weakForm(form);
      fit = Value(platform::Function::make(
          [weakForm](const platform::Args&) {
            const Value kept = weakForm.value();
            const Value holder = screen::part(kept, {"_Image"});
            // A picture without a width has no proportions to scale by and is left as it is.
            if (auto* d = screen::display(holder); d && d->width() > 0 && ORVCore::Misc())
              ORVCore::Misc()->ProRataSize(holder, readMember(kept, "widthIntern"));
            return Value();
          },
          0, -1, "fitLinePicture"));
    }
    // The circuit's own picture is asked for as "local" and the default one as "root"; both use
    // the key that dropLines removes.
    if (!picture.empty() && screen::staysInside(picture))
      ORVCore::addLoadBitmapForScene(
          name(), image, actualPathLocal + Constants::ZIP_IMAGE + picture, id + "_image", loadNow,
          "local", fit, screen::pictureError("ORVWay", id + "_image"));
    else
      ORVCore::addLoadBitmapForScene(
          name(), image, textOf(ORVCore::dataImages()->at("defaultImage")), id + "_image", loadNow,
          "root", fit, screen::pictureError("ORVWay", id + "_image"));
  }
  const Value badge = screen::part(form, {"_Numero"});
  const std::string numero = screen::attribute(step, "numeroDisplay");
  screen::show(badge, !numero.empty());
  if (auto* text = screen::field(badge)) {
    text->setText(numero);
    const std::string color = screen::attribute(step, "numeroDisplayColor");
    if (!color.empty() && ORVCore::Misc())
      ORVCore::Misc()->SetColor(Value(text->shared_from_this()),
                                kaLIpe::utf8::replaceAll(color, "#", ""));
  }
  // Read by the picture fitting, here and in applyListAfterLoad.
  writeMember(form, "widthIntern", width);
  writeMember(form, "lock", false);
  if (auto* d = screen::display(line)) {
    d->setY(top);
    d->setCacheAsBitmap(true);
  }
  // A form with a picture takes `factor` times the height: with a limit of 60, a scale of 1.5 and
  // a factor of 3 it adds 270, while a form without one adds 90.
  top += limit * scale * (image.isNothing() ? 1 : factor);
  return line;
}

// Marks the lines that applyList has built, so it must run after it. It also rebuilds listStepById
// and chooses lineToOpen, which stays null when no step is to open by itself.
void ORVWay::applyListAfterLoad() {
  lineToOpen = Value::null();
  const std::string wayId = textOf(readMember(actualWay, "id"));
  actualUserWay() =
      actualUser().isNothing() || wayId.empty() ? Value::null() : readMember(actualUser(), wayId);
  // Anything but a record for this circuit counts as none, so `seen` below is not read from a
  // stray value.
  if (!actualUserWay().isObject()) actualUserWay() = Value::null();
  auto* consultation = ORVCore::dataConsultation().ptr<platform::Record>();
  if (!consultation) {
    ORVCore::dataConsultation() = Value(platform::makeRecord());
    consultation = ORVCore::dataConsultation().ptr<platform::Record>();
  }
  // Made at the circuit's first opening, so that its flags have a record to live in.
  if (!wayId.empty() && !consultation->at(wayId).isObject())
    consultation->put(wayId, Value(platform::makeRecord()));
  const Value flags = consultation->at(wayId);
  const Value seen = readMember(actualUserWay(), "steps");
  listStepById = Value(std::make_shared<platform::Record>());
  for (const Value& line : listStep) {
    const Value step = readMember(line, "data");
    const Value form = readMember(line, "line");
    const std::string id = screen::attribute(step, "id");
    writeMember(form, "lock", false);
    writeMember(listStepById, id, step);
    const bool automatic = screen::attribute(step, "auto") == "1";
    const bool consulted = WayDescription::isConsulted(step, flags, seen, isScoreSave());
    writeMember(step, "isConsult", consulted);
    const std::string color = WayDescription::lineColor(step, consulted);
    // A step without a colour keeps the colours its form was drawn with.
    if (!color.empty() && ORVCore::Misc()) {
      for (const char* name : {"_Back", "_Visual"})
        if (const Value clip = screen::part(form, {name}); !clip.isNothing())
          ORVCore::Misc()->SetColor(clip, color);
      // The title stays readable on a light ground.
      if (auto* title = screen::field(screen::part(form, {"_Title"})))
        screen::setTextColor(*title, screen::isLight(color) ? 0x1F3A5F : 0xFFFFFF);
    }
    screen::showFrame(screen::part(form, {"_Picto"}), consulted ? "off" : "on");
    bool locked = false;
    // If several automatic steps are still unread, the last in the list is the one kept. A
    // consulted step is locked unless its multiRead is "1"; an unread one is not locked.
    if (automatic && !consulted)
      lineToOpen = line;
    else if (consulted && screen::attribute(step, "multiRead") != "1")
      locked = true;
    writeMember(form, "lock", locked);
    screen::show(screen::part(form, {"_Lock"}), locked);
    if (isChanged && ORVCore::Misc()) {
      const Value image = screen::part(form, {"_Image"});
      // Pictures that are not in yet have no width and are passed over.
      if (auto* d = screen::display(image); d && d->width() > 0)
        ORVCore::Misc()->ProRataSize(image, readMember(form, "widthIntern"));
    }
    if (auto* d = screen::display(line)) d->setCacheAsBitmap(true);
  }
  isChanged = false;
}

// Does the part of applyListAfterLoad that does not touch the clips: isConsultIn needs
// listStepById and the isConsult marks even while this screen is not shown.
void ORVWay::indexSteps() {
  const std::string wayId = textOf(readMember(actualWay, "id"));
  listStepById = Value(std::make_shared<platform::Record>());
  for (const Value& line : listStep) {
    const Value step = readMember(line, "data");
    writeMember(listStepById, screen::attribute(step, "id"), step);
    writeMember(step, "isConsult", isStepConsulted(wayId, step));
  }
}

// Works from the stored records, without a line, so it also answers for a circuit other than the
// current one. Without a user, an empty value stands for the user's steps.
bool ORVWay::isStepConsulted(const std::string& wayId, const Value& step) {
  const Value flags = readMember(ORVCore::dataConsultation(), wayId);
  const Value record = actualUser().isNothing() ? Value() : readMember(actualUser(), wayId);
  return WayDescription::isConsulted(step, flags, readMember(record, "steps"), isScoreSave());
}

// The order counts: sizeMask takes the mask's height from its y, and the scroll then compares the
// list with the sized mask.
void ORVWay::applyDesignByHeader() {
  const double top = ORVInterfaces::headerRealHeight();
  if (auto* list = screen::display(listScroll)) list->setY(top);
  if (auto* mask = screen::display(maskScroll)) mask->setY(top);
  sizeMask();
  applyListScroll();
}

// The top stays where the header placed it: the profile window, opened since, hides the
// header's user line only while it covers the list.
void ORVWay::sizeMask() {
  if (auto* mask = screen::display(maskScroll)) {
    mask->setWidth(screen::stageWidth());
    // What is left between the mask's top and the footer: a stage of 1920, a top of 200 and a
    // footer of 120 give 1600.
    mask->setHeight(screen::stageHeight() - mask->y() - ORVInterfaces::footerHeight());
  }
}

void ORVWay::applyListScroll() {
  auto owner = core();
  if (!owner || listScroll.isNothing()) return;
  owner->applyScroll("scrollingListScrollWay", listScroll,
                     Value(platform::makeRecord({{"x", false}, {"y", true}})), maskScroll, name(),
                     Value(), Value(scrollParam_));
  reapplyListScroll();
}

// The scroll is applied first because it may move the list, and virtualise tests the lines against
// the list's y.
void ORVWay::reapplyListScroll() {
  readMember(readMember(listScroll, "scroll"), "apply").call();
  virtualise();
}

// A detached line keeps its y and its place in listStep, so it can be tested again and put back
// where it was.
void ORVWay::virtualise() {
  auto* list = kaLIpe::containerOf(listScroll);
  const auto* mask = screen::display(maskScroll);
  if (!list || !mask) return;
  const double height = scrollParam_->at("height").toNumber();
  const bool taller = height > mask->height();
  const double listY = screen::display(listScroll)->y();
  for (const Value& line : listStep) {
    auto* d = screen::display(line);
    if (!d) continue;
    const Value form = readMember(line, "line");
    const Value frame = screen::part(form, {"_MaskImage"});
    const double lineTop = d->y() + listY;
    // The frame's height is in the line's own units, hence the scale; the line's y is already in
    // the list's.
    const double lineBottom =
        lineTop +
        heightOf(frame.isNothing() ? screen::part(form, {"_Limit"}) : frame) * d->scaleY();
    const bool over = !taller || (lineTop < mask->y() + mask->height() && lineBottom > mask->y());
    if (over && d->parent() != list)
      list->addChild(std::static_pointer_cast<platform::DisplayObject>(d->shared_from_this()));
    else if (!over && d->parent() == list)
      list->removeChild(d);
  }
}

}  // namespace orv
