#pragma once
// The service that draws display elements into bitmaps: a snapshot of an element shown in
// a container (`Snap`), the share of an element's box that is drawn (`PixelRatio`) or that
// lies under channel bounds (`ColorRatio`), one pixel's colour (`GetPixel`) and a
// pixelation (`PixelArt`).
//
// Construction: `PixelTools::create(link)`.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"

namespace kaLIpe {

class PixelTools : public MiscTools {
  PLATFORM_OBJECT(PixelTools)
 public:
  static std::shared_ptr<PixelTools> create(const Value& link = Value::null());
  PixelTools();
  ~PixelTools() override;

  // Draws the source with its own scale, rotation and skew, its origin on the offset, into
  // a transparent bitmap of the size (default: the source's width and height) shown on top
  // of the target's children. A Boolean in the offset's place is the destroy flag; with it
  // the source is destroyed after drawing. Null when nothing could be drawn (traced).
  Value Snap(const Value& source, const Value& target, const Value& offset = Value::null(),
             const Value& size = Value::null(), const Value& destroy = false);
  // Percentage of the pixels of the element's box (drawn at the offset, untransformed) that
  // hold anything; in check mode the counting picture (red where nothing is) stays shown.
  double PixelRatio(const Value& element, const Value& width = Value::null(),
                    const Value& height = Value::null(), const Value& offset = Value::null(),
                    const Value& check = false);
  // Percentage of the pixels of the box whose channels are each at most the bound given as a
  // number (a bound that is not a number is open); the background is never counted.
  double ColorRatio(const Value& element, const Value& width = Value::null(),
                    const Value& height = Value::null(), const Value& offset = Value::null(),
                    const Value& red = NAN, const Value& green = NAN, const Value& blue = NAN,
                    const Value& check = false);
  // The colour of one pixel of the element drawn on white, as lower-case hexadecimal
  // without leading zeros ("0" outside the element's box).
  std::string GetPixel(const Value& element, const Value& position);
  // Draws the element at the offset into a white picture of the size, then paints each
  // square block of `block` pixels with the colour at its corner plus round(block / 2).
  // The picture is kept on the container (default: the element's root) under the name,
  // its bitmap data under "Bitmap" + name; an earlier one of that name is taken away.
  Value PixelArt(const Value& element, const Value& width = Value::null(),
                 const Value& height = Value::null(), const Value& block = 5,
                 const Value& container = Value::null(), const Value& offset = Value::null(),
                 const Value& name = "Image");

 private:
  using Element = std::shared_ptr<platform::DisplayObject>;
  using Picture = std::shared_ptr<platform::Bitmap>;

  // The element, or null with an error trace of the operation.
  Element elementOf(const Value& value, const char* operation, bool needsParent);
  // A bitmap element of the size shown on top of the container's children; null when the
  // size cannot be held (traced).
  Picture showPicture(platform::DisplayObjectContainer* container, double width, double height,
                      bool transparent, std::uint32_t fill, const char* operation);
  // Draws the element at the offset into a picture on top of its parent; the picture is
  // taken away again unless `keep`. Answers the percentage of pixels that `counts`.
  template <class Counts>
  double ratio(const Element& element, const Value& width, const Value& height, const Value& offset,
               bool transparent, std::uint32_t fill, bool keep, const char* operation,
               Counts counts);
};

}  // namespace kaLIpe
