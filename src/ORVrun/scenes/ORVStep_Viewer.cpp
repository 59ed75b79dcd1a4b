// The picture viewer in the core's picture window: opening a picture (a page picture, a
// quiz picture or a plan with its markers), its arrival fitted to the stage, the panels at
// the bottom with the header's automatic hiding, the closing, and the orientation steps
// that also lay out the header's inner face and the video's viewport.
#include <algorithm>
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreFlags.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/device/WebView.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/Printable.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;
using screen_parts::heightOf;

namespace {

constexpr int kSlideFrames = 10;
// Countdown given to the second layout pass of orientationChangePicture.
constexpr int kSecondPass = 30;

Value window() {
  return ORVCore::windowPicture();
}
Value pictureHolder() {
  return clipValueAt(window(), {"_Image"});
}
Value audioLayer() {
  return clipValueAt(window(), {"_Audio"});
}
// Both sides can be empty, when no window is open and there is no picture window; the first test
// keeps that from counting as shown.
bool windowShown(const ORVCore& core) {
  return !core.actualWindow.isNothing() && core.actualWindow == window();
}
Value childNamed(const Value& parent, const char* name) {
  auto* box = holder(parent);
  auto child = box ? box->getChildByName(name) : nullptr;
  return child ? Value(child) : Value::null();
}
void setScrollActive(const Value& target, bool active) {
  writeMember(readMember(target, "scroll"), "isActive", active);
}

}  // namespace

// Looked up by name on every call, because the holder is emptied for each new picture and a kept
// pointer would go stale.
Value ORVStep::pictureImage() const {
  return childNamed(pictureHolder(), "image");
}

// The scale that applyPictureSize stored when it fitted the picture; 1 for a picture not fitted
// yet or for none.
double ORVStep::fitScale(const Value& picture) {
  const Value scale = readMember(picture, "scaleInit");
  return scale.isNumber() ? scale.toNumber() : 1;
}

// ---- Opening ----

void ORVStep::openImage(const std::string& path, bool isPlan, const Value& listPosition) {
  // Starts the load of a picture and leaves the opening of the window to applyPicture, which runs
  // when the load ends. The checks come before the lock, so an early return leaves the input free.
  auto owner = core();
  const auto& misc = ORVCore::Misc();
  const auto& files = ORVCore::File();
  const Value holderClip = pictureHolder();
  if (!owner || !misc || !files || holderClip.isNothing()) {
    tError("openImage", "no picture window");
    return;
  }
  // Released by applyPicture, or by hidePicture when the viewer is closed during the load.
  owner->changeLock(true);
  // Removes the former picture together with its marker list, so it has to come before the load
  // and before buildMarkers fill the holder again.
  misc->CleanElement(holderClip);
  // The arrival compares this number with the latest one. A newer opening or a closing raises it,
  // and a late picture then changes nothing.
  const unsigned load = ++pictureLoad_;
  pictureLoading_ = true;
  const Value arrival = step(
      [load](ORVStep& self) {
        if (self.pictureLoad_ == load) self.applyPicture();
      },
      "applyPicture");
  if (!windowShown(*owner)) {
    // Another window is closed first and the holder goes back to 0, which makes applyPicture skip
    // its slide. When the viewer is already shown, the holder keeps its x, from which applyPicture
    // works out the side to come from.
    if (!owner->actualWindow.isNothing()) owner->openWindow(owner->actualWindow, false);
    if (auto* d = kaLIpe::displayOf(holderClip)) d->setX(0);
  }
  // A picture that cannot be loaded is traced; the viewer opens without it.
  files->BitmapLoad(Value(path), holderClip,
                    Value(platform::makeRecord(
                        {{"fonction", arrival},
                         {"fonctionError", screen::pictureError("ORVStep", "viewer " + path)}})));
  // The page's strip and text must not scroll under the viewer; closeImage lets them scroll again.
  setScrollActive(clipValueAt(pageVignette, {"_Contain"}), false);
  setScrollActive(clipValueAt(pageText, {"_Text"}), false);
  // A plan gets the footer in applyPicture, hides the commentary layer, and is not replaced by the
  // time codes, as loopTimeCode stops on this flag.
  hasPicturePlan = isPlan;
  if (auto* layer = kaLIpe::displayOf(audioLayer())) layer->setAlpha(isPlan ? 0 : valueAlphaAudio);
  if (listPosition.isObject()) buildMarkers(listPosition);
}

