// The step screen's definition: its parts made once and sized for the stage, its
// registrations, the text style sheet built from the design's samples, the scene
// interface and the frame loop.
#include "ORVrun/scenes/ORVStep.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/StepTools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
using namespace stepui;

const platform::ClassInfo& ORVStep::staticClassInfo() {
  static platform::ClassInfo info("ORVStep", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

ORVStep::ORVStep() : dataCallbackModule(platform::makeRecord()) {}
ORVStep::~ORVStep() = default;

// Needs the screen to be owned by a shared pointer already, so it cannot be used from the
// constructor.
std::weak_ptr<ORVStep> ORVStep::weakSelf() {
  return std::static_pointer_cast<ORVStep>(shared_from_this());
}

// Wraps an operation that has no use for the event: the argument is dropped and the rest is left
// to stepWithEvent.
Value ORVStep::step(std::function<void(ORVStep&)> operation, const std::string& name) {
  return stepWithEvent(
      [operation = std::move(operation)](ORVStep& self, const Value&) { operation(self); }, name);
}

Value ORVStep::stepWithEvent(std::function<void(ORVStep&, const Value&)> operation,
                             const std::string& name) {
  std::weak_ptr<ORVStep> weak = weakSelf();
  return Value(platform::Function::make(
      [weak, operation = std::move(operation)](const platform::Args& args) {
        // The lock keeps the screen alive for the length of the call and skips the operation once
        // it is gone. A call without arguments passes an empty value, so operations taking an
        // event must accept one.
        if (auto self = weak.lock()) operation(*self, args.empty() ? Value() : args[0]);
        return Value();
      },
      0, -1, name));
}

bool ORVStep::isPageShown() const {
  return !holderShown_.isNothing();
}

// A page that has the attribute `module`, whatever its value.
bool ORVStep::isModulePage() const {
  // The first test keeps the comparison from running while no holder is shown.
  return isPageShown() && holderShown_ == module;
}

// ---- Definition ----

void ORVStep::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  defineParts();
  defineWindows();
}

// Makes the parts, then fits them to the stage. The design's clips may lack a part, so each is
// tested before it is sized and a missing one is passed over.
void ORVStep::defineParts() {
  const double W = stageWidth(), H = stageHeight();
  page = make("StructurePage");
  module = make("StructureModule");
  pageImage = make("DesignPageImage");
  pageVignette = make("DesignPageVignettes");
  pageAudio = make("DesignPageAudio");
  pageText = make("DesignPageText");
  pageFooter = make("DesignPageFooter");
  contain = clipValueAt(scene, {"_Contain"});
  // A section without its own holder gets a plain sprite under the same name, so later code finds
  // one either way.
  if (contain.isNothing()) {
    // The section's content holder of the pages.
    auto made = std::make_shared<platform::Sprite>();
    made->setName("_Contain");
    addTo(scene, Value(made));
    contain = Value(made);
  }

  for (const char* name : {"_Mask", "_Back"})
    if (auto* d = part(page, {name})) {
      d->setWidth(W);
      d->setHeight(H);
    }
  if (auto* back = part(pageImage, {"_Back"})) {
    back->setWidth(W);
    // The factor applies to the present height, so a second pass over the same clip would compound
    // it: 200 at 1.5 gives 300, then 450. The limit below copies the result and must come after.
    back->setHeight(back->height() * layout("DESIGN_PAGE_IMAGE_HEIGHT"));
    if (auto* limit = part(pageImage, {"_Limit"})) {
      limit->setWidth(W);
      limit->setHeight(back->height());
    }
  }
  if (auto* back = part(pageVignette, {"_Back"})) {
    const double factor = layout("DESIGN_PAGE_VIGNETTES_HEIGHT");
    back->setWidth(W);
    back->setHeight(back->height() * factor);
    if (auto* limit = part(pageVignette, {"_Limit"})) {
      // This limit keeps its own height and grows by the same factor as the back, unlike the
      // picture's limit, which takes the back's height.
      limit->setHeight(limit->height() * factor);
      limit->setWidth(back->width());
    }
  }
  if (auto* mask = part(pageText, {"_Mask"})) mask->setWidth(W);
  // The clip's x serves as the margin on both sides: a stage of 640 and an x of 20 leave a text
  // 600 wide.
  if (auto* clip = part(pageText, {"_Text"}))
    if (auto* f = field(clipValueAt(pageText, {"_Text"}))) f->setWidth(W - 2 * clip->x());
  if (auto* banner = kaLIpe::displayOf(pageFooter)) {
    const double s = layout("DESIGN_PAGE_FOOTER_SIZE");
    banner->setScaleX(s);
    banner->setScaleY(s);
    // Inside the scaled banner widths are in its own units: a stage of 640 at a scale of 2 needs a
    // back of 320.
    if (auto* back = part(pageFooter, {"_Back"})) back->setWidth(W / s);
    // The text runs to the screen's edge, in the banner's own units.
    if (auto* text = part(pageFooter, {"_Text"}))
      if (auto* f = field(clipValueAt(pageFooter, {"_Text"}))) f->setWidth(W / s - text->x());
  }
  defineAudioBar();
}

void ORVStep::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto owner = core();
  // Without the core there is no scroll, swipe or press on this screen; the parts are made all the
  // same.
  if (!owner) return;
  const Value strip = clipValueAt(pageVignette, {"_Contain"});
  // The vignettes scroll sideways only and the text below only vertically, each within its own
  // limit or mask.
  owner->applyScroll("stepPageVignette", strip, Value(platform::makeRecord({{"x", true}})),
                     clipValueAt(pageVignette, {"_Limit"}), "step");
  owner->applyScroll("stepPageText", clipValueAt(pageText, {"_Text"}),
                     Value(platform::makeRecord({{"y", true}})), clipValueAt(pageText, {"_Mask"}),
                     "step");
  // The swipe listens globally and not on one part, so a press may start on one part and end over
  // another. The two registrations form a pair.
  owner->addGlobalDown("StepPageSwip", step(&ORVStep::downSwip, "downSwip"), "step");
  owner->addGlobalUp("StepPageSwip", step(&ORVStep::upSwip, "upSwip"), "step");
  if (const auto& misc = ORVCore::Misc()) {
    // The picture reacts to the press itself, the banner to the release.
    misc->AddEvents(pageImage, stepWithEvent(&ORVStep::downImage, "downImage"), "MOUSE_DOWN",
                    "StepPageImage");
    misc->AddEvents(pageFooter, stepWithEvent(&ORVStep::downFooter, "downFooter"), "MOUSE_UP",
                    "StepPageFooter");
  }
  // Links in the text arrive as events of the field, which is why the listener is on the field and
  // not on its clip.
  if (auto* f = field(clipValueAt(pageText, {"_Text"})))
    f->addEventListener(platform::events::kLink, stepWithEvent(&ORVStep::downLink, "downLink"));
  defineAudioEvents();
}

