// Windows: clips of the graphics movie that slide down over the current scene, with an
// optional text, picture and commentary, and block scene changes while they are open.
#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "plug/ResponsiveTools.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// Takes the window clips out of the graphics movie, keeps them in records of the current runtime
// and runs their opening and closing. newWindow writes a window's state onto the clip itself, and
// the later steps read it back from there. Opening waits for the pictures, then openWindow__show
// slides the window in and openWindow__endTransition may take the section away; closing goes
// through closeWindowNow, a slide up and openWindow__hide. `actualWindow` names the window in
// front, and the delayed steps test `isOpen` again because the window may have been closed or
// reopened in the meantime.
struct WindowRecords {
  Value windowDefault = Value::null(), windowPicture = Value::null(),
        windowLogProfil = Value::null(), windowLogSub = Value::null(), windowScore = Value::null();
};
WindowRecords& records() {
  return platform::Runtime::current().get<WindowRecords>();
}

bool flag(const Value& holder, const char* name) {
  return readMember(holder, name).toBool();
}
// Does nothing for a value that is no display object, so optional parts of a window can be passed
// without a test.
void show(const Value& clip, bool visible) {
  if (auto* d = kaLIpe::displayOf(clip)) d->setVisible(visible);
}
// "null" and "undefined" given as a text count as "".
std::string given(const std::string& text) {
  return text == "null" || text == "undefined" ? std::string() : text;
}
// The object must already be owned by a shared pointer, or shared_from_this throws.
std::shared_ptr<platform::DisplayObject> shared(platform::DisplayObject* d) {
  return std::static_pointer_cast<platform::DisplayObject>(d->shared_from_this());
}
void launch(const Value& element) {
  if (!element.isEmpty() && ORVCore::Misc()) ORVCore::Misc()->Launch(element);
}
int slideFrames() {
  return ORVCore::isPhoneShort() ? 1 : 10;
}

// Slides the window to one of its states; a later slide replaces one under way.
void slide(const Value& window, const char* state, bool jump, std::function<void()> end) {
  const Value targets = readMember(readMember(window, "States"), state);
  // On this path `end` runs before slide returns, so callers must have the window's state ready
  // before they call.
  if (jump || !ORVCore::Misc()) {
    // In place at once; a slide under way is replaced by one that goes nowhere.
    if (auto* d = kaLIpe::displayOf(window); d && targets.isObject()) {
      const Value y = readMember(targets, "y");
      if (!y.isNothing()) d->setY(y.toNumber());
      if (ORVCore::Misc()) ORVCore::Misc()->Next("windowSlide", window, targets, 0, "Natural");
    }
    end();
    return;
  }
  // Both directions use the name "windowSlide", which lets a closing slide take over from an
  // opening one.
  ORVCore::Misc()->Next("windowSlide", window, targets, slideFrames(), "Natural",
                        callback(std::move(end), "openWindow_slide"));
}

}  // namespace

// Like the four accessors below, this returns a reference to the stored value. It is null until
// prepareWindows has run, and stays null if the movie lacks the clip; openWindow then traces a
// failure and does nothing.
Value& ORVCore::windowDefault() {
  return records().windowDefault;
}
Value& ORVCore::windowPicture() {
  return records().windowPicture;
}
Value& ORVCore::windowLogProfil() {
  return records().windowLogProfil;
}
Value& ORVCore::windowLogSub() {
  return records().windowLogSub;
}
Value& ORVCore::windowScore() {
  return records().windowScore;
}

