/*
 * Turns parsed item definitions into factories that a timeline can call whenever it needs a fresh
 * display object. Work that is the same for every instance, such as splitting gradients, finding
 * pictures and filling the text format, is done once, when the factory is made. The factories own
 * or share what they captured, so they do not depend on the definition passed in. Placement is
 * handled apart from creation: stateOf() converts a state for the timeline, and merged() lays one
 * state over another.
 */
#include "platform/movie/MovieItems.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace platform::movieitems {

namespace {

// A drawing call with what it needs at hand, so that replaying it allocates nothing.
struct Call {
  // A full copy, so the call stays valid whatever becomes of the definition it came from.
  DrawCommand command;
  std::vector<std::uint32_t> colors;
  // Parallel to colors: index i in all three describes the same gradient stop.
  std::vector<double> alphas, ratios;
  std::shared_ptr<BitmapData> picture;
};

// Issues one recorded call on g. The operation alone decides how many arguments are read, with no
// check of the count: a CubicCurveTo needs six, a DrawCircle three. The definition must therefore
// already hold enough of them.
void replay(Graphics& g, const Call& call) {
  using Op = DrawCommand::Op;
  const DrawCommand& c = call.command;
  const auto& a = c.args;
  switch (c.op) {
    case Op::BeginFill:
      g.beginFill(c.fill.color, c.fill.alpha);
      break;
    case Op::BeginGradientFill:
      g.beginGradientFill(c.fill.kind == FillStyle::Kind::Linear ? "linear" : "radial", call.colors,
                          call.alphas, call.ratios, c.fill.matrix, c.fill.spreadMethod,
                          c.fill.interpolation, c.fill.focalPointRatio);
      break;
    case Op::BeginBitmapFill:
      g.beginBitmapFill(call.picture, c.fill.matrix, c.fill.repeat, c.fill.smooth);
      break;
    case Op::EndFill:
      g.endFill();
      break;
    case Op::LineStyle:
      g.lineStyle(c.line);
      break;
    case Op::NoLine:
      g.noLine();
      break;
    case Op::MoveTo:
      g.moveTo(a[0], a[1]);
      break;
    case Op::LineTo:
      g.lineTo(a[0], a[1]);
      break;
    case Op::CurveTo:
      g.curveTo(a[0], a[1], a[2], a[3]);
      break;
    case Op::CubicCurveTo:
      g.cubicCurveTo(a[0], a[1], a[2], a[3], a[4], a[5]);
      break;
    case Op::DrawRect:
      g.drawRect(a[0], a[1], a[2], a[3]);
      break;
    case Op::DrawRoundRect:
      g.drawRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
      break;
    case Op::DrawCircle:
      g.drawCircle(a[0], a[1], a[2]);
      break;
    case Op::DrawEllipse:
      g.drawEllipse(a[0], a[1], a[2], a[3]);
      break;
  }
}

// Gives null for a file that is not in the map; callers pass that on without an error.
std::shared_ptr<BitmapData> pictureOf(const Pictures& pictures, const std::string& file) {
  const auto it = pictures.find(file);
  return it == pictures.end() ? nullptr : it->second;
}

}  // namespace

// Prepares the calls once and shares them among all shapes the factory makes. Each shape gets its
// own Graphics, filled by replaying the calls in document order, which matters because fills and
// line styles apply to the drawing that follows them.
TimelineInstance::Factory shape(const std::vector<DrawCommand>& drawing, const Pictures& pictures) {
  auto calls = std::make_shared<std::vector<Call>>();
  calls->reserve(drawing.size());
  for (const DrawCommand& c : drawing) {
    Call call{c, {}, {}, {}, nullptr};
    // Graphics takes a gradient as three separate arrays, so each stop is split here. Commands
    // without stops leave them empty.
    for (const GradientStop& s : c.fill.stops) {
      call.colors.push_back(s.color);
      call.alphas.push_back(s.alpha);
      call.ratios.push_back(s.ratio);
    }
    if (c.op == DrawCommand::Op::BeginBitmapFill) call.picture = pictureOf(pictures, c.file);
    calls->push_back(std::move(call));
  }
  return [calls]() -> std::shared_ptr<DisplayObject> {
    auto s = std::make_shared<Shape>();
    for (const Call& call : *calls) replay(s->graphics(), call);
    return s;
  };
}

