// Pages of a step: opening one (with its slide), building it with its load counter and
// input lock, finishing it, stacking its parts under the header, cleaning it, and moving
// to the next or previous page.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;

namespace {

// Length of each half of a page turn, the slide out in openPage and the slide in at the end of the
// build; it passes through ORVCore::byFps before the transition gets it.
constexpr int kSlideFrames = 10;

// The page count: the unbroken run page1, page2 ...
int countPages(const Value& step) {
  // Counting stops at the first gap: page1, page2 and page4 give 2, and nextPage then never goes
  // past page2.
  int n = 0;
  while (readMember(step, "page" + std::to_string(n + 1)).isObject()) ++n;
  return n;
}

// The configuration's markPage ("Page X / X") around the page number and the count.
std::string pageMark(int numero, int count) {
  // Each X cuts the mark into pieces: "Page X / X" gives "Page ", " / " and an empty end, so page
  // 2 of 5 reads "Page 2 / 5".
  const std::string mark = ORVInterfaces::textOr("markPage", "X / X");
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at = mark.find('X'); at != std::string::npos; at = mark.find('X', from)) {
    pieces.push_back(mark.substr(from, at - from));
    from = at + 1;
  }
  pieces.push_back(mark.substr(from));
  // A mark with fewer than two X is padded with empty pieces so that the three indexes below
  // exist; pieces after the third are left out.
  pieces.resize(std::max<std::size_t>(pieces.size(), 3));
  return pieces[0] + std::to_string(numero) + pieces[1] + std::to_string(count) + pieces[2];
}

}  // namespace

// Records the page to show, then builds it at once or first slides the shown one away and builds
// from openPage_slideEnd. The direction is 1 for the next page, -1 for the previous one and 0 for
// no slide. During the slide the actual... members already describe the new page, while
// holderShown_ and the parts still belong to the old one until applyPage cleans them.
void ORVStep::openPage(const Value& data, int valuePage, int direction, bool isOpenStep,
                       const Value& dataWay) {
  actualNumero = valuePage;
  actualStep = data;
  actualStepData = readMember(data, "Parametres");
  actualStepPage = readMember(data, "page" + std::to_string(valuePage));
  actualDirection = direction;
  // Each opening takes a number that its slide-out callback compares at the end. When another page
  // is opened during the slide, the earlier callback finds a different number and builds nothing.
  const unsigned opening = ++pageOpening_;
  setTimeCodes(readMember(actualStepPage, "timeCode"));
  // A press begun on the old page is dropped here, since upSwip turns the page only while active
  // is set.
  dataShiftSwip.active = false;

  Value way = dataWay;
  // Without a way from the caller, the one held by the circuit's scene is used; nextPage and
  // prevPage hand over actualWay and so stay on the same way.
  if (way.isNothing())
    if (auto circuit = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay()))
      way = circuit->actualWay;
  actualWay = way;
  actualPathLocal = std::string(Constants::ZIP_WAY) + kaLIpe::textOf(readMember(way, "id")) + "/";
  actualPath = Tools::pathFromStorage(actualPathLocal);

  if (isOpenStep) {
    // Only the opening of a step counts pages and sets the header's title; turning pages inside
    // the step keeps both.
    numberNumero = countPages(data);
    ORVHeader::changeMode(
        Value(platform::makeRecord({{"text", ORVCore::htmlRemove(attribute(data, "title"))}})));
  }
  applyPageButtons();

  if (direction == 0 || !isPageShown()) {
    applyPage();
    return;
  }
  // loopSwip writes the holder's x while dragActive is set and would work against the transition.
  // It is set again once the new page stands in place.
  dataShiftSwip.dragActive = false;
  slideUnderWay_ = true;
  if (const auto& misc = ORVCore::Misc())
    misc->Next("positionTransition", holderShown_,
               Value(platform::makeRecord({{"x", -direction * 1.5 * stageWidth()}})),
               ORVCore::byFps(kSlideFrames), -100,
               step(
                   [opening](ORVStep& self) {
                     if (self.pageOpening_ == opening) self.openPage_slideEnd();
                   },
                   "slideOut"));
}

