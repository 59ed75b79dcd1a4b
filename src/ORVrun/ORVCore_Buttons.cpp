// Button effects: the pressed look of plain buttons (_Up, _Down, optional _Over), the
// on/off form (_On, _Off) and the lockable form (_Lock, _Up), and their state pictures.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::DisplayObject;
using platform::Value;

namespace {

// Gives a clip its button behaviour according to the state clips it holds, and loads the pictures
// for those states. Applying an effect, removing it and choosing pictures start from the same
// classification, so they agree as long as the child clips stay the same between calls. The on/off
// and lockable forms leave press handling to their inner clips by applying the effect to them
// again, and add a function on the button that switches what is shown. A press is bound to the
// button itself, while the release is registered globally under an id kept on the button, which
// removal reads back.
enum class Form { None, Plain, OnOff, Lockable };

DisplayObject* part(const Value& button, const char* name) {
  return clipAt(button, {name});
}

// The order of the tests decides: a clip holding _Up, _Down and _Lock counts as Plain, because the
// first match wins, and so gets no changeLock.
Form formOf(const Value& button) {
  if (part(button, "_Up") && part(button, "_Down")) return Form::Plain;
  if (part(button, "_On") && part(button, "_Off")) return Form::OnOff;
  if (part(button, "_Lock") && part(button, "_Up")) return Form::Lockable;
  return Form::None;
}

// A null clip is accepted, so optional parts can be passed unchecked. Alpha goes back to 1 unless
// given, which clears the half opacity upButton may have left on _Down.
void show(DisplayObject* clip, bool visible, double alpha = 1) {
  if (!clip) return;
  clip->setVisible(visible);
  clip->setAlpha(alpha);
}

// A container needs both switches: one covers the clip itself, the other what lies inside it.
void setPointerInput(const Value& button, bool on) {
  if (auto* interactive = dynamic_cast<platform::InteractiveObject*>(kaLIpe::displayOf(button)))
    interactive->setMouseEnabled(on);
  if (auto* container = kaLIpe::containerOf(button)) container->setMouseChildren(on);
}

}  // namespace

void ORVCore::downButton(const Value& button) {
  DisplayObject* over = part(button, "_Over");
  show(part(button, "_Down"), true);
  show(part(button, "_Up"), false);
  if (over) show(over, false);
}

void ORVCore::upButton(const Value& button) {
  const bool isOver = readMember(button, "over").toBool();
  // With an _Over clip, either _Over or _Up shows after the release, depending on the over member.
  if (DisplayObject* over = part(button, "_Over")) {
    show(part(button, "_Down"), false);
    show(over, isOver);
    show(part(button, "_Up"), !isOver);
    return;
  }
  // Without an _Over clip, hovering is shown by _Down at alpha 0.5 together with _Up; otherwise
  // _Down is hidden and its alpha returns to 1.
  show(part(button, "_Up"), true);
  show(part(button, "_Down"), isOver, isOver ? 0.5 : 1);
}

