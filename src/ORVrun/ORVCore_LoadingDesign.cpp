// The loading chain's designs: the splash content and the bars' inner clips sized for the
// screen, the two design files of every scene, the marking of the scenes one at a time,
// and the background picture.
#include <cmath>

#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/SplashLayout.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/text/TextField.h"
#include "platform/value/ScriptError.h"
#include "plug/ResponsiveTools.h"
#include "plug/SceneInterface.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Value;

namespace {

double layout(const char* name) {
  return Constants::layout(name, ORVCore::isPad());
}

// Accepts null, so a clip missing from the graphics is passed over instead of stopping the layout.
void setWidth(DisplayObject* clip, double width) {
  if (clip) clip->setWidth(width);
}

}  // namespace

// Fills the splash, header, web view and footer with their inner clips and fits them to the stage.
// The new clips are stored as members on their holders, and addLoad later finds the loader through
// the splash's `contain`. It needs screen() to be set.
void ORVCore::defineDesignBeforeLoad() {
  const double width = screen()->at("stageWidth").toNumber();
  const double height = screen()->at("stageHeight").toNumber();

  // Splash.
  const Value contain = newClipIn(clipValueAt(splash(), {"_Contain"}), "DesignSplash");
  writeMember(splash(), "contain", contain);
  SplashLayout::place(contain, width, height, isPad());

  // Inner header and the web view's close bar.
  const Value headerClip = clipValueAt(interfaces(), {"_Header"});
  const double headerScale = layout("DESIGN_HEADER_SIZE");
  // Widths inside the header are in its own unscaled units. With a stage of 640 and a scale of 2,
  // w is 320, which shows as 640 once the clip is scaled.
  const double w = width / headerScale;
  const Value intern =
      newClipIn(clipValueAt(headerClip, {"_Intern", "_Header"}), "DesignHeaderIntern");
  writeMember(clipValueAt(headerClip, {"_Intern"}), "header", intern);
  if (DisplayObject* clip = kaLIpe::displayOf(intern)) {
    clip->setScaleX(headerScale);
    clip->setScaleY(headerScale);
    setWidth(clipAt(intern, {"_Info", "_Back"}), w);
    DisplayObject* home = clipAt(intern, {"_Info", "_ButtonHome"});
    DisplayObject* back = clipAt(intern, {"_Info", "_ButtonReturn"});
    DisplayObject* homeUp = clipAt(intern, {"_Info", "_ButtonHome", "_Up"});
    DisplayObject* backUp = clipAt(intern, {"_Info", "_ButtonReturn", "_Up"});
    // The home button gets the same margin on the right as the return button has on the left. With
    // w 320, a return button at x 10 and a home button 40 wide, it goes to 270 and ends at 310.
    if (home && back && homeUp) home->setX(w - back->x() - homeUp->width());
    if (DisplayObject* zoom = clipAt(intern, {"_Info", "_Zoom"}); zoom && home)
      zoom->setX(home->x());
    if (DisplayObject* title = clipAt(intern, {"_Info", "_Text"}); title && back && backUp) {
      // The title starts 30 after the return button, and its mask ends 30 before the home button,
      // whose x must already be set. With the return button at 10 and 40 wide, the title is at 80;
      // with home at 270, the mask is 160 wide. On a very narrow bar the mask width stops at 0.
      title->setX(back->x() + backUp->width() + 30);
      if (DisplayObject* mask = clipAt(intern, {"_Info", "_Text", "_Mask"}); mask && home)
        mask->setWidth(std::max(0.0, home->x() - 30 - title->x()));
    }
    // The two mode buttons share the bar in halves, in both their states, and the save button
    // starts at the middle.
    for (const char* button : {"_ButtonFree", "_ButtonSave"})
      for (const char* state : {"_Up", "_Select"})
        for (const char* part : {"_Back", "_Text"})
          setWidth(clipAt(intern, {"_Game", "_Mode", button, state, part}), w / 2);
    if (DisplayObject* save = clipAt(intern, {"_Game", "_Mode", "_ButtonSave"})) save->setX(w / 2);
    // Time, score and profile take a third each. The score begins at w / 3 and the time at two
    // thirds: for w 300, at 100 and 200.
    for (const char* part : {"_Back", "_Text"}) {
      setWidth(clipAt(intern, {"_Game", "_Info", "_Time", part}), w / 3);
      setWidth(clipAt(intern, {"_Game", "_Info", "_Score", part}), w / 3);
      setWidth(clipAt(intern, {"_Game", "_Info", "_Profil", "_Info", part}), w / 3);
    }
    setWidth(clipAt(intern, {"_Game", "_Info", "_Back"}), w);
    if (DisplayObject* score = clipAt(intern, {"_Game", "_Info", "_Score"})) score->setX(w / 3);
    if (DisplayObject* time = clipAt(intern, {"_Game", "_Info", "_Time"})) time->setX(w - w / 3);
    setWidth(clipAt(intern, {"_Numero", "_Back"}), w);
  }
  const Value webview = clipValueAt(interfaces(), {"_Webview"});
  const Value closeBar = newClipIn(clipValueAt(webview, {"_Header"}), "DesignHeaderWebview");
  writeMember(webview, "header", closeBar);
  if (DisplayObject* bar = kaLIpe::displayOf(closeBar)) {
    bar->setScaleX(headerScale);
    bar->setScaleY(headerScale);
    DisplayObject* barBack = clipAt(closeBar, {"_Back"});
    // The close button keeps its distance from the right edge, so the back's width must be read
    // before it is stretched. With a back of 300, a button at 260 and w 320, it moves to 280,
    // still 40 from the edge.
    if (DisplayObject* close = clipAt(closeBar, {"_ButtonClose"}); close && barBack)
      close->setX(w - (barBack->width() - close->x()));
    setWidth(barBack, w);
  }

  // Footer.
  const Value footerBar = clipValueAt(interfaces(), {"_Footer", "_Footer"});
  const Value footerBack = newClipIn(clipValueAt(footerBar, {"_Back"}), "DesignFooterBack");
  const Value footerButtons =
      newClipIn(clipValueAt(footerBar, {"_Buttons"}), "DesignFooterButtons");
  writeMember(footerBar, "back", footerBack);
  writeMember(footerBar, "buttons", footerButtons);
  if (DisplayObject* bar = kaLIpe::displayOf(footerBar)) {
    const double scale = layout("DESIGN_FOOTER_SIZE");
    bar->setScaleX(scale);
    bar->setScaleY(scale);
    const double backHeight =
        kaLIpe::displayOf(footerBack) ? kaLIpe::displayOf(footerBack)->height() : 0;
    // The bar sits on the bottom edge. The back's height is in unscaled units and is multiplied by
    // the scale: stage height 960, back 50 and scale 2 give y 860.
    bar->setY(height - backHeight * scale);
    setWidth(clipAt(footerBack, {"_Back"}), width / scale);
  }
}

