/*
 * Builds a symbol's class record and makes its instances. The constructor settles the class,
 * setContent() adds the frames, and create() then tries the program's base class before falling
 * back to the symbol's own kind of object. Both routes end in prepare(), which gives the new
 * object its stops, masks, behaviour and children. Failures on the base class route are traced and
 * answered with null, which sends create() to createOwn().
 */
#include "platform/movie/MovieSymbol.h"

#include "platform/core/Runtime.h"
#include "platform/display/GuardedCall.h"
#include "platform/display/MovieClip.h"
#include "platform/movie/SymbolClip.h"
#include "platform/movie/SymbolSprite.h"
#include "platform/value/ClassRegistry.h"

namespace platform {

namespace {

void report(const std::string& what) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("Movie: " + what);
}

// Splits at the last dot: "ui.cards.Card" gives {"Card", "ui.cards"}, and a name without a dot
// gets an empty package.
std::pair<std::string, std::string> splitName(const std::string& qualified) {
  const auto dot = qualified.rfind('.');
  if (dot == std::string::npos) return {qualified, {}};
  return {qualified.substr(dot + 1), qualified.substr(0, dot)};
}

}  // namespace

// Defined with the mask watching and declared in no header, so this signature has to match the
// definition there.
void attachBehaviour(DisplayObject& d, unsigned flags);

MovieSymbol::MovieSymbol(SymbolDef::Kind kind, std::string className, std::string base,
                         unsigned behaviour, std::string movieUrl)
    : kind_(kind),
      className_(std::move(className)),
      base_(std::move(base)),
      behaviour_(behaviour),
      movieUrl_(std::move(movieUrl)),
      masks_(std::make_shared<std::vector<MaskPair>>()) {
  const ClassInfo& plain = isClip() ? MovieClip::staticClassInfo() : Sprite::staticClassInfo();
  if (className_.empty()) {
    info_ = &plain;
    return;
  }
  auto [shortName, package] = splitName(className_);
  ownInfo_ = std::make_unique<ClassInfo>(shortName, &plain, package, true);
  info_ = ownInfo_.get();
}

void MovieSymbol::setContent(std::shared_ptr<const Timeline> timeline, std::vector<MaskPair> masks,
                             std::vector<int> stopFrames) {
  timeline_ = std::move(timeline);
  // A new list replaces the old one instead of changing it, because "added" listeners share the
  // list they captured.
  masks_ = std::make_shared<const std::vector<MaskPair>>(std::move(masks));
  stopFrames_ = std::move(stopFrames);
}

std::shared_ptr<DisplayObject> MovieSymbol::create() const {
  if (!base_.empty())
    if (auto made = createFromBase()) return made;
  return createOwn();
}

std::shared_ptr<DisplayObject> MovieSymbol::createOwn() const {
  // Needs the symbol to be owned by a shared_ptr already; otherwise this throws.
  auto self = shared_from_this();
  if (isClip()) {
    std::shared_ptr<MovieClip> clip;
    if (isInline())
      clip = std::make_shared<MovieClip>();
    else
      clip = std::make_shared<SymbolClip>(self);
    prepare(*clip);
    return clip;
  }
  std::shared_ptr<Sprite> sprite;
  if (isInline())
    sprite = std::make_shared<Sprite>();
  else
    sprite = std::make_shared<SymbolSprite>(self);
  prepare(*sprite);
  return sprite;
}

std::shared_ptr<DisplayObject> MovieSymbol::createFromBase() const {
  Runtime* rt = Runtime::currentOrNull();
  auto cls = rt ? rt->classes().find(base_) : nullptr;
  if (!cls) {
    report("the base class " + base_ + " of " + className_ + " is not known; a plain " +
           className_ + " is made");
    return nullptr;
  }
  ObjectPtr made;
  guardedCall("base class", [&] { made = cls->construct(); });
  // A null `made` fails both casts and so ends in the report below.
  if (isClip()) {
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(made)) {
      prepare(*clip);
      return clip;
    }
  } else if (auto sprite = std::dynamic_pointer_cast<Sprite>(made)) {
    // An object that is also a MovieClip is turned down for a sprite symbol, so the caller makes a
    // plain sprite instead.
    if (!dynamic_cast<MovieClip*>(sprite.get())) {
      prepare(*sprite);
      return sprite;
    }
  }
  report("the base class " + base_ + " of " + className_ + " makes no " +
         (isClip() ? "MovieClip" : "Sprite") + "; a plain " + className_ + " is made");
  return nullptr;
}

void MovieSymbol::prepare(MovieClip& clip) const {
  // The stops and "added" listeners have to be in place before setTimeline() shows the first
  // frame, or its children would arrive unwatched.
  for (int frame : stopFrames_) clip.addFrameScript(frame, [](MovieClip& c) { c.stop(); });
  if (!masks_->empty()) watchMasks(clip);
  attachBehaviour(clip, behaviour_);
  clip.setTimeline(timeline_);
}

void MovieSymbol::prepare(Sprite& sprite) const {
  attachBehaviour(sprite, behaviour_);
  if (!timeline_) return;
  // A sprite has no running frames, so its items are made once, in timeline order, in their state
  // at frame 1; an item that yields no object is skipped.
  for (const TimelineInstance& inst : timeline_->instances()) {
    std::shared_ptr<DisplayObject> child;
    guardedCall("movie item", [&] { child = inst.create(); });
    if (!child) continue;
    if (!inst.name.empty()) child->setName(inst.name);
    if (const TimelineState* s = inst.stateAt(1)) MovieClip::applyState(*child, *s);
    sprite.addChild(child);
  }
  // Masks are joined after all children are added, so a mask may come before or after the child it
  // masks.
  for (const MaskPair& pair : *masks_) {
    auto masked = sprite.getChildByName(pair.masked);
    auto mask = sprite.getChildByName(pair.mask);
    if (masked && mask) masked->setMask(mask);
  }
}

}  // namespace platform