// Tells whether an opening was started: false when the picture names no full file or one outside
// the folder, and then nothing on screen has changed.
bool ORVStep::openFullImage() {
  const std::string full = kaLIpe::textOf(readMember(actualImage, "full"));
  if (full.empty()) return false;
  if (!screen::staysInside(full)) {
    // As a picture without a full file: the viewer does not open.
    screen::traceFailure("ORVStep.openImage", "the picture " + platform::printable(full) +
                                                  " leaves the circuit's folder; it is not shown");
    return false;
  }
  openImage(Tools::pathFromStorage(actualPathLocal + "image/" + full));
  return true;
}

// ---- Plan markers ----

void ORVStep::buildMarkers(const Value& listPosition) {
  // Made by the toolkit, as the holder's member: the holder's emptying finds it there.
  const auto& misc = ORVCore::Misc();
  auto* list = misc ? kaLIpe::containerOf(misc->NewElement(Value::null(), pictureHolder(), "list"))
                    : nullptr;
  if (!list) return;
  const ORVWay::Places places = ORVWay::places();
  const Value plan = readMember(places.description, "localisation");
  const std::string& folder = places.folder;
  auto owner = core();
  const bool onStep = owner && owner->actualSceneName() == "step";
  const std::string shownStep = kaLIpe::textOf(readMember(actualStepData, "id"));
  const double b = layout("DESIGN_MAP_PLAN_MARK_BUMP");
  const auto& files = ORVCore::File();
  int i = 0;
  for (const Value& marker : kaLIpe::itemsOf(listPosition)) {
    auto clip = std::make_shared<platform::Sprite>();
    clip->setName("position" + std::to_string(i++));
    auto area = std::make_shared<platform::Shape>();
    // A diamond with alpha 0 around the marker's point, reaching b on each side: with b = 20 its
    // corners are (0,-20), (20,0), (0,20) and (-20,0). It gives the clip a surface even when no
    // pin picture is added.
    area->graphics().beginFill(0xFFFFFF, 0);
    area->graphics().moveTo(0, -b);
    area->graphics().lineTo(b, 0);
    area->graphics().lineTo(0, b);
    area->graphics().lineTo(-b, 0);
    area->graphics().endFill();
    clip->addChild(area);
    list->addChild(clip);
    const std::string position = kaLIpe::textOf(readMember(marker, "position"));
    // "120,45" puts the marker at x = 120 and y = 45 of the unscaled plan; checkPlanPosition gives
    // the list the plan's own scale. Without a comma the whole text is read as x and y is 0.
    const auto comma = position.find(',');
    clip->setX(platform::textToNumber(position.substr(0, comma)));
    clip->setY(comma == std::string::npos ? 0 : platform::textToNumber(position.substr(comma + 1)));
    // A coordinate that is not a finite number becomes 0, so that it cannot spread into the
    // display's measures.
    if (!std::isfinite(clip->x())) clip->setX(0);
    if (!std::isfinite(clip->y())) clip->setY(0);
    const Value clipValue(clip);
    writeMember(clipValue, "data", marker);
    const std::string stepId = kaLIpe::textOf(readMember(marker, "step"));
    if (misc)
      misc->AddEvents(clipValue,
                      step([stepId](ORVStep& self) { self.downMarker(stepId); }, "downMarker"),
                      "MOUSE_UP", "StepPlanMarker");
    // The step on screen comes first, then the steps already consulted, then the rest. onStep is
    // needed because actualStepData alone does not tell whether the step's scene is the current
    // one.
    const char* face = onStep && stepId == shownStep         ? "imageActive"
                       : ORVWay::isConsultIn(places, stepId) ? "imageSeen"
                                                             : "image";
    const std::string picture = attribute(plan, face);
    // The clip is in the list already with its tap handler, so a marker without a usable pin
    // picture keeps working without one.
    if (picture.empty() || !files || !screen::staysInside(picture)) continue;
    const std::weak_ptr<platform::Sprite> weakClip = clip;
    const Value placed(platform::Function::make(
        [weakClip](const platform::Args&) {
          auto c = weakClip.lock();
          auto pin = c ? c->getChildByName("image") : nullptr;
          if (pin) {
            // Puts the middle of the pin's lower edge on the marker's point: a pin of 30 x 40 goes
            // to (-15, -40). This waits for the load because the size is unknown before.
            pin->setX(-pin->width() / 2);
            pin->setY(-pin->height());
          }
          return Value();
        },
        0, -1, "markerPlaced"));
    files->BitmapLoad(
        Value(Tools::pathFromStorage(folder + picture)), clipValue,
        Value(platform::makeRecord(
            {{"fonction", placed}, {"fonctionError", screen::pictureError("ORVStep", picture)}})));
  }
}

