// Input fields with a placeholder: the field `_Input` shows `textInit` while empty, clears
// it at a press or when the typed text equals it, and shows it again when a release
// elsewhere leaves it empty.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// Gives an input clip its placeholder behaviour through closures tied to presses, text changes and
// the global release. They share their state as members on the clip itself: textInit is the
// placeholder now in use, textBase the lasting one, and autoReturn tells whether the next clearing
// goes back from the first to the second. The clip also receives refreshText and changeText,
// through which other code resets or replaces the placeholder.
platform::TextField* fieldOf(const Value& input) {
  return dynamic_cast<platform::TextField*>(clipAt(input, {"_Input"}));
}

void backToNormal(const Value& input) {
  if (auto* back = dynamic_cast<platform::MovieClip*>(clipAt(input, {"_Back"})))
    back->gotoAndStop(Value("normal"));
}

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

void ORVCore::applyInputReaction(const Value& input, const std::string& textInit,
                                 const std::string& id, const std::string& sceneName,
                                 const Value& element) {
  platform::TextField* field = fieldOf(input);
  if (!field) {
    // Leaves before anything is written or registered, so a clip without the field stays
    // untouched.
    tError("applyInputReaction", "the clip has no input field _Input");
    return;
  }
  writeMember(input, "textInit", textInit);
  writeMember(input, "textBase", textInit);
  writeMember(input, "autoReturn", false);
  field->setText(textInit);
  backToNormal(input);

  // Some of the closures are stored on the clip they work on; a strong reference there would form
  // a cycle and keep it alive. Each one therefore looks the clip up again when it runs.
  kaLIpe::WeakValue weak(input);
  const Value clear(platform::Function::make(
      [weak](const platform::Args&) {
        const Value self = weak.value();
        platform::TextField* f = fieldOf(self);
        // Serves both presses and changes, so text the user has typed is kept unless it equals the
        // placeholder.
        if (!f || f->text() != kaLIpe::textOf(readMember(self, "textInit"))) return Value();
        f->setText("");
        // After changeText("Error") on a field based on "Name", the first press clears "Error" and
        // makes "Name" the placeholder again.
        if (readMember(self, "autoReturn").toBool()) {
          writeMember(self, "textInit", readMember(self, "textBase"));
          writeMember(self, "autoReturn", false);
        }
        return Value();
      },
      0, -1, "inputClear"));
  const platform::DisplayObject* clip = kaLIpe::displayOf(input);
  // Without an id, the clip's name and its parent's are joined: "mail" in "form" gives "mailform".
  // Inputs that end up with the same key would replace each other's release entry.
  std::string entry = id;
  if (entry.empty())
    entry = (clip ? clip->name() : "") + (clip && clip->parent() ? clip->parent()->name() : "");
  if (Misc()) {
    // A text field keeps its listeners in the toolkit's one shared holder: the names are
    // the input's own, so that one input's do not replace another's.
    const Value fieldValue(field->shared_from_this());
    Misc()->AddEvents(fieldValue, clear, "MOUSE_DOWN", "inputDown" + entry);
    Misc()->AddEvents(fieldValue, clear, "CHANGE", "inputChange" + entry);
  }

  addGlobalUp(entry,
              Value(platform::Function::make0(
                  [weak] {
                    const Value self = weak.value();
                    platform::TextField* f = fieldOf(self);
                    const platform::DisplayObject* own = kaLIpe::displayOf(self);
                    if (!f || !own) return;
                    auto focus = platform::Stage::current().focus();
                    // The focused object counts as this input's when its parent bears the clip's
                    // name; the comparison is by name, not identity.
                    const bool elsewhere =
                        !focus || !focus->parent() || focus->parent()->name() != own->name();
                    // Spaces alone count as empty, so they too give way to the placeholder.
                    if (elsewhere && blank(f->text()))
                      f->setText(kaLIpe::textOf(readMember(self, "textInit")));
                  },
                  "inputRelease")),
              sceneName, true, element);

  writeMember(input, "refreshText",
              Value(platform::Function::make0(
                  [weak] {
                    const Value self = weak.value();
                    if (platform::TextField* f = fieldOf(self))
                      f->setText(kaLIpe::textOf(readMember(self, "textInit")));
                    backToNormal(self);
                  },
                  "refreshText")));
  writeMember(input, "changeText",
              Value(platform::Function::make(
                  [weak](const platform::Args& args) {
                    const Value self = weak.value();
                    const std::string text = args.empty() ? "" : kaLIpe::textOf(args[0]);
                    writeMember(self, "textInit", text);
                    // A temporary text is the default; passing false as the second argument keeps
                    // the new placeholder after it is cleared.
                    writeMember(self, "autoReturn", args.size() < 2 || args[1].toBool());
                    if (platform::TextField* f = fieldOf(self)) f->setText(text);
                    return Value();
                  },
                  0, 2, "changeText")));
}

}  // namespace orv