// Builds the format and a copy of the definition once; every field the factory makes is then set
// up from these two.
TimelineInstance::Factory text(const TextDef& def) {
  auto format = std::make_shared<TextFormat>();
  // Optional settings are copied as they are, so one the movie left out stays unset in the format.
  format->font = def.font;
  format->size = def.size;
  format->color = def.color;
  format->bold = def.bold;
  format->italic = def.italic;
  format->underline = def.underline;
  format->kerning = def.kerning;
  format->align = def.align;
  format->leading = def.leading;
  format->letterSpacing = def.letterSpacing;
  format->leftMargin = def.leftMargin;
  format->rightMargin = def.rightMargin;
  format->indent = def.indent;
  format->blockIndent = def.blockIndent;
  auto d = std::make_shared<const TextDef>(def);
  return [d, format]() -> std::shared_ptr<DisplayObject> {
    auto t = std::make_shared<TextField>();
    TextBox& b = t->box();
    b.setDefaultTextFormat(*format);
    b.setWordWrap(d->wordWrap);
    b.setMultiline(d->multiline);
    b.setInput(d->input);
    b.setSelectable(d->selectable);
    b.border = d->border;
    b.borderColor = d->borderColor;
    b.background = d->background;
    b.backgroundColor = d->backgroundColor;
    b.embedFonts = d->embedFonts;
    b.setCondenseWhite(d->condenseWhite);
    b.setMaxChars(d->maxChars);
    // An absent restriction leaves the field's own setting alone, whereas an empty one is still
    // passed on.
    if (d->restrict) b.setRestrict(*d->restrict);
    b.setWidth(d->width);
    b.setHeight(d->height);
    b.setAutoSize(TextBox::autoSizeFromText(d->autoSize));
    // The content goes in last, once the format and the box settings are in place.
    if (d->html)
      t->setHtmlText(d->content);
    else
      t->setText(d->content);
    return t;
  };
}

TimelineInstance::Factory bitmap(const BitmapDef& def, const Pictures& pictures) {
  // Looked up once; the bitmaps made by this factory all show the same BitmapData rather than
  // copies.
  auto picture = pictureOf(pictures, def.file);
  return [picture, def]() -> std::shared_ptr<DisplayObject> {
    return std::make_shared<Bitmap>(picture, def.pixelSnapping, def.smoothing);
  };
}

// Carries over only what the definition sets, so that a keyframe does not disturb the rest of the
// item's state.
TimelineState stateOf(const DisplayStateDef& d) {
  TimelineState s;
  // The test is needed because transform() gives identity for a state without placement: a
  // keyframe that changes only alpha would otherwise send the item back to the origin.
  if (d.matrix || d.hasComponents()) s.matrix = d.transform();
  s.alpha = d.alpha;
  s.visible = d.visible;
  s.colorTransform = d.colorTransform;
  // These settings have no field of their own in TimelineState and travel as name and value pairs.
  if (d.blendMode) s.properties.emplace_back("blendMode", Value(*d.blendMode));
  if (d.cacheAsBitmap) s.properties.emplace_back("cacheAsBitmap", Value(*d.cacheAsBitmap));
  if (d.mouseEnabled) s.properties.emplace_back("mouseEnabled", Value(*d.mouseEnabled));
  if (d.mouseChildren) s.properties.emplace_back("mouseChildren", Value(*d.mouseChildren));
  if (d.buttonMode) s.properties.emplace_back("buttonMode", Value(*d.buttonMode));
  return s;
}

// Lays `over` on a copy of `base`, part by part. With x 10 and alpha 0.5 below and only alpha 1
// above, the result has x 10 and alpha 1.
DisplayStateDef merged(DisplayStateDef base, const DisplayStateDef& over) {
  auto take = [](auto& to, const auto& from) {
    // Tests whether a value is present, not what it is, so visible false or alpha 0 still replaces
    // the earlier one.
    if (from) to = from;
  };
  take(base.x, over.x);
  take(base.y, over.y);
  take(base.scaleX, over.scaleX);
  take(base.scaleY, over.scaleY);
  take(base.rotation, over.rotation);
  take(base.matrix, over.matrix);
  take(base.alpha, over.alpha);
  take(base.visible, over.visible);
  take(base.colorTransform, over.colorTransform);
  take(base.blendMode, over.blendMode);
  take(base.cacheAsBitmap, over.cacheAsBitmap);
  take(base.mouseEnabled, over.mouseEnabled);
  take(base.mouseChildren, over.mouseChildren);
  take(base.buttonMode, over.buttonMode);
  return base;
}

}  // namespace platform::movieitems