void ORVStep::downMarker(const std::string& stepId) {
  if (!ORVCore::mouse().click) return;
  const std::string way = ORVWay::places().id;
  if (!way.empty()) ORVFooter::openStep(way, stepId);
}

// The markers take the picture's place and scale; each keeps one size on screen.
void ORVStep::checkPlanPosition() {
  // Has to run whenever the plan's place or scale changes, as applyPictureSize does at its end;
  // without markers or without a picture it does nothing.
  auto* list = kaLIpe::displayOf(childNamed(pictureHolder(), "list"));
  auto* image = kaLIpe::displayOf(pictureImage());
  if (!list || !image) return;
  list->setX(image->x());
  list->setY(image->y());
  list->setScaleX(image->scaleX());
  list->setScaleY(image->scaleY());
  const double m = layout("DESIGN_MAP_PLAN_MARK_SIZE");
  // The children undo the list's scale: with a mark size of 1 and a plan at 0.25 they get 4, and
  // 0.25 x 4 is 1 again on screen. A scale of 0 is kept out of the division.
  const double s = list->scaleY() > 0 ? m / list->scaleY() : m;
  if (auto* box = dynamic_cast<platform::DisplayObjectContainer*>(list))
    for (int i = 0; i < box->numChildren(); ++i) {
      box->getChildAt(i)->setScaleX(s);
      box->getChildAt(i)->setScaleY(s);
    }
}

// ---- Arrival and layout ----

