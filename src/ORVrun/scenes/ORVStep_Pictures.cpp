// The pictures of a content page: the vignettes (loaded, placed, selected), the picture
// area showing the selected one, the taps on the page picture (viewer, browser, video), the
// links of the page text and the banner's tap.
#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Event.h"
#include "platform/storage/Printable.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;

namespace {

// The text of mode after its prefix ("url:", "video:"), or nothing when it lacks it.
bool after(const std::string& mode, const std::string& prefix, std::string& rest) {
  // The prefix is searched anywhere in mode and rest takes what follows its first occurrence:
  // "video:12" with "video:" gives "12". On a miss rest keeps its former content.
  const auto at = mode.find(prefix);
  if (at == std::string::npos) return false;
  rest = mode.substr(at + prefix.size());
  return true;
}

// The fallback serves both when there is no design data and when the data lacks this entry.
double designValue(const char* name, double fallback) {
  const Value v = ORVCore::dataDesign() ? ORVCore::dataDesign()->at(name) : Value();
  return v.isNothing() ? fallback : v.toNumber();
}

}  // namespace

// Makes one vignette per picture, image1, image2 and so on up to the first gap, and starts its
// load. It relies on applyPage holding numberLoad at 1 meanwhile. Without image1 the page counts
// as having no picture, whatever other entries the list holds.
void ORVStep::loadVignettes() {
  const Value images = readMember(actualStepPage, "images");
  if (!readMember(images, "image1").isObject()) return;
  dataContain.image = true;
  const Value strip = clipValueAt(pageVignette, {"_Contain"});
  const auto& misc = ORVCore::Misc();
  const auto& files = ORVCore::File();
  if (!misc || !files) return;
  for (int n = 1;; ++n) {
    const Value picture = readMember(images, "image" + std::to_string(n));
    if (!picture.isObject()) break;
    const Value attributes = readMember(picture, "Parametres");
    const Value vignette = misc->NewElement(Value::null(), strip, "image" + std::to_string(n));
    // A vignette that could not be made is skipped while n moves on, so positions are taken from
    // listVignette's size and not from n.
    if (vignette.isNothing()) continue;
    // The vignette points to its picture's attributes and, two lines below, the attributes point
    // back through "clip". displayImage uses that way back to find the bitmap to copy, and
    // cleanPage cuts both links.
    writeMember(vignette, "data", attributes);
    writeMember(vignette, "numeroList", static_cast<double>(listVignette.size()));
    writeMember(attributes, "clip", vignette);
    loadVignette(vignette, attribute(picture, "small"));
    // Read before the push, so it is the place this vignette is about to take in the list, the one
    // selectVignette looks up.
    const int index = static_cast<int>(listVignette.size());
    misc->AddEvents(vignette,
                    step([index](ORVStep& self) { self.selectVignette(index); }, "upVignette"),
                    "MOUSE_UP", "StepVignette");
    listVignette.push_back(vignette);
  }
  // Only the pictures count, not the list's own attributes.
  dataContain.vignettes = listVignette.size() > 1;
}

// A vignette's picture, or the default picture where the page names none, names one
// outside the circuit's folder, or names one that cannot be loaded: traced, never asked.
void ORVStep::loadVignette(const Value& vignette, const std::string& small) {
  const auto& files = ORVCore::File();
  const std::string fallback =
      ORVCore::pathDefault() + "/" + kaLIpe::textOf(ORVCore::dataImages()->at("defaultImage"));
  auto standIn = [](const std::string& why) {
    screen::traceFailure("ORVStep.loadVignettes", why + "; the default picture stands in");
  };
  std::string link = fallback;
  if (!small.empty() && screen::staysInside(small))
    link = actualPath + "image/" + small;
  else if (!small.empty())
    standIn("the picture " + platform::printable(small) + " leaves the circuit's folder");
  Value failed = screen::pictureError("ORVStep", "vignette " + link);
  // Only a picture of the page gets the handler that loads the default one. A failing default
  // picture is merely reported, so the replacement cannot start itself over and over.
  if (link != fallback) {
    std::weak_ptr<ORVStep> weak = weakSelf();
    const unsigned build = pageBuild_;
    // The handler may run after the page is gone, so it holds the step and the vignette weakly and
    // checks both, along with the build number, before it loads anything.
    kaLIpe::WeakValue weakVignette(vignette);
    failed = Value(platform::Function::make(
        [weak, build, weakVignette, link, fallback, standIn](const platform::Args&) {
          standIn("the picture " + platform::printable(link) + " cannot be loaded");
          auto self = weak.lock();
          const Value clip = weakVignette.value();
          // Counted before the failed load ends, so the page waits for it.
          const auto& loader = ORVCore::File();
          if (self && loader && self->pageBuild_ == build && self->isPageShown() &&
              !clip.isNothing())
            loader->BitmapLoad(
                Value(fallback), clip,
                Value(platform::makeRecord(
                    {{"fonction", self->pageLoadEnd("vignetteDefault")},
                     {"fonctionError", screen::pictureError("ORVStep", "vignette " + fallback)}})));
          return Value();
        },
        0, -1, "vignetteError"));
  }
  // pageLoadEnd runs while the arguments are prepared, so this load is already counted when it
  // starts.
  files->BitmapLoad(Value(link), vignette,
                    Value(platform::makeRecord(
                        {{"fonction", pageLoadEnd("vignette")}, {"fonctionError", failed}})));
}