// newWindow takes each clip off the scene root, so a second run over the same root would find the
// clips gone and set the records to null.
void ORVCore::prepareWindows() {
  WindowRecords& r = records();
  r.windowDefault = newWindow("WindowDefault");
  // The picture window hides the scene. Its params make it appear without a slide, hide the header
  // while it is open and close the footer.
  r.windowPicture = newWindow(
      "WindowPicture", "sounds", Value(), callback([] { ORVStep::hidePicture(); }, "hidePicture"),
      true, "global", Value(), Value(),
      Value(platform::makeRecord(
          {{"noTransition", true}, {"autoHeader", true}, {"noFooter", true}})));
  r.windowLogProfil = newWindow("WindowLogProfil", "sounds", Value(),
                                callback([] { ORVWay::cleanScoreLog(); }, "cleanScoreLog"));
  r.windowLogSub = newWindow("WindowLogSub");
  r.windowScore = newWindow("WindowScore");
}

Value ORVCore::newWindow(const std::string& name, const std::string& group,
                         const Value& functionOpen, const Value& functionClose, bool hideScene,
                         const std::string& scene, const Value& buttonElement, const Value& alert,
                         const Value& params) {
  auto* root = kaLIpe::containerOf(sceneRoot());
  auto clip = root ? root->getChildByName(name) : nullptr;
  if (!clip) {
    traceFailure("newWindow", "the graphics movie has no window \"" + name + "\"");
    return Value::null();
  }
  // The clip leaves the movie here but lives on through `clip` and the returned value; openWindow
  // later puts it on the windows layer.
  root->removeChild(clip.get());
  const Value window(clip);
  // slide looks up its targets in these states, under "openY" and "upClose".
  writeMember(window, "States", Value(statesSceneDefault));
  writeMember(window, "isOpen", false);
  writeMember(window, "group", group);
  writeMember(window, "functionOpen", functionOpen);
  writeMember(window, "functionClose", functionClose);
  writeMember(window, "hideScene", hideScene);
  writeMember(window, "alert", alert);
  // `params` holds the lasting settings of the window, while `param` is replaced at each opening
  // and closing. Both start as records, so later reads need no test.
  writeMember(window, "params", params.isObject() ? params : Value(platform::makeRecord()));
  writeMember(window, "param", Value(platform::makeRecord()));
  writeMember(window, "audio", "");
  writeMember(window, "valueLoadDesignAtOpening", 0);
  if (const auto& metrics = screen()) {
    const double screenWidth = metrics->at("stageWidth").toNumber();
    // The reference clip leaves its window at its first frame and stays its member.
    Value screenClip = clipValueAt(window, {"_Screen"});
    if (screenClip.isNothing()) screenClip = readMember(window, "_Screen");
    // Centres by the width of the reference clip: a stage 1000 wide and a reference 600 wide give
    // x 200.
    if (const auto* reference = kaLIpe::displayOf(screenClip))
      clip->setX((screenWidth - reference->width()) / 2);
  }
  // The two event callbacks are stored on the window, so a strong pointer to it inside them would
  // form a cycle and keep the window alive for good.
  std::weak_ptr<platform::DisplayObject> weak = clip;
  auto self = std::static_pointer_cast<ORVCore>(shared_from_this());
  std::weak_ptr<ORVCore> core = self;
  const Value eventClose = callback(
      [core, weak] {
        auto c = core.lock();
        if (auto w = weak.lock(); c && w) c->openWindow(Value(w), false);
      },
      "eventClose");
  const Value eventAudio = callback(
      [weak] {
        auto w = weak.lock();
        if (!w || !Sound()) return;
        const Value window(w);
        // Stopping the group first makes a second press start the commentary again instead of
        // playing it twice at once. The audio is read at the press, so one handler serves whatever
        // the latest opening set.
        Sound()->StopSound({readMember(window, "group")});
        Sound()->PlaySound(readMember(window, "group"), readMember(window, "audio"));
      },
      "eventAudio");
  writeMember(window, "eventClose", eventClose);
  writeMember(window, "eventAudio", eventAudio);
  // The close button reacts only while its window is open.
  const Value close = clipValueAt(window, {"_ButtonClose"});
  if (!close.isNothing()) {
    if (Misc()) Misc()->AddEvents(close, eventClose, "MOUSE_UP", "eventClose");
    // Without an element of its own the button gets the window and its `isOpen` member as the
    // condition to react.
    applyButtonEffect(close, scene,
                      buttonElement.isObject()
                          ? buttonElement
                          : Value(platform::makeRecord({{"target", window}, {"state", "isOpen"}})));
  }
  const Value audio = clipValueAt(window, {"_ButtonAudio"});
  if (!audio.isNothing()) {
    if (Misc()) Misc()->AddEvents(audio, eventAudio, "MOUSE_UP", "eventAudio");
    applyButtonEffect(audio);
  }
  return window;
}