void ORVStep::applyPicture() {
  // Runs at the end of a picture's load: opens the window when needed, unlocks the input, puts the
  // panels on their layer, fits everything and finally slides the holder in. The panels are added
  // before applyPictureSize because their places depend on which of them are on the layer.
  auto owner = core();
  if (!owner) return;
  pictureLoading_ = false;
  hasPictureFullSize = hasPictureScreenSize = true;
  if (!windowShown(*owner))
    owner->openWindow(window(), true, "same", "", "", Value(), Value(),
                      Value(platform::makeRecord({{"hasFooter", hasPicturePlan}})));
  owner->changeLock(false);
  // From now on the header's hiding drives the panels: true brings them back, false sends them
  // below the stage.
  ORVHeader::valueHide().callback = stepWithEvent(
      [](ORVStep& self, const Value& hidden) { self.displayPictureAudio(hidden.toBool()); },
      "displayPictureAudio");
  ORVHeader::displayScoreGame(false);

  const Value layer = audioLayer();
  const std::string description = kaLIpe::textOf(readMember(actualImage, "description"));
  if (!description.empty() && !isOn(layer, pictureDescription)) addTo(layer, pictureDescription);
  if (description.empty()) takeOff(pictureDescription);
  // The "..." stands for no description; displayPictureAudio compares with it and so does not
  // bring back an empty panel.
  setText(clipValueAt(pictureDescription, {"_Text"}), description.empty() ? "..." : description);
  if (dataContain.audio && actualAudio) addTo(layer, pictureAudio);
  applyPictureSize();
  // A picture that comes while the header is hidden (a swipe is no tap) keeps the panels
  // away with it; they were laid out for the header's return.
  if (!ORVHeader::isOpen()) putPanelsAway();
  Tools::setOrientation("any");
  dataShiftSwipPicture.dragActive = true;

  auto* holderClip = kaLIpe::displayOf(pictureHolder());
  if (holderClip && holderClip->x() != 0) {
    // A holder left of 0 brings the new picture from the right edge, one right of 0 from beyond
    // the left edge. On a stage 400 wide, x = -400 becomes 400 and then slides to 0.
    holderClip->setX(holderClip->x() < 0 ? stageWidth() : -holderClip->width());
    if (const auto& misc = ORVCore::Misc())
      misc->Next("changePosition", pictureHolder(), Value(platform::makeRecord({{"x", 0}})),
                 ORVCore::byFps(kSlideFrames), 100);
  }
}

// Fits the picture, the header and the panels to the present stage size. It runs at each arrival
// and again at each orientation step while the viewer is open, so it works from current sizes and
// puts the picture back to its fitted scale.
void ORVStep::applyPictureSize() {
  const double W = stageWidth(), H = stageHeight();
  const Value picture = pictureImage();
  auto* image = kaLIpe::displayOf(picture);
  const auto& misc = ORVCore::Misc();
  // A picture that could not be loaded has nothing to fit.
  if (image && misc && image->width() > 0 && image->height() > 0) {
    // Fitted to the height first, and to the width only if the result reaches across the stage. On
    // 400 x 800, a 300 x 1200 picture becomes 200 x 800 at x = 100, while a 1000 x 1000 one first
    // gets 800 wide, then 400 x 400 at y = 200.
    misc->ProRataSize(picture, H, "height");
    if (image->width() < W) {
      image->setY(0);
      image->setX((W - image->width()) / 2);
    } else {
      misc->ProRataSize(picture, W, "width");
      image->setX(0);
      image->setY((H - image->height()) / 2);
    }
    // The picture keeps its fit scale and place.
    writeMember(picture, "scaleInit", image->scaleX());
    writeMember(picture, "xInit", image->x());
    writeMember(picture, "yInit", image->y());
  }
  // The zoom is offered only for a picture the fit has made smaller: a fit scale of 0.4 shows it,
  // 1 or more does not.
  ORVHeader::displayZoom(image && fitScale(picture) < 1);
  applyPictureHeader();
  if (auto* back = part(window(), {"_Back"})) {
    back->setWidth(W);
    back->setHeight(H);
  }

  const Value layer = audioLayer();
  const double a = layout("DESIGN_PAGE_AUDIO_SIZE");
  const double d = layout("DESIGN_PAGE_PICTURE_SIZE");
  auto* audio = kaLIpe::displayOf(pictureAudio);
  // The design sizes a and d convert between a panel's own units and the stage's: heights are
  // multiplied by them, widths divided. With a = 2, a stage 400 wide needs a back 200 wide.
  const double limit = heightOf(pictureAudio, {"_Limit"}) * a;
  // On the layer the bar sits on the bottom edge; off it, it is parked two heights below the
  // stage.
  if (audio) audio->setY(isOn(layer, pictureAudio) ? H - limit : H + limit * 2);
  if (auto* description = kaLIpe::displayOf(pictureDescription);
      description && isOn(layer, pictureDescription)) {
    const double band = heightOf(pictureDescription, {"_Back"}) * d;
    // The description takes the bottom and lifts the bar by its band. With H = 800, a bar of 60
    // and a band of 100, the description is at 700 and the bar moves from 740 to 640.
    description->setY(H - band);
    if (auto* back = part(pictureDescription, {"_Back"})) back->setWidth(W / d);
    // The text runs across the back, inside the margins it has on the left.
    if (auto* clip = part(pictureDescription, {"_Text"}))
      if (auto* f = field(clipValueAt(pictureDescription, {"_Text"})))
        f->setWidth(std::max(1.0, W / d - 2 * clip->x()));
    if (audio) audio->setY(audio->y() - band);
    writeMember(pictureDescription, "yInit", description->y());
  }
  // Stored after the lift, since displayPictureAudio brings the bar back to this y.
  if (audio) writeMember(pictureAudio, "yInit", audio->y());
  // The time stands against the right edge; this comes before the line is measured, as the line's
  // end depends on it.
  if (auto* time = part(pictureAudio, {"_Text"})) time->setX(W / a - time->width());
  if (auto* back = part(pictureAudio, {"_Back"})) back->setWidth(W / a);
  auto* play = part(pictureAudio, {"_ButtonPlay"});
  auto* line = part(pictureAudio, {"_Line"});
  auto* time = part(pictureAudio, {"_Text"});
  if (play && line && time) {
    // The line stops before the time with the same gap it has after the play button. With the
    // button at 10 and 40 wide, the line at 60 and the time at 300, the gap is 10 and the width
    // 230.
    line->setWidth(std::max(1.0, time->x() - line->x() - (line->x() - play->x() - play->width())));
    // The heads stand along the line, so a new width calls for placing them again.
    placeHeads(audioPosition());
  }
  checkPlanPosition();
}

