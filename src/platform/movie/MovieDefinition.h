#pragma once
// A graphics movie as read from its file, before anything is built from it: the movie's
// facts, its library of symbols and its root timeline. Pure data; the parser fills it in
// and checks it, the library turns it into classes and timelines. See
// docs/graphics-movie.md for the file format.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/ColorTransform.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"

namespace platform {

struct SymbolDef;

// Placement and look of an item (or of a keyframe of it); unset parts keep their default
// (or, for a keyframe, the state before it).
struct DisplayStateDef {
  std::optional<double> x, y, scaleX, scaleY, rotation;  // rotation in degrees
  std::optional<Matrix> matrix;                          // instead of the five above
  std::optional<double> alpha;
  std::optional<bool> visible;
  std::optional<ColorTransform> colorTransform;
  std::optional<std::string> blendMode;
  std::optional<bool> cacheAsBitmap, mouseEnabled, mouseChildren, buttonMode;

  bool hasComponents() const { return x || y || scaleX || scaleY || rotation; }
  // The transform this state gives (identity when it gives none).
  Matrix transform() const;
};

struct KeyDef {
  int frame = 1;
  DisplayStateDef state;  // what changes at that frame
  int line = 0;
};

// One drawing call of a shape, in the display tree's drawing vocabulary.
struct DrawCommand {
  enum class Op {
    BeginFill,
    BeginGradientFill,
    BeginBitmapFill,
    EndFill,
    LineStyle,
    NoLine,
    MoveTo,
    LineTo,
    CurveTo,
    CubicCurveTo,
    DrawRect,
    DrawRoundRect,
    DrawCircle,
    DrawEllipse,
  };
  Op op = Op::MoveTo;
  std::vector<double> args;  // coordinates and sizes, in the call's order
  FillStyle fill;            // BeginFill, BeginGradientFill, BeginBitmapFill (not its bitmap)
  LineStyle line;            // LineStyle
  std::string file;          // BeginBitmapFill: the picture file
};

struct TextDef {
  double width = 100, height = 100;
  // Default text format; unset settings keep the text field's defaults.
  std::optional<std::string> font, align;
  std::optional<double> size, leading, letterSpacing, leftMargin, rightMargin, indent, blockIndent;
  std::optional<std::uint32_t> color;
  std::optional<bool> bold, italic, underline, kerning;
  bool wordWrap = false, multiline = false, input = false, selectable = true;
  bool border = false, background = false, embedFonts = false, html = false, condenseWhite = false;
  std::uint32_t borderColor = 0, backgroundColor = 0xFFFFFF;
  std::string autoSize = "none";
  int maxChars = 0;
  std::optional<std::string> restrict;
  std::string content;
};

struct BitmapDef {
  std::string file;  // relative to the movie's folder
  bool smoothing = false;
  std::string pixelSnapping = "auto";
};

struct ItemDef {
  enum class Kind { Instance, Clip, Sprite, Shape, Text, Bitmap };
  Kind kind = Kind::Instance;
  std::string name;
  DisplayStateDef state;
  std::string mask;    // the name of the sibling whose drawing clips this item
  int depth = 0;       // document order inside its timeline: higher is in front
  int firstFrame = 1;  // frames of its timeline it spans
  int lastFrame = 1;
  std::vector<KeyDef> keys;
  int line = 0;

  std::string symbol;                // Instance: the class of a library symbol
  std::shared_ptr<SymbolDef> body;   // Clip, Sprite: the inline, anonymous symbol
  std::vector<DrawCommand> drawing;  // Shape
  TextDef text;                      // Text
  BitmapDef bitmap;                  // Bitmap
};

struct FrameDef {
  std::string label;
  int first = 1;  // frame number
  int duration = 1;
  bool stop = false;  // the play head stops when it enters this frame
  int line = 0;
};

// The frames of a clip (or of the movie's root) and the items that they hold, each with
// the frames it spans.
struct TimelineDef {
  std::vector<FrameDef> frames;
  std::vector<ItemDef> items;
  int totalFrames = 1;
};

// Behaviour flags of a symbol: authored behaviour that the runtime carries out (a movie
// holds no code).
enum SymbolBehaviour : unsigned {
  kBehaviourNone = 0,
  // At its first frame, hides itself and leaves its parent.
  kRemoveOnFirstFrame = 1u << 0,
  // The same, only when it was placed fully transparent; it is then made opaque again.
  kRemoveOnFirstFrameIfTransparent = 1u << 1,
};

struct SymbolDef {
  enum class Kind { Clip, Sprite };
  Kind kind = Kind::Clip;
  std::string className;  // empty for an inline symbol
  std::string base;       // a program class that its instances are made of
  unsigned behaviour = kBehaviourNone;
  bool exported = true;  // joins the class registry
  TimelineDef timeline;  // a sprite has one frame
  int line = 0;
};

struct MovieDefinition {
  int format = 0;
  int generation = 0;
  std::optional<double> width, height, frameRate;
  std::optional<std::uint32_t> background;
  std::vector<std::shared_ptr<SymbolDef>> symbols;  // library, in document order
  std::map<std::string, const SymbolDef*, std::less<>> byClass;
  TimelineDef root;
  // Every picture file that the movie names, once each, in document order, with the
  // element and line of its first use.
  struct FileUse {
    std::string file;
    std::string element;
    int line = 0;
  };
  std::vector<FileUse> files;

  const SymbolDef* findSymbol(std::string_view className) const;
  // Adds a symbol to the library (its class must not be there yet).
  void addSymbol(std::shared_ptr<SymbolDef> symbol);
};

}  // namespace platform