void ORVStep::openPage_slideEnd() {
  slideUnderWay_ = false;
  applyPage();
}

// The footer's page counter and bookmark mark.
void ORVStep::applyPageButtons() {
  const auto& buttons = ORVFooter::listButtonByName();
  const Value counter = buttons ? buttons->at("_page") : Value();
  setText(clipValueAt(counter, {"_Text"}), pageMark(actualNumero, numberNumero));
  const Value mark = buttons ? buttons->at("_bookmark") : Value();
  // The page number is part of the search, so the mark belongs to one page of the step and not to
  // the whole step; -1 means no bookmark.
  const bool held = ORVBookmark::isBookmarked(kaLIpe::textOf(readMember(actualWay, "id")),
                                              kaLIpe::textOf(readMember(actualStepData, "id")),
                                              actualNumero) != -1;
  setAlpha(mark, {"_Up"}, held ? 0 : 1);
  setAlpha(mark, {"_Down"}, held ? 0 : 1);
  setAlpha(mark, {"_Active"}, held ? 1 : 0);
}

void ORVStep::showModuleButtons(bool shown) {
  const auto& buttons = ORVFooter::listButtonByName();
  if (!buttons) return;
  for (const char* name : {"_search", "_bookmark"})
    if (auto* d = kaLIpe::displayOf(buttons->at(name))) d->setAlpha(shown ? 1 : 0);
}

// Locks the input, clears the old page and starts the loads of the new one; applyPage_endLoad
// unlocks when the last load is done. cleanPage has to come before holderShown_ changes, because
// it uses that member to tell which holder to take down and whether a module must be closed.
void ORVStep::applyPage() {
  if (auto owner = core()) owner->changeLock(true);
  cleanPage();
  // Raised before any load starts: callbacks made by pageLoadEnd keep this number, and those of an
  // earlier build no longer match it.
  ++pageBuild_;
  const bool isModule = hasAttribute(actualStepPage, "module");
  holderShown_ = isModule ? module : page;
  addTo(contain, holderShown_);
  if (auto* d = kaLIpe::displayOf(holderShown_)) {
    // The new page waits beside the stage on the side it comes from: with a stage 400 wide,
    // direction 1 gives x = 600 and -1 gives -600. Direction 0 gives 0, which applyPage_endLoad
    // reads as no slide in.
    d->setX(1.5 * stageWidth() * actualDirection);
    d->setY(0);
  }
  applyUserParams();
  // Counted while the loads start, so one that ends at once cannot finish the page early.
  numberLoad = 1;
  if (isModule) {
    applyModulePage();
  } else {
    showModuleButtons(true);
    loadVignettes();
    if (loadAudio()) dataContain.audio = true;
    const std::string title = attribute(actualStepPage, "title");
    const std::string description = attribute(actualStepPage, "description");
    dataContain.text = !title.empty() || !description.empty();
    dataContain.footer = !attribute(actualStepPage, "footer").empty();
  }
  // Gives back the 1 set above. With two vignettes and no other load the counter goes from 3 to 2
  // here and the loads bring it to 0; with no load at all the page is finished right here.
  applyPage_loadDone();
}

// One load of the page ended (or the start of the loads): at 0 the page is finished.
void ORVStep::applyPage_loadDone() {
  if (--numberLoad <= 0) {
    numberLoad = 0;
    applyPage_endLoad();
  }
}

// Counts one load and returns the function that ends it. The counting happens on this call, so a
// result that is never handed to a load would keep numberLoad above 0 and the input locked.
Value ORVStep::pageLoadEnd(const std::string& name) {
  // Held weakly, so that a pending load does not keep the step alive.
  std::weak_ptr<ORVStep> weak = weakSelf();
  const unsigned build = pageBuild_;
  ++numberLoad;
  return Value(platform::Function::make(
      [weak, build](const platform::Args&) {
        auto self = weak.lock();
        // A load of a page that was left meanwhile is not this page's.
        if (self && self->pageBuild_ == build && self->isPageShown()) self->applyPage_loadDone();
        return Value();
      },
      0, -1, name));
}