// ---- Style sheet ----

namespace {

// The mask drops what lies above the 24 colour bits, so 0xFF112233 gives "#112233", and small
// values are padded: 0x1A gives "#00001A". Seven characters and the end mark fill the buffer
// exactly.
std::string colourText(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
  return text;
}

// Turns the default format of a sample field into a style record, its size multiplied by the
// factor: 20 at 1.2 becomes 24.
Value styleOf(const platform::TextField& sample, double factor) {
  const platform::CharFormat& format = sample.box().defaultFormat();
  return Value(platform::makeRecord({{"fontFamily", format.font},
                                     {"color", colourText(format.color)},
                                     {"fontSize", format.size * factor},
                                     {"fontStyle", format.italic ? "italic" : "normal"},
                                     {"fontWeight", format.bold ? "bold" : "normal"}}));
}

}  // namespace

void ORVStep::defineDesign() {
  ScreenSkeleton::defineDesign();
  buildStyleSheet();
}

void ORVStep::buildStyleSheet() {
  // The sheet is made once and set before the samples are looked for, so a missing _Pattern leaves
  // an empty sheet and is not tried again.
  if (sheetText) return;
  sheetText = std::make_shared<platform::StyleSheet>();
  const Value pattern = clipValueAt(pageText, {"_Pattern"});
  auto* samples = holder(pattern);
  if (!samples) {
    ORVCore::tError("ORVStep.defineDesign", "the page text has no _Pattern");
    return;
  }
  const double k = layout("DESIGN_PAGE_TEXT_FONT_SIZE");
  // The standard sample becomes the body style and is removed first; otherwise the loop below
  // would also make it a class named ".standard".
  if (auto standard = samples->getChildByName("_Standard")) {
    if (auto* f = dynamic_cast<platform::TextField*>(standard.get()))
      sheetText->setStyle("body", styleOf(*f, k));
    samples->removeChild(standard.get());
  }
  // Takes the first child each time and removes it whether or not it is a text field, so the loop
  // ends and no index shifts under it.
  while (samples->numChildren() > 0) {
    auto sample = samples->getChildAt(0);
    if (auto* f = dynamic_cast<platform::TextField*>(sample.get())) {
      std::string name;
      // The class name is the clip's name in lower case without underscores: "_Link" gives
      // ".link", the one underlined style, and "_Big_Title" would give ".bigtitle".
      for (char c : sample->name())
        if (c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const Value style = styleOf(*f, k);
      style.set("textDecoration", name == "link" ? "underline" : "none");
      sheetText->setStyle("." + name, style);
    }
    samples->removeChild(sample.get());
  }
  // The pattern only carried the samples, so it goes once they are read.
  takeOff(pattern);
}

// ---- Scene interface ----

void ORVStep::defineValuesAfterLoad() {
  // The form's inputs react on the circuit screen, whose contest builds them.
  ORVWay::applyLogSubInputs();
}

void ORVStep::defineOpen() {
  ScreenSkeleton::defineOpen();
  // The base class opens the screen first; a content page keeps its buttons as they are.
  if (isModulePage()) showModuleButtons(false);
}

void ORVStep::defineUnload() {
  // The page ends with the screen, a slide-out still under way with it.
  ++pageOpening_;
  slideUnderWay_ = false;
  // Comes after the counter and the slide flag are reset, so no slide counts as current while the
  // page is taken down.
  cleanPage();
}

// Runs the frame's work in a fixed order. No call is guarded here, so each loop has to find out
// for itself whether its part of the page has anything to do.
void ORVStep::loopGlobal() {
  loopAudio();
  loopTimeCode();
  loopSwip();
  loopImage();
  loopPicture();
  loopGameScore();
}

}  // namespace orv