// Pictures wider than the stage cover it; narrower ones keep its middle line covered.
void ORVStep::checkPicturePosition() {
  auto* image = kaLIpe::displayOf(pictureImage());
  if (!image) return;
  const double W = stageWidth(), H = stageHeight();
  const double w = image->width(), h = image->height();
  // On a stage 400 wide, a picture of 1000 may go from -600 to 0 and leaves no empty edge; one of
  // 200 may go from 0 to 200 and so still touches the middle at 200. The height follows the same
  // rule.
  image->setX(w > W ? std::clamp(image->x(), W - w, 0.0)
                    : std::clamp(image->x(), W / 2 - w, W / 2));
  image->setY(h > H ? std::clamp(image->y(), H - h, 0.0)
                    : std::clamp(image->y(), H / 2 - h, H / 2));
}

// ---- Panels with the header's hiding ----

void ORVStep::displayPictureAudio(bool state) {
  // The panels stay as they are while dataAudioPictureHead is active.
  if (dataAudioPictureHead.active) return;
  const Value layer = audioLayer();
  if (state) {
    // A returning panel goes back on the layer first, because the loop below skips those that are
    // not on it. The bar needs a page with audio and a loaded sound.
    if (!isOn(layer, pictureAudio) && dataContain.audio && actualAudio) addTo(layer, pictureAudio);
    auto* f = field(clipValueAt(pictureDescription, {"_Text"}));
    if (!isOn(layer, pictureDescription) && f && f->text() != "...")
      addTo(layer, pictureDescription);
  }
  const auto& misc = ORVCore::Misc();
  auto* layerClip = kaLIpe::displayOf(layer);
  if (!misc || !layerClip) return;
  const double out = stageHeight() + 2 * layerClip->height();
  for (const Value& panel : {pictureAudio, pictureDescription}) {
    if (!isOn(layer, panel)) continue;
    Value end = Value::null();
    if (!state) {
      // The callback runs after the loop has ended, so it holds its own copy of the panel and not
      // the loop's reference. The panel leaves the layer only once its slide is over and stays
      // visible until then.
      const Value gone = panel;
      end = Value(platform::Function::make(
          [gone](const platform::Args&) {
            takeOff(gone);
            return Value();
          },
          0, -1, "panelOut"));
    }
    // yInit comes from applyPictureSize, which therefore has to have placed the panel before it
    // can return.
    const double y = state ? readMember(panel, "yInit").toNumber() : out;
    misc->Next("changePosition", panel, Value(platform::makeRecord({{"y", y}})),
               ORVCore::byFps(kSlideFrames), state ? 100 : -100, end);
  }
}