// The two composite forms recurse with the same scene and element but without the id, so an inner
// button builds its own.
void ORVCore::applyButtonEffect(const Value& button, const std::string& scene, const Value& element,
                                const std::string& id) {
  switch (formOf(button)) {
    case Form::Plain: {
      if (auto* sprite = dynamic_cast<platform::Sprite*>(kaLIpe::displayOf(button)))
        sprite->setButtonMode(true);
      setPointerInput(button, true);
      // Held weakly so that the two handlers do not own the button they act on.
      kaLIpe::WeakValue weak(button);
      const Value press(platform::Function::make(
          [weak](const platform::Args&) {
            downButton(weak.value());
            return Value();
          },
          0, -1, "downButton"));
      if (Misc()) Misc()->AddEvents(button, press, "MOUSE_DOWN", "down");
      // A given id is used as it stands. An empty one is built from names: parent "menu" and clip
      // "play" give "menu_playButton" followed by a random word, which tells apart clips that
      // share both names.
      std::string entry = id;
      if (entry.empty()) {
        const DisplayObject* clip = kaLIpe::displayOf(button);
        const std::string parentName = clip && clip->parent() ? clip->parent()->name() : "";
        entry = parentName + "_" + (clip ? clip->name() : "") + "Button" +
                (Misc() ? Misc()->RandomWord() : std::string());
      }
      // removeButtonEffect receives only the button, so the id of the release registration has to
      // be kept on it.
      writeMember(button, "idButtonEffect", entry);
      addGlobalUp(entry,
                  Value(platform::Function::make0([weak] { upButton(weak.value()); }, "upButton")),
                  scene, true, element);
      // The released look is set directly and not through upButton, so an over member left from
      // before has no influence at the start.
      show(part(button, "_Up"), true);
      show(part(button, "_Down"), false);
      show(part(button, "_Over"), false);
      return;
    }
    case Form::OnOff: {
      // Both inner clips get their effect now, whichever is shown, because changeState only flips
      // their visibility.
      for (const char* name : {"_On", "_Off"})
        applyButtonEffect(clipValueAt(button, {name}), scene, element);
      kaLIpe::WeakValue weak(button);
      const Value change(platform::Function::make(
          [weak](const platform::Args& args) {
            const Value self = weak.value();
            // No argument counts as "switch", which inverts the stored active; another value is
            // taken by its truth. With active true, a call without argument gives false, while a
            // call with true leaves it true.
            const Value state = args.empty() ? Value("switch") : args[0];
            const bool active = state.isText() && state.asText() == "switch"
                                    ? !readMember(self, "active").toBool()
                                    : state.toBool();
            writeMember(self, "active", active);
            show(part(self, "_On"), active);
            show(part(self, "_Off"), !active);
            return Value();
          },
          0, 1, "changeState"));
      writeMember(button, "changeState", change);
      // This first call has no argument and therefore inverts: a button whose active reads false
      // starts on, one whose active reads true starts off.
      change.call();
      return;
    }
    case Form::Lockable: {
      applyButtonEffect(clipValueAt(button, {"_Up"}), scene, element);
      kaLIpe::WeakValue weak(button);
      const Value change(platform::Function::make(
          [weak](const platform::Args& args) {
            const Value self = weak.value();
            // Unlike changeState this does not toggle: a call without argument unlocks.
            const bool locked = !args.empty() && args[0].toBool();
            writeMember(self, "lock", locked);
            show(part(self, "_Up"), !locked);
            show(part(self, "_Lock"), locked);
            // Input follows the lock for the button and its children, so a locked button does not
            // react through its inner clips.
            setPointerInput(self, !locked);
            return Value();
          },
          0, 1, "changeLock"));
      writeMember(button, "changeLock", change);
      // Starts the button unlocked, whatever its lock member held before.
      change.call();
      return;
    }
    case Form::None:
      tError("applyButtonEffect",
             "the clip has neither _Up and _Down, _On and _Off, nor _Lock and _Up");
      return;
  }
}

// Walks the same forms as applyButtonEffect. At a Plain button it drops the global release by the
// stored id and leaves the clip's visible state as it is.
void ORVCore::removeButtonEffect(const Value& button) {
  switch (formOf(button)) {
    case Form::Plain:
      removeGlobalUp(kaLIpe::textOf(readMember(button, "idButtonEffect")));
      return;
    case Form::OnOff:
      removeButtonEffect(clipValueAt(button, {"_On"}));
      removeButtonEffect(clipValueAt(button, {"_Off"}));
      return;
    case Form::Lockable:
      removeButtonEffect(clipValueAt(button, {"_Up"}));
      return;
    case Form::None:
      tError("removeButtonEffect", "the clip is no button");
      return;
  }
}

void ORVCore::downCheck(const Value& event) {
  const Value target = readMember(event, "currentTarget");
  const Value change = readMember(target, "changeState");
  // Called without argument, so the state is inverted; a target that has no such function is
  // ignored.
  if (change.isFunction()) change.call();
}

void ORVCore::applyButtonLayer(const std::string& sceneName, const Value& button,
                               const std::string& name, const std::string& registryScene) {
  const std::string folder = kaLIpe::textOf(dataPath()->at("bitmap"));
  // The key is the layer name plus a suffix: "play" and "_up" look up "play_up". A missing holder
  // or an empty file name skips that picture, so a layer may supply only some states.
  auto picture = [&](const Value& holder, const std::string& key) {
    const std::string file = kaLIpe::textOf(dataImages()->at(name + key));
    if (holder.isNothing() || file.empty()) return;
    addLoadBitmapForScene(sceneName, holder, getPath(folder, file));
  };
  switch (formOf(button)) {
    case Form::Plain:
      picture(clipValueAt(button, {"_Up"}), "_up");
      picture(clipValueAt(button, {"_Down"}), "_down");
      break;
    case Form::OnOff:
      picture(clipValueAt(button, {"_Off", "_Up"}), "_offUp");
      picture(clipValueAt(button, {"_Off", "_Down"}), "_offDown");
      picture(clipValueAt(button, {"_On", "_Up"}), "_onUp");
      picture(clipValueAt(button, {"_On", "_Down"}), "_onDown");
      break;
    case Form::Lockable:
      picture(clipValueAt(button, {"_Normal", "_Up"}), "_up");
      picture(clipValueAt(button, {"_Normal", "_Down"}), "_down");
      picture(clipValueAt(button, {"_Lock"}), "_lock");
      break;
    case Form::None:
      break;
  }
  // The pictures belong to sceneName, but the release is registered under registryScene; the two
  // may differ.
  applyButtonEffect(button, registryScene);
}

}  // namespace orv
