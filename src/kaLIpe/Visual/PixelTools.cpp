/*
 * Draws display elements into bitmaps, then shows them, measures them or repaints them in blocks.
 * An operation first resolves its argument with elementOf, gets a filled bitmap from showPicture
 * and draws the element on it. PixelRatio and ColorRatio hand their own fill and pixel test to the
 * shared counting loop in ratio, while GetPixel reads one pixel and PixelArt samples one per
 * block. Pictures used only for measuring are put on the element's parent and removed afterwards,
 * which is why those operations need an element that has a parent. Failures are traced and
 * answered with null, 0 or "0".
 */
#include "kaLIpe/Visual/PixelTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kaLIpe/Global/Values.h"
#include "platform/display/Matrix.h"

namespace kaLIpe {

using platform::Args;
using platform::Bitmap;
using platform::BitmapData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Matrix;
using platform::Value;

namespace {

constexpr std::uint32_t kSnapFill = 0x00000000;
constexpr std::uint32_t kRatioFill = 0x00FF0000;
constexpr std::uint32_t kRatioCheckFill = 0xFF0000;
// ColorRatio takes a pixel of exactly this colour as background, so the fill and the test must use
// the same constant.
constexpr std::uint32_t kColorFill = 0xFF5488;
constexpr std::uint32_t kGetPixelFill = 0xFFFFFFFF;
constexpr std::uint32_t kPixelArtFill = 0xFFFFFF;

// A coordinate of a point record: 0 when absent or not a number.
double coordinate(const Value& point, const char* name) {
  const double v = readMember(point, name).toNumber();
  return std::isnan(v) ? 0 : v;
}

Matrix offsetMatrix(const Value& offset) {
  return Matrix::translation(coordinate(offset, "x"), coordinate(offset, "y"));
}

// A size argument, or the default when it is nothing or not a number.
double sizeOr(const Value& size, double byDefault) {
  if (size.isNothing()) return byDefault;
  const double v = size.toNumber();
  return std::isnan(v) ? byDefault : v;
}

// A bound of ColorRatio: active only when it is a number.
bool bounded(const Value& bound, std::uint32_t channel) {
  // The NaN test is needed because any comparison with NaN is false, which would reject every
  // pixel instead of leaving the bound open. A bound of 100 accepts channel values 0 to 100.
  return !bound.isNumber() || std::isnan(bound.asNumber()) ||
         bound.asNumber() >= static_cast<double>(channel);
}

// Math.round: halves go up.
double roundHalfUp(double v) {
  // Differs from std::round on negative halves: -2.5 gives -2 here, not -3; 2.5 gives 3 in both.
  return std::floor(v + 0.5);
}

}  // namespace

const platform::ClassInfo& PixelTools::staticClassInfo() {
  static platform::ClassInfo info("PixelTools", &MiscTools::staticClassInfo(), "kaLIpe.Visual");
  // The initialiser of this static runs once, on the first call, so the operations are added to
  // the table a single time however often the class info is asked for.
  static const bool built = [] {
    OperationTable<PixelTools> t(info);
    t.add("Snap", 2, 5, [](PixelTools& p, const Args& a) {
      return p.Snap(a[0], a[1], opt(a, 2, Value::null()), opt(a, 3, Value::null()),
                    opt(a, 4, false));
    });
    t.add("PixelRatio", 1, 5, [](PixelTools& p, const Args& a) {
      return Value(p.PixelRatio(a[0], opt(a, 1, Value::null()), opt(a, 2, Value::null()),
                                opt(a, 3, Value::null()), opt(a, 4, false)));
    });
    t.add("ColorRatio", 1, 8, [](PixelTools& p, const Args& a) {
      // The three bounds default to NaN, which bounded treats as open, so a call without bounds
      // counts every pixel that is not background.
      return Value(p.ColorRatio(a[0], opt(a, 1, Value::null()), opt(a, 2, Value::null()),
                                opt(a, 3, Value::null()), opt(a, 4, NAN), opt(a, 5, NAN),
                                opt(a, 6, NAN), opt(a, 7, false)));
    });
    t.add("GetPixel", 2, 2,
          [](PixelTools& p, const Args& a) { return Value(p.GetPixel(a[0], a[1])); });
    t.add("PixelArt", 1, 7, [](PixelTools& p, const Args& a) {
      return p.PixelArt(a[0], opt(a, 1, Value::null()), opt(a, 2, Value::null()), opt(a, 3, 5),
                        opt(a, 4, Value::null()), opt(a, 5, Value::null()), opt(a, 6, "Image"));
    });
    return true;
  }();
  (void)built;
  return info;
}

PixelTools::PixelTools() = default;
PixelTools::~PixelTools() = default;

std::shared_ptr<PixelTools> PixelTools::create(const Value& link) {
  auto p = std::make_shared<PixelTools>();
  // Set-up runs after make_shared, when the object already has its owner, and construct comes
  // before the connection to the link.
  p->construct();
  p->Connexion(link);
  return p;
}

// ---- helpers ----

PixelTools::Element PixelTools::elementOf(const Value& value, const char* operation,
                                          bool needsParent) {
  auto element = value.as<DisplayObject>();
  if (!element) {
    TraceError("PixelTools", operation,
               Value("L'élément " + textOf(value) + " n'est pas un élément d'affichage."));
    return nullptr;
  }
  // Callers that put a picture on the parent ask for this check, because ratio and GetPixel use
  // the parent pointer without testing it again.
  if (needsParent && !element->parent()) {
    TraceError("PixelTools", operation,
               Value("L'élément " + element->name() + " n'est pas sur la liste d'affichage."));
    return nullptr;
  }
  return element;
}

PixelTools::Picture PixelTools::showPicture(DisplayObjectContainer* container, double width,
                                            double height, bool transparent, std::uint32_t fill,
                                            const char* operation) {
  const double w = std::trunc(width), h = std::trunc(height);
  // Sizes are tested as doubles before the cast to int, which is undefined for NaN or values out
  // of range. NaN fails the comparisons and gives no bitmap; 120.9 becomes 120, and 0.5 becomes 0
  // and is refused.
  auto data = (w >= 1 && h >= 1 && w <= BitmapData::kMaxSide && h <= BitmapData::kMaxSide)
                  ? BitmapData::create(static_cast<int>(w), static_cast<int>(h), transparent, fill)
                  : nullptr;
  if (!data) {
    TraceError("PixelTools", operation,
               Value("Impossible de créer une image de " + platform::numberToText(width) + " x " +
                     platform::numberToText(height) + " pixels."));
    return nullptr;
  }
  auto picture = std::make_shared<Bitmap>(data);
  // The container may be null, as PixelArt passes it, and then the picture is created without
  // being shown.
  if (container) container->addChild(picture);
  return picture;
}

template <class Counts>
double PixelTools::ratio(const Element& element, const Value& width, const Value& height,
                         const Value& offset, bool transparent, std::uint32_t fill, bool keep,
                         const char* operation, Counts counts) {
  // The element must have a parent here, as elementOf has checked with needsParent.
  DisplayObjectContainer* parent = element->parent();
  auto picture = showPicture(parent, sizeOr(width, element->width()),
                             sizeOr(height, element->height()), transparent, fill, operation);
  if (!picture) return 0;
  BitmapData& data = *picture->bitmapData();
  data.draw(*element, offsetMatrix(offset));
  std::size_t counted = 0;
  for (int y = 0; y < data.height(); ++y)
    for (int x = 0; x < data.width(); ++x)
      if (counts(data.getPixel32(x, y))) ++counted;
  if (!keep) parent->removeChild(picture);
  // The sides are multiplied as doubles, so a large picture cannot overflow an int, and
  // showPicture guarantees at least one pixel to divide by. In a 10 x 10 picture, 25 counted
  // pixels give 25.
  return static_cast<double>(counted) / (static_cast<double>(data.width()) * data.height()) * 100;
}

// ---- operations ----

Value PixelTools::Snap(const Value& source, const Value& target, const Value& offset,
                       const Value& size, const Value& destroy) {
  // A Boolean in the third place shifts the meaning of the arguments: it becomes the destroy flag,
  // the offset falls back to 0, 0 and the fifth argument is ignored.
  const bool offsetIsFlag = offset.isBool();
  const Value where = offsetIsFlag ? Value::null() : offset;
  const bool destroyAfter = offsetIsFlag ? offset.asBool() : destroy.toBool();
  auto element = elementOf(source, "Snap", false);
  if (!element) return Value::null();
  auto* container = target.ptr<DisplayObjectContainer>();
  if (!container) {
    TraceError("PixelTools", "Snap",
               Value("La cible " + textOf(target) + " n'est pas un conteneur d'affichage."));
    return Value::null();
  }
  // A size record without a usable width or height gives NaN, which showPicture refuses with a
  // trace.
  const double width = size.isNothing() ? element->width() : readMember(size, "width").toNumber();
  const double height =
      size.isNothing() ? element->height() : readMember(size, "height").toNumber();
  auto picture = showPicture(container, width, height, true, kSnapFill, "Snap");
  if (!picture) return Value::null();
  Matrix m = element->matrix();
  // Only the translation is replaced: scale, rotation and skew stay, while the element's place in
  // its own parent no longer shifts it inside the bitmap.
  m.tx = coordinate(where, "x");
  m.ty = coordinate(where, "y");
  picture->bitmapData()->draw(*element, m);
  // The failing paths have returned by now, so the source is destroyed only once its picture has
  // been drawn.
  if (destroyAfter) DestroyElement(source);
  return Value(picture);
}

double PixelTools::PixelRatio(const Value& element, const Value& width, const Value& height,
                              const Value& offset, const Value& check) {
  auto e = elementOf(element, "PixelRatio", true);
  if (!e) return 0;
  // Check mode needs an opaque picture that can be looked at, so it compares colours with the red
  // fill instead of testing for an empty pixel, and leaves the picture on the parent.
  if (check.toBool())
    return ratio(e, width, height, offset, false, kRatioCheckFill, true, "PixelRatio",
                 [](std::uint32_t argb) { return (argb & 0xFFFFFF) != kRatioCheckFill; });
  return ratio(e, width, height, offset, true, kRatioFill, false, "PixelRatio",
               [](std::uint32_t argb) { return argb != 0; });
}

double PixelTools::ColorRatio(const Value& element, const Value& width, const Value& height,
                              const Value& offset, const Value& red, const Value& green,
                              const Value& blue, const Value& check) {
  auto e = elementOf(element, "ColorRatio", true);
  if (!e) return 0;
  return ratio(e, width, height, offset, false, kColorFill, check.toBool(), "ColorRatio",
               [&](std::uint32_t argb) {
                 const std::uint32_t rgb = argb & 0xFFFFFF;
                 // With red bound 100 and the others open, 0x64FF00 counts since its red is 100,
                 // while 0x65FF00 does not.
                 return rgb != kColorFill && bounded(red, (rgb >> 16) & 255) &&
                        bounded(green, (rgb >> 8) & 255) && bounded(blue, rgb & 255);
               });
}

std::string PixelTools::GetPixel(const Value& element, const Value& position) {
  auto e = elementOf(element, "GetPixel", true);
  if (!e) return "0";
  DisplayObjectContainer* parent = e->parent();
  auto picture = showPicture(parent, e->width(), e->height(), true, kGetPixelFill, "GetPixel");
  if (!picture) return "0";
  BitmapData& data = *picture->bitmapData();
  // The identity matrix draws the element in its own coordinates, so the position is relative to
  // its origin, not to its parent.
  data.draw(*e, Matrix::identity());
  const double x = coordinate(position, "x"), y = coordinate(position, "y");
  // Tested before the cast, so only valid indexes reach getPixel. Position 2.7, 3.2 reads pixel 2,
  // 3; a position outside gives 0.
  const bool inside = x >= 0 && y >= 0 && x < data.width() && y < data.height();
  const std::uint32_t rgb =
      inside ? data.getPixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) : 0;
  parent->removeChild(picture);
  char text[16];
  // No padding is added, so 0x00FF00 comes out as "ff00". The buffer has ample room for the eight
  // digits of a 32-bit value.
  std::snprintf(text, sizeof text, "%x", rgb);
  return text;
}