// Opens the window when `state` is true and closes it otherwise. The text "same" leaves the former
// text in place and an empty one hides the text block. Closing uses just the window and the
// options.
void ORVCore::openWindow(const Value& window, bool state, const std::string& text,
                         const std::string& audio, const std::string& image,
                         const Value& functionOpen, const Value& functionClose,
                         const Value& options) {
  auto* clip = kaLIpe::displayOf(window);
  if (!clip) {
    traceFailure("openWindow", "no window");
    return;
  }
  const Value param = options.isObject() ? options : Value(platform::makeRecord());
  if (!state) {
    closeWindowNow(window, param, false);
    return;
  }
  // A window already open ignores the call, along with its new text, picture and functions.
  if (flag(window, "isOpen")) return;
  // Set before any loading starts, since oneLess tests it when the last load ends.
  writeMember(window, "isOpen", true);
  writeMember(window, "param", param);
  // Both stay this way until closeWindowNow closes a window that is not being replaced.
  sectionEnable() = false;
  isWindowLocked() = true;

  // Everything the opening waits for: the design engine's pictures, the window's own
  // picture, and the opening itself (so the show step runs once, after all of them).
  // The callbacks hold the window weakly: loaders and tweens keep them on it.
  auto opening = std::make_shared<int>(1);
  std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
  const kaLIpe::WeakValue held(window);
  auto oneLess = [opening, weak, held] {
    const Value window = held.value();
    writeMember(window, "valueLoadDesignAtOpening", *opening - 1);
    // Each opening has its own count. If the window was closed or replaced while its pictures
    // loaded, the count still reaches 0 but nothing is shown.
    if (--*opening != 0) return;
    auto self = weak.lock();
    if (self && flag(window, "isOpen") && self->actualWindow == window)
      self->openWindow__show(window);
  };
  auto oneMore = [opening, held] {
    ++*opening;
    writeMember(held.value(), "valueLoadDesignAtOpening", *opening - 1);
  };
  writeMember(window, "valueLoadDesignAtOpening", 0);
  if (const auto& engine = Responsive())
    engine->totalApplyDesign(
        window, true,
        Value(platform::makeRecord(
            {{"functionElement", callback(oneMore, "openWindow__element")},
             {"functionEnd", callback(oneLess, "openWindow_endLoadElement")}})));

  if (auto* layer = kaLIpe::containerOf(windows())) layer->addChild(shared(clip));
  // The window waits at its closed position while the pictures load, and the slide starts from
  // there.
  const Value up = readMember(readMember(readMember(window, "States"), "upClose"), "y");
  if (!up.isNothing()) clip->setY(up.toNumber());

  const std::string sound = given(audio);
  writeMember(window, "audio", sound);
  // A function given here stays on the window for later openings; leaving it out keeps the one set
  // before.
  if (!functionOpen.isNothing()) writeMember(window, "functionOpen", functionOpen);
  if (!functionClose.isNothing()) writeMember(window, "functionClose", functionClose);
  show(clipValueAt(window, {"_ButtonAudio"}), !sound.empty());

  const std::string shown = given(text);
  const Value block = clipValueAt(window, {"_Text"});
  if (shown.empty()) {
    show(block, false);
  } else {
    show(block, true);
    if (shown != "same")
      if (auto* field =
              dynamic_cast<platform::TextField*>(kaLIpe::displayOf(clipValueAt(block, {"_Text"}))))
        field->setText(shown);
  }

  const Value holder = clipValueAt(window, {"_Image"});
  const std::string picture = given(image);
  if (!holder.isNothing() && !picture.empty() && File()) {
    // Counted before the load starts. If the picture ended at once without this, the count would
    // fall to 0 before `actualWindow` is set, and the window would not be shown.
    oneMore();
    File()->BitmapLoad(Value(getPath(pathDefault(), picture)), holder,
                       Value(platform::makeRecord(
                           {{"fonctionEnd", callback(oneLess, "openWindow_endLoadElement")}})));
  }

  // Closing as replaced skips the alert and leaves the section locked, as the new window needs it.
  if (actualWindow.isObject() && actualWindow != window && flag(actualWindow, "isOpen"))
    closeWindowNow(actualWindow, Value(platform::makeRecord()), true);
  // Set after the old window is closed and before oneLess, which shows the window just when it is
  // the actual one.
  actualWindow = window;
  // Gives back the opening's own share of the count. With one picture still loading and nothing
  // else, the count went from 1 to 2, drops to 1 here, and reaches 0 when the picture ends; with
  // nothing to load the window is shown within this call.
  oneLess();
}

