#pragma once
// One symbol of a loaded movie, ready to make instances: a timeline clip or a sprite,
// with the class its instances answer to (the symbol's class name, a subclass of
// MovieClip or Sprite), its timeline, the masks and stops of its frames and its
// behaviour flags. An inline clip of a timeline is an anonymous symbol whose instances
// are plain MovieClip or Sprite objects. Symbols are shared by every instance made from
// them and by the class registry, and stay as long as either needs them.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Timeline.h"
#include "platform/movie/MovieDefinition.h"
#include "platform/value/Object.h"

namespace platform {

class DisplayObject;
class MovieClip;
class Sprite;

class MovieSymbol : public std::enable_shared_from_this<MovieSymbol> {
 public:
  struct MaskPair {
    std::string masked;  // child names in the symbol's timeline
    std::string mask;
  };

  // `className` empty: an inline symbol.
  MovieSymbol(SymbolDef::Kind kind, std::string className, std::string base, unsigned behaviour,
              std::string movieUrl);
  MovieSymbol(const MovieSymbol&) = delete;
  MovieSymbol& operator=(const MovieSymbol&) = delete;

  SymbolDef::Kind kind() const noexcept { return kind_; }
  bool isClip() const noexcept { return kind_ == SymbolDef::Kind::Clip; }
  const std::string& className() const noexcept { return className_; }
  bool isInline() const noexcept { return className_.empty(); }
  // A program class its instances are made of ("" for none).
  const std::string& base() const noexcept { return base_; }
  unsigned behaviour() const noexcept { return behaviour_; }
  const std::string& movieUrl() const noexcept { return movieUrl_; }
  // The class of its own instances: its class name under MovieClip or Sprite (for an
  // inline symbol, MovieClip's or Sprite's own).
  const ClassInfo& classInfo() const noexcept { return *info_; }

  // Set once by the library, before any instance is made.
  void setContent(std::shared_ptr<const Timeline> timeline, std::vector<MaskPair> masks,
                  std::vector<int> stopFrames);
  const std::shared_ptr<const Timeline>& timeline() const noexcept { return timeline_; }
  const std::vector<MaskPair>& masks() const noexcept { return *masks_; }
  const std::vector<int>& stopFrames() const noexcept { return stopFrames_; }

  // A new instance: of the base class when it names a program class of the right kind
  // (else, with a trace, of the symbol's own class), showing its first frame.
  std::shared_ptr<DisplayObject> create() const;
  // Gives a clip made elsewhere (a movie's root, a base class object) this symbol's
  // frames: stops, masks and behaviour first, then the timeline at its first frame.
  void prepare(MovieClip& clip) const;
  // Gives a sprite its items, masks and behaviour.
  void prepare(Sprite& sprite) const;

 private:
  std::shared_ptr<DisplayObject> createOwn() const;
  std::shared_ptr<DisplayObject> createFromBase() const;
  void watchMasks(DisplayObject& holder) const;

  SymbolDef::Kind kind_;
  std::string className_;
  std::string base_;
  unsigned behaviour_;
  std::string movieUrl_;
  std::unique_ptr<ClassInfo> ownInfo_;
  const ClassInfo* info_;
  std::shared_ptr<const Timeline> timeline_;
  std::shared_ptr<const std::vector<MaskPair>> masks_;
  std::vector<int> stopFrames_;
};


}  // namespace platform
