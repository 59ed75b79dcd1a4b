/*
 * Fills a class registry with names, each tied to its class info and to a factory that builds the
 * object from script arguments. The factories read arguments by position and put in defaults for
 * some that are left out, so the order of the arg() indexes is what scripts depend on.
 */
#include "platform/graphics/DrawClasses.h"

#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/ScriptError.h"

namespace platform {

void registerDrawClasses(ClassRegistry& r) {
  r.add("display.BitmapData", &BitmapData::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    // NaN and infinity have no defined conversion to int, so they become 0 and create() judges the
    // size. When it answers null, the script gets an ArgumentError in place of a null object.
    const double w = arg(a, 0).toNumber(), h = arg(a, 1).toNumber();
    auto b = BitmapData::create(std::isfinite(w) ? static_cast<int>(w) : 0,
                                std::isfinite(h) ? static_cast<int>(h) : 0,
                                argOr(a, 2, true).toBool(), argOr(a, 3, 0xFFFFFFFFu).toUint32());
    if (!b) throw ScriptError("Invalid BitmapData.", ScriptError::Type::ArgumentError);
    return b;
  });
  r.add("display.Bitmap", &Bitmap::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    return std::make_shared<Bitmap>(arg(a, 0).as<BitmapData>(), argOr(a, 1, "auto").toText(),
                                    arg(a, 2).toBool());
  });
  r.add("text.TextField", &TextField::staticClassInfo(),
        [](const Args&) -> ObjectPtr { return std::make_shared<TextField>(); });
  r.add("text.TextFormat", &TextFormat::staticClassInfo(),
        [](const Args& a) -> ObjectPtr { return TextFormat::fromArgs(a); });
  r.add("text.StyleSheet", &StyleSheet::staticClassInfo(),
        [](const Args&) -> ObjectPtr { return std::make_shared<StyleSheet>(); });
  // The factory is empty: the entry ties the name to its class info but holds nothing to build an
  // instance with.
  r.add("text.TextLineMetrics", &TextLineMetrics::staticClassInfo(), {});
}

}  // namespace platform