// Reaches the end state of displayPictureAudio(false) at once, without a transition. yInit is left
// alone, so the header's return can still slide the panels back to their places.
void ORVStep::putPanelsAway() {
  const Value layer = audioLayer();
  auto* layerClip = kaLIpe::displayOf(layer);
  if (!layerClip) return;
  const double out = stageHeight() + 2 * layerClip->height();
  for (const Value& panel : {pictureAudio, pictureDescription}) {
    if (!isOn(layer, panel)) continue;
    if (auto* d = kaLIpe::displayOf(panel)) d->setY(out);
    takeOff(panel);
  }
}

// ---- Closing ----

void ORVStep::hidePicture() {
  // Closes the viewer of the current step's scene and does nothing without one.
  auto self = std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
  if (!self) return;
  auto owner = self->core();
  // Cleared before the orientation change below, so that orientationStep no longer lays out the
  // viewer.
  self->hasPictureFullSize = false;
  // The lock is given back only if openImage's load still holds it; after the arrival applyPicture
  // has done so already.
  if (self->pictureLoading_ && owner) owner->changeLock(false);
  self->pictureLoading_ = false;
  // A picture still on its way now carries an old number and cannot open the viewer again.
  ++self->pictureLoad_;
  Tools::setOrientation("portrait");
  self->orientationChangePicture();
  if (const auto& misc = ORVCore::Misc()) misc->CleanElement(pictureHolder());
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  // applyPicture hid the score; it returns only on a way whose "score" is "1".
  ORVHeader::displayScoreGame(way && kaLIpe::textOf(readMember(way->actualWay, "score")) == "1");
  // Drags, pinches and touches under way are forgotten, so the next picture starts without fingers
  // left over from this one; -1 stands for no touch.
  self->dataPictureMove.active = self->dataPictureSize.active = false;
  self->numberTouch = 0;
  self->listTouch.clear();
  self->actualTouch1 = self->actualTouch2 = -1;
  self->dataShiftSwipPicture.active = false;
  self->dataShiftSwipPicture.shift = 0;
  ORVHeader::displayNumero();
  self->closeImage();
}

void ORVStep::closeImage() {
  setScrollActive(clipValueAt(pageVignette, {"_Contain"}), true);
  setScrollActive(clipValueAt(pageText, {"_Text"}), true);
  ORVHeader::displayZoom(false);
}

// ---- Orientation ----

void ORVStep::orientationChangePicture() {
  // Lays out at once and once more after the countdown. Each pass reads the stage's size afresh,
  // so a size that changes after the first pass is taken up by the second.
  orientationStep();
  if (const auto& misc = ORVCore::Misc())
    misc->CountdownLaunch(step(&ORVStep::orientationStep, "orientationChangePicture"), kSecondPass,
                          "orientationChangePicture");
}