// Fills the parts once the loads are over, then stacks them and starts the slide in. The first
// picture has to wait until now because displayImage copies the bitmap loaded into its vignette.
void ORVStep::applyPage_endLoad() {
  if (auto owner = core()) owner->changeLock(false);
  if (dataContain.image && !listVignette.empty())
    displayImage(readMember(listVignette.front(), "data"));
  if (dataContain.vignettes) placeVignettes();
  resetAudio();
  if (dataContain.text) applyPageText();
  if (dataContain.footer) applyBannerText();
  applyPageElements();

  auto* holderClip = kaLIpe::displayOf(holderShown_);
  // The x differs from 0 when applyPage placed the holder beside the stage. Dragging then stays
  // off until openPage_slideInEnd; otherwise it is allowed at once.
  if (holderClip && holderClip->x() != 0 && ORVCore::Misc()) {
    std::weak_ptr<ORVStep> weak = weakSelf();
    slideUnderWay_ = true;
    ORVCore::Misc()->Next("positionTransition", holderShown_,
                          Value(platform::makeRecord({{"x", 0}})), ORVCore::byFps(kSlideFrames),
                          100, step(&ORVStep::openPage_slideInEnd, "slideIn"));
  } else {
    dataShiftSwip.dragActive = true;
  }
}

void ORVStep::openPage_slideInEnd() {
  slideUnderWay_ = false;
  dataShiftSwip.dragActive = true;
}

// The banner's plain text, centred on its back on one line or two.
void ORVStep::applyBannerText() {
  const Value clip = clipValueAt(pageFooter, {"_Text"});
  setText(clip, attribute(actualStepPage, "footer"));
  auto* text = field(clip);
  auto* holderClip = kaLIpe::displayOf(clip);
  auto* back = part(pageFooter, {"_Back"});
  // Measured after the text is set: on a back 60 high, one line of 20 goes to y = 20 and two lines
  // of 40 go to y = 10.
  if (text && holderClip && back) holderClip->setY((back->height() - text->box().textHeight()) / 2);
}

void ORVStep::applyPageText() {
  auto* text = field(clipValueAt(pageText, {"_Text"}));
  if (!text) return;
  std::string markup = "<body>";
  if (hasAttribute(actualStepPage, "title"))
    markup += "[t]" + attribute(actualStepPage, "title") + "[/t][br/]";
  if (hasAttribute(actualStepPage, "subTitle"))
    markup += "[st]" + attribute(actualStepPage, "subTitle") + "[/st][br/][br/]";
  markup += attribute(actualStepPage, "description");
  markup += "</body>";
  if (sheetText) text->box().setStyleSheet(sheetText);
  text->setHtmlText(ORVCore::htmlText(markup));
  // The height follows the text just set, with 50 to spare, so this has to stay after setHtmlText.
  text->setHeight(text->box().textHeight() + 50);
}