void ORVCore::openWindow__show(const Value& window) {
  const Value param = readMember(window, "param");
  const Value params = readMember(window, "params");
  // This option of the single opening overrides both the footer change below and the window's
  // lasting `noFooter`.
  const bool keepFooter = flag(param, "hasFooter");
  if (!keepFooter && Misc()) {
    const auto* clip = kaLIpe::displayOf(window);
    ORVFooter::change("_" + Misc()->NameCase(Value(clip ? clip->name() : std::string())));
  }
  // Silences what is playing except the musics. It has to come before the window's own commentary
  // starts below, or it would stop that too.
  if (Sound()) Sound()->StopSound({false, Value(platform::makeRecord({{"exception", "musics"}}))});
  std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
  const kaLIpe::WeakValue held(window);
  // With `noTransition` the end step runs inside this call, so the section is already gone when
  // functionOpen is launched; otherwise functionOpen is launched while the window slides.
  slide(window, "openY", flag(params, "noTransition"), [weak, held] {
    if (auto self = weak.lock(); self && !held.isNothing())
      self->openWindow__endTransition(held.value());
  });
  launch(readMember(window, "functionOpen"));
  const std::string sound = kaLIpe::textOf(readMember(window, "audio"));
  if (!sound.empty() && Sound()) {
    Value playOptions = Value(platform::makeRecord());
    // With `audioEnd` the window closes itself once its commentary has ended.
    if (flag(param, "audioEnd"))
      playOptions =
          Value(platform::makeRecord({{"fonctionEnd", callback(
                                                          [weak, held] {
                                                            if (auto self = weak.lock())
                                                              self->openWindow(held.value(), false);
                                                          },
                                                          "openWindow_audioEnd")}}));
    Sound()->PlaySound(readMember(window, "group"), sound, playOptions);
  }
  show(clipValueAt(windows(), {"_Hide"}), true);
  if (flag(params, "autoHeader")) ORVHeader::setHide(true);
  if (flag(params, "noFooter") && !keepFooter) ORVFooter::open(false);
}

void ORVCore::openWindow__endTransition(const Value& window) {
  // A window that hides the scene takes its section away.
  if (!flag(window, "isOpen") || !flag(window, "hideScene")) return;
  // Done after the slide, so the scene stays visible behind the window until it has come down;
  // closeWindowNow puts the section back.
  if (auto* section = kaLIpe::displayOf(actualSection()))
    if (auto* parent = section->parent()) parent->removeChild(section);
}