void ORVStep::orientationStep() {
  const auto& metrics = ORVCore::screen();
  if (!metrics) return;
  // The sizes are remembered once, before the first swap, and serve as the portrait ones. Working
  // from them and not from the current metrics keeps repeated calls from swapping the sides back.
  if (memoStageWidth <= 0) {
    memoStageWidth = metrics->at("stageWidth").toNumber();
    memoStageHeight = metrics->at("stageHeight").toNumber();
  }
  const Value info = clipValueAt(ORVHeader::innerHeader(), {"_Info"});
  if (auto* zoom = part(info, {"_Zoom"}))
    if (auto* home = part(info, {"_ButtonHome"})) zoom->setX(home->x());
  if (!ORVCore::isOpenAndActivated()) return;
  const auto& stage = Constants::_STAGE();
  // Without a stage the layout is portrait; equal sides count as landscape.
  const bool portrait = !stage || stage->stageWidth() < stage->stageHeight();
  // Remembered sizes of 400 x 800 are written as they are in portrait and as 800 x 400 in
  // landscape; what follows reads the new values.
  metrics->put("stageWidth", portrait ? memoStageWidth : memoStageHeight);
  metrics->put("stageHeight", portrait ? memoStageHeight : memoStageWidth);
  if (hasPictureFullSize) {
    applyPictureSize();
  } else if (const auto& view = ORVCore::webview().target) {
    // The viewport is the area below the header, multiplied by the ratio: a top of 80, a stage of
    // 400 x 800 and a ratio of 2 give y = 160, a width of 800 and a height of 1440.
    const double ratio = metrics->at("ratio").toNumber();
    const double top = ORVInterfaces::headerRealHeight();
    view->setViewPort({0, top * ratio, stageWidth() * ratio, (stageHeight() - top) * ratio});
  }
  // applyPictureSize has done this already for the viewer; the call here serves the cases without
  // it.
  applyPictureHeader();
}

// ---- The header's inner face for the stage width ----

void ORVStep::applyPictureHeader() {
  const Value inner = ORVHeader::innerHeader();
  auto* face = kaLIpe::displayOf(inner);
  if (!face || face->scaleX() <= 0) return;
  // The stage's width in the face's own units, 400 for a stage of 800 at scale 2; the check above
  // keeps a scale of 0 out of the division.
  const double w = stageWidth() / face->scaleX();
  const Value info = clipValueAt(inner, {"_Info"});
  if (auto* back = part(info, {"_Back"})) back->setWidth(w);
  auto* back = part(info, {"_ButtonReturn"});
  auto* home = part(info, {"_ButtonHome"});
  auto* backUp = part(info, {"_ButtonReturn", "_Up"});
  auto* homeUp = part(info, {"_ButtonHome", "_Up"});
  if (back && home && backUp && homeUp) {
    // Mirrors the return button's margin on the right: with that button at 10, a home face 40 wide
    // and w = 400, home goes to 350 and leaves 10 free.
    home->setX(w - back->x() - homeUp->width());
    if (auto* title = part(info, {"_Text"})) {
      // The title starts one border after the return button and its mask ends one border before
      // home, so home has to be placed first.
      title->setX(back->x() + backUp->width() + Constants::DESIGN_HEADER_INFO_TEXT_BORDER);
      if (auto* mask = part(info, {"_Text", "_Mask"}))
        mask->setWidth(
            std::max(1.0, home->x() - title->x() - Constants::DESIGN_HEADER_INFO_TEXT_BORDER));
      // The title where the new mask puts it: centred when it fits, else from its left edge.
      ORVHeader::refitTitle();
    }
  }
  const Value mode = clipValueAt(inner, {"_Game", "_Mode"});
  // Both mode buttons get half the width, on their normal and selected faces alike, so that a
  // change of face does not change the size.
  for (const char* button : {"_ButtonFree", "_ButtonSave"})
    for (const char* faceName : {"_Up", "_Select"})
      for (const char* piece : {"_Back", "_Text"})
        if (auto* d = clipAt(clipValueAt(mode, {button}), {faceName, piece})) d->setWidth(w / 2);
  // The save button starts where the free one ends, so its place is read after the widths above
  // are set.
  if (auto* save = part(mode, {"_ButtonSave"}))
    if (auto* free = clipAt(clipValueAt(mode, {"_ButtonFree"}), {"_Up", "_Back"}))
      save->setX(free->width());
}

}  // namespace orv