// Walks down from the header with t as the running y; each part present is placed at t and adds
// its `_Limit` height. With a header of 80, a picture area of 300 and vignettes of 60 with a shift
// of 10, the vignettes start at 380 and the commentary bar at 450. It can run again on a built
// page, as applyDesignByHeader does when the header changes.
void ORVStep::applyPageElements() {
  if (!isPageShown()) return;
  const double H = stageHeight();
  double t = ORVInterfaces::headerRealHeight();
  if (holderShown_ == module) {
    if (auto* d = kaLIpe::displayOf(actualModule)) d->setY(t);
    return;
  }
  const Value into = clipValueAt(page, {"_Contain"});
  auto placeAt = [&](const Value& clip, double y) {
    addTo(into, clip);
    if (auto* d = kaLIpe::displayOf(clip)) d->setY(y);
  };
  if (dataContain.image) {
    placeAt(pageImage, t);
    if (auto* limit = part(pageImage, {"_Limit"})) t += limit->height();
  }
  if (dataContain.vignettes) {
    placeAt(pageVignette, t);
    if (auto* limit = part(pageVignette, {"_Limit"}))
      t += limit->height() + layout("DESIGN_PAGE_VIGNETTES_SHIFT");
  }
  if (dataContain.audio) {
    placeAt(pageAudio, t);
    auto* bar = kaLIpe::displayOf(pageAudio);
    if (auto* limit = part(pageAudio, {"_Limit"}); limit && bar)
      t += limit->height() * bar->scaleY();
  }
  // The banner hangs from the bottom and not from t; its scaled height is kept because the text's
  // mask must end above it.
  double banner = 0;
  if (dataContain.footer) {
    auto* clip = kaLIpe::displayOf(pageFooter);
    if (auto* back = part(pageFooter, {"_Back"}); back && clip)
      banner = back->height() * clip->scaleY();
    placeAt(pageFooter, H - ORVInterfaces::footerHeight() - banner);
  }
  if (dataContain.text) {
    t += layout("DESIGN_PAGE_TEXT_SHIFT");
    const Value mask = clipValueAt(pageText, {"_Mask"});
    const Value text = clipValueAt(pageText, {"_Text"});
    addTo(into, pageText);
    if (auto* m = kaLIpe::displayOf(mask)) {
      m->setY(t);
      // The mask takes what is left between the stacked parts and the bottom: H = 800, t = 450, a
      // footer of 50 and a banner of 40 leave 260. The lower bound of 0 covers parts that already
      // reach the bottom.
      m->setHeight(std::max(0.0, H - t - ORVInterfaces::footerRealHeight() - banner));
    }
    if (auto* d = kaLIpe::displayOf(text)) d->setY(t);
  }
}

void ORVStep::applyDesignByHeader() {
  applyPageElements();
}

// Takes down the shown page and does nothing when none is shown. The picture area, strip, bar,
// text and banner are only detached, for use by the next page; the vignettes are destroyed, as
// loadVignettes makes new ones for each page.
void ORVStep::cleanPage() {
  if (!isPageShown()) return;
  takeOff(holderShown_);
  if (holderShown_ == module) {
    closeModule();
  } else {
    // displayImage skips a picture whose small file is already shown, so this is emptied to let a
    // next page start with the same file.
    actualImage = Value(platform::makeRecord());
    if (auto* area = holder(clipValueAt(pageImage, {"_Contain"})))
      while (area->numChildren() > 0) area->removeChild(area->getChildAt(0).get());
    writeMember(clipValueAt(pageImage, {"_Contain"}), "image", Value::null());
    takeOff(pageImage);
    takeOff(pageVignette);
    for (const Value& vignette : listVignette) {
      // The picture's record (kept with the way description) and its vignette let go of
      // each other.
      writeMember(readMember(vignette, "data"), "clip", Value::null());
      writeMember(vignette, "data", Value::null());
      if (const auto& misc = ORVCore::Misc()) misc->DestroyElement(vignette);
    }
    listVignette.clear();
    takeOff(pageAudio);
    cleanAudio();
    takeOff(pageText);
    takeOff(pageFooter);
  }
  holderShown_ = Value::null();
  // The build only ever raises the image and audio flags, so they must fall back here or the next
  // page would lay out parts it does not have.
  dataContain = Contain{};
}

// Stops at the last page without wrapping, as prevPage stops at the first.
void ORVStep::nextPage() {
  if (!isActive || actualNumero >= numberNumero) return;
  openPage(actualStep, actualNumero + 1, 1, false, actualWay);
}

void ORVStep::prevPage() {
  if (!isActive || actualNumero <= 1) return;
  openPage(actualStep, actualNumero - 1, -1, false, actualWay);
}

}  // namespace orv