Value PixelTools::PixelArt(const Value& element, const Value& width, const Value& height,
                           const Value& block, const Value& container, const Value& offset,
                           const Value& name) {
  auto e = elementOf(element, "PixelArt", false);
  if (!e) return Value::null();
  Value holder = container;
  // Without a container the element's root takes the picture; an element that has no root leaves
  // the holder empty and ends in the trace below.
  if (holder.isNothing()) {
    if (DisplayObject* root = e->root()) holder = Value(root->shared_from_this());
  }
  auto* target = holder.ptr<DisplayObjectContainer>();
  if (!target) {
    TraceError("PixelTools", "PixelArt",
               Value("L'élément " + e->name() + " n'est pas sur la liste d'affichage."));
    return Value::null();
  }
  const std::string key = textOf(name);
  const std::string dataKey = "Bitmap" + key;
  // The earlier picture goes before the new one is made, so if the new size is refused the
  // container is left with no picture under this name.
  if (auto earlier = readMember(holder, key).as<DisplayObject>()) {
    target->removeChild(earlier.get());
    writeMember(holder, key, Value::null());
    writeMember(holder, dataKey, Value::null());
  }
  auto picture = showPicture(nullptr, sizeOr(width, e->width()), sizeOr(height, e->height()), false,
                             kPixelArtFill, "PixelArt");
  if (!picture) return Value::null();
  BitmapData& data = *picture->bitmapData();
  writeMember(holder, dataKey, Value(picture->bitmapData()));
  writeMember(holder, key, Value(picture));
  target->addChild(picture);
  data.draw(*e, offsetMatrix(offset));

  // The blocks read the drawn picture, not the blocks already painted; the pixels are
  // written in one pass and the picture marked changed once.
  const int w = data.width(), h = data.height();
  // The lower limit of 1 keeps the block loops moving forward; a step of 0 would never end. A
  // block of 2.5 rounds to 3, and one that is not a number becomes 5.
  const int size = std::max(1, static_cast<int>(roundHalfUp(sizeOr(block, 5))));
  const int shift = static_cast<int>(roundHalfUp(size / 2.0));
  std::vector<std::uint32_t> samples;
  // The divisions round up so that a partial block at the edge is counted: a width of 12 in blocks
  // of 5 makes 3 columns.
  samples.reserve(static_cast<std::size_t>((w + size - 1) / size) * ((h + size - 1) / size));
  for (int by = 0; by < h; by += size)
    for (int bx = 0; bx < w; bx += size) samples.push_back(data.getPixel(bx + shift, by + shift));
  std::uint32_t* pixels = data.data();
  std::size_t sample = 0;
  // These loops visit the blocks in the same order as the sampling loops, which is what keeps the
  // running index on the right colour. Change both together.
  for (int by = 0; by < h; by += size)
    for (int bx = 0; bx < w; bx += size, ++sample) {
      // The alpha byte is set to opaque because whole 32-bit words are written straight into the
      // pixel buffer.
      const std::uint32_t word = 0xFF000000u | samples[sample];
      // The limits cut off blocks at the right and bottom edges: at width 12 with blocks of 5, the
      // last one fills only columns 10 and 11 and does not run into the next row.
      for (int y = by; y < std::min(h, by + size); ++y)
        std::fill(pixels + static_cast<std::size_t>(y) * w + bx,
                  pixels + static_cast<std::size_t>(y) * w + std::min(w, bx + size), word);
    }
  data.touch();
  return Value(picture);
}

}  // namespace kaLIpe