void ORVCore::loadDesignData() {
  const std::string folder = getPath(pathDefault(), kaLIpe::textOf(dataPath()->at("build")),
                                     kaLIpe::textOf(dataPath()->at("design")), "");
  for (const ScenePtr& scene : listScene) {
    // A scene without a design has no files to wait for, but both its parts are counted at once,
    // since loadDesignData_EndLoad expects two per scene.
    if (!scene->hasDefineDesign()) {
      loadDesignData_EndLoad(scene->name());
      loadDesignData_EndLoad(scene->name() + "_add");
      continue;
    }
    for (const std::string& name : {scene->name(), scene->name() + "_add"}) {
      // The name is captured by value because the step may run after the loop has moved on. The
      // failure step reports the file and then counts it like a loaded one.
      const Value end = coreStep(
          *this, [name](ORVCore& c) { c.loadDesignData_EndLoad(name); }, "design_" + name);
      const Value failed = coreStep(
          *this,
          [name](ORVCore& c) {
            c.loadFailed("the design file " + name);
            c.loadDesignData_EndLoad(name);
          },
          "design_error_" + name);
      Responsive()->setDesign(folder + name, end, failed, name);
    }
  }
}

void ORVCore::loadDesignData_EndLoad(const std::string& label) {
  addLoad("design_data", 2.0 * static_cast<double>(listScene.size()), label);
  ++numberDesignDataLoad;
  // The test is for equality, so the following steps run once, on the last of the two files per
  // scene (the 14th for seven scenes). The designs are saved, then the marking of the scenes and
  // the background picture are started.
  if (numberDesignDataLoad != 2 * static_cast<int>(listScene.size())) return;
  saveDesign();
  defineDesign();
  loadGraphisme();
}

// Works as a chain: called without a label it starts the first scene, and called with one it
// counts the scene just finished and starts the next. numberDesignLoad is both the count of
// finished scenes and the index of the next in listScene. With seven scenes, a step adds 20 / 7,
// about 2.86.
void ORVCore::defineDesign(const std::string& label) {
  if (!label.empty()) {
    addLoad("design", static_cast<double>(listScene.size()), label);
    ++numberDesignLoad;
    // These 10 points come after the last scene is counted, which keeps the total below 90 until
    // the scenes are marked.
    if (numberDesignLoad == static_cast<int>(listScene.size())) addLoad("design_total");
  }
  if (numberDesignLoad >= static_cast<int>(listScene.size())) return;
  ScenePtr scene = listScene[static_cast<std::size_t>(numberDesignLoad)];
  const std::string name = scene->name();
  if (!scene->hasDefineDesign()) {
    defineDesign(name + " (no design)");
    return;
  }
  // The end step names the scene it counts, so it is set again for each one, and before
  // defineDesign, which may finish during the call.
  Responsive()->setFunctionEnd(coreStep(
      *this, [name](ORVCore& c) { c.defineDesign(name); }, "defineDesign_" + name));
  // The count is kept to tell whether the end step ran before an exception. If it did, the next
  // scene is already under way, and counting again would skip one.
  const int before = numberDesignLoad;
  try {
    scene->defineDesign();
  } catch (const std::exception& error) {
    // The scene is counted as marked so the others and the start go on.
    tError("defineDesign", name + ": " + error.what());
    if (numberDesignLoad == before) {
      loadFailed("the layout of " + name);
      defineDesign(name + " (failed)");
    }
  }
}

void ORVCore::loadGraphisme() {
  const Value background = dataPath()->at("background");
  // With no background configured its share is counted at once; otherwise it waits for the picture
  // to arrive in back().
  if (kaLIpe::textOf(background).empty()) {
    addLoad("background");
    return;
  }
  File()->BitmapLoad(getPath(pathDefault(), kaLIpe::textOf(background)), back(),
                     Value(platform::makeRecord(
                         {{"fonctionEnd", coreStep(
                                              *this, [](ORVCore& c) { c.addLoad("background"); },
                                              "background_end")}})));
}

}  // namespace orv