void ORVCore::closeWindowNow(const Value& window, const Value& param, bool replaced) {
  // A second close finds the window no longer open and stops here, so functionClose is not
  // launched twice for one opening.
  if (!flag(window, "isOpen")) return;
  const Value alert = readMember(window, "alert");
  if (!alert.isEmpty() && !flag(param, "isForced") && !replaced) {
    // A window with an alert asks before it closes.
    const auto items = kaLIpe::itemsOf(alert);
    auto text = [&](std::size_t i) {
      return i < items.size() ? kaLIpe::textOf(items[i]) : std::string();
    };
    std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
    // The alert's items are passed in the order 1, 0, 2 and 3, and a missing item counts as an
    // empty text.
    Tools::showAlert(
        text(1), text(0), text(2),
        [weak](const Value& answer) {
          // Just the answer with index 0 closes. It goes through closeWindow, whose `isForced`
          // skips this question on the second pass.
          if (auto self = weak.lock(); self && kaLIpe::textOf(answer.get("index")) == "0")
            self->closeWindow(answer);
        },
        text(3));
    return;
  }
  // Must come before the slide: without a transition openWindow__hide runs inside it, and would
  // leave a window still marked open where it is.
  writeMember(window, "isOpen", false);
  writeMember(window, "param", param);
  if (!replaced) {
    sectionEnable() = true;
    isWindowLocked() = false;
  }
  // The section returns before the slide, so the scene is there behind the window as it moves
  // away.
  if (flag(window, "hideScene"))
    if (auto* layer = kaLIpe::containerOf(sections()))
      if (auto* section = kaLIpe::displayOf(actualSection())) layer->addChild(shared(section));
  std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
  const kaLIpe::WeakValue held(window);
  slide(window, "upClose", flag(readMember(window, "params"), "noTransition"), [weak, held] {
    if (auto self = weak.lock(); self && !held.isNothing()) self->openWindow__hide(held.value());
  });
  // Tested again because, without a transition, functionClose has already run and may have opened
  // another window, which must stay the actual one.
  if (actualWindow == window) actualWindow = Value::null();
}

void ORVCore::openWindow__hide(const Value& window) {
  // Opened again while it slid up: it stays.
  if (flag(window, "isOpen")) return;
  const Value params = readMember(window, "params");
  // Taken off before the layer's children are counted below, so this window does not count itself.
  if (auto* clip = kaLIpe::displayOf(window))
    if (auto* parent = clip->parent()) parent->removeChild(clip);
  if (const auto& engine = Responsive()) engine->totalApplyDesign(window, false);
  const Value holder = clipValueAt(window, {"_Image"});
  if (!holder.isNothing() && Misc()) Misc()->CleanElement(holder);
  if (!kaLIpe::textOf(readMember(window, "audio")).empty() && Sound())
    Sound()->StopSound({readMember(window, "group")});
  if (auto* layer = kaLIpe::containerOf(windows())) {
    const Value overlay = clipValueAt(windows(), {"_Hide"});
    // The overlay goes when no other window is left. The overlay alone is one child and is hidden;
    // with a replacing window beside it there are two, and it stays.
    const bool onlyOverlay =
        layer->numChildren() == 0 || (layer->numChildren() == 1 && !overlay.isNothing() &&
                                      layer->getChildAt(0).get() == kaLIpe::displayOf(overlay));
    if (onlyOverlay) show(overlay, false);
  }
  // Launched after the window is off the layer, so the function may open another window.
  launch(readMember(window, "functionClose"));
  if (flag(params, "autoHeader")) ORVHeader::setHide(false);
  if (flag(params, "noFooter")) ORVFooter::open(true);
}

// Closes the actual window without asking, as `isForced` passes over its alert. The argument is
// not read; with no actual window nothing happens.
void ORVCore::closeWindow(const Value&) {
  if (actualWindow.isObject())
    openWindow(actualWindow, false, "same", "", "", Value(), Value(),
               Value(platform::makeRecord({{"isForced", true}})));
}

}  // namespace orv