// Lines the vignettes up from left to right at the height of the strip's `_Limit`. Each is scaled
// before its width is read: widths of 100 and 80 with a gap of 20 give x = 0 and 120.
void ORVStep::placeVignettes() {
  auto* limit = part(pageVignette, {"_Limit"});
  const auto& misc = ORVCore::Misc();
  if (!limit || !misc) return;
  const double gap = designValue("pageVignetteShiftX", 20);
  double x = 0;
  for (const Value& vignette : listVignette) {
    auto* d = kaLIpe::displayOf(vignette);
    if (!d) continue;
    // A vignette without a picture keeps no width.
    if (d->height() > 0) misc->ProRataSize(vignette, limit->height(), "height");
    d->setX(x);
    d->setY(0);
    x += d->width() + gap;
  }
  const Value strip = clipValueAt(pageVignette, {"_Contain"});
  if (auto* s = kaLIpe::displayOf(strip)) {
    double start = 0;
    // A strip as wide as the stage or wider starts at 0; downSwip leaves presses on such a strip
    // out of the page swipe.
    if (s->width() < stageWidth()) {
      // Fits on the screen: lined up with the commentary bar's play button.
      auto* bar = kaLIpe::displayOf(pageAudio);
      auto* play = part(pageAudio, {"_ButtonPlay"});
      start = (bar ? bar->x() : 0) + (play ? play->x() : 0);
    }
    s->setX(start);
  }
  actualVignette = 0;
}

// Acts only on a release that ORVCore::mouse() reports as a click. The index was fixed when the
// vignette was loaded, hence the check against the present list.
void ORVStep::selectVignette(int index) {
  if (!isActive || !ORVCore::mouse().click) return;
  if (index < 0 || index >= static_cast<int>(listVignette.size())) return;
  displayImage(readMember(listVignette[index], "data"));
}

// Shows a picture by copying its vignette's bitmap into the picture area, and keeps its record in
// actualImage, where downImage and openFullImage read the mode and the full file. It serves the
// page's build, the taps on vignettes and the time codes alike.
void ORVStep::displayImage(const Value& picture) {
  const Value shown = readMember(actualImage, "small");
  if (!shown.isNothing() && kaLIpe::textOf(shown) == kaLIpe::textOf(readMember(picture, "small")))
    return;
  actualImage = picture;
  const Value vignette = readMember(picture, "clip");
  const Value target = clipValueAt(pageImage, {"_Contain"});
  auto* limit = part(pageImage, {"_Limit"});
  if (limit)
    ORVCore::addCloneBitmap(
        vignette, target,
        Value(platform::makeRecord({{"width", limit->width()}, {"height", limit->height()}})));
  if (auto* copy = kaLIpe::displayOf(readMember(target, "image")); copy && limit) {
    const double W = stageWidth();
    // A copy that fills the stage's width is centred in height, a narrower one in width at the
    // top. With a stage 400 wide and an area 300 high, a 400 x 200 copy goes to y = 50 and a 200 x
    // 300 one to x = 100.
    if (copy->width() >= W) {
      copy->setX(0);
      copy->setY((limit->height() - copy->height()) / 2);
    } else {
      copy->setX((W - copy->width()) / 2);
      copy->setY(0);
    }
  }
  const double focus = designValue("pageVignetteAlphaFocus", 0.5);
  for (std::size_t i = 0; i < listVignette.size(); ++i)
    if (auto* d = kaLIpe::displayOf(listVignette[i])) {
      // The chosen vignette is the one that fades to the focus alpha; the others return to full
      // opacity, which also undoes the former choice.
      const bool chosen = listVignette[i] == vignette;
      d->setAlpha(chosen ? focus : 1);
      if (chosen) actualVignette = static_cast<int>(i);
    }
}

// A video opens on the first tap, a full picture or a web page on the second one inside the time
// window. For a video the count is not reset here, so a quick second tap finds click at 2 and does
// not open it again.
void ORVStep::downImage(const Value&) {
  if (!isActive) return;
  dataImage.click += 1;
  // Each tap restarts the window that loopImage counts down.
  dataImage.time = ORVCore::byFps(dataImage.max);
  const std::string mode = kaLIpe::textOf(readMember(actualImage, "mode"));
  std::string rest;
  const bool video = after(mode, "video:", rest);
  if (dataImage.click >= 2 && !video) {
    dataImage.click = 0;
    if (mode == "image") {
      openFullImage();
    } else if (after(mode, "url:", rest)) {
      openUrl(rest);
    }
  } else if (dataImage.click == 1 && video) {
    openVideo(rest);
  }
}

// Each call takes one off the window; with time at 3 the third call forgets the taps, and the next
// tap is a first one again. The count stands still while the viewer is shown.
void ORVStep::loopImage() {
  if (isPictureShown() || dataImage.click <= 0) return;
  if (--dataImage.time <= 0) dataImage.click = 0;
}

void ORVStep::downFooter(const Value&) {
  if (!isActive || !ORVCore::mouse().click) return;
  if (auto owner = core()) owner->openScene("way", "right");
}

// The video fills the stage below the header, the same frame orientationStep gives its viewport
// when the device turns.
void ORVStep::openVideo(const std::string& id) {
  const double top = ORVInterfaces::headerRealHeight();
  ORVCore::openWebVideo(id, stageWidth(), stageHeight() - top, 0, top);
  Tools::setOrientation("any");
}

void ORVStep::openUrl(const std::string& url) {
  if (const auto& web = ORVCore::Web()) web->GetURL(Value(url));
}

// An event that is not a text event yields a null pointer and is ignored.
void ORVStep::downLink(const Value& event) {
  if (const auto* link = event.ptr<platform::TextEvent>()) ORVInterfaces::openUrlAt(link->text);
}

}  // namespace orv
