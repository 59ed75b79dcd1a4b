/*
 * Fills a class registry with the display and geometry classes, pairing each name with its class
 * table and, where instances can be made by name, a function that makes one. Geometry makers read
 * their arguments by position and use a default for those left out.
 */
#include "platform/display/DisplayClasses.h"

#include "platform/display/GeomObjects.h"
#include "platform/display/Loader.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/value/ClassRegistry.h"

namespace platform {

namespace {
// For classes made without arguments: whatever the caller passes is ignored.
template <class T>
void add(ClassRegistry& r, const char* name) {
  r.add(name, &T::staticClassInfo(),
        [](const Args&) -> ObjectPtr { return std::make_shared<T>(); });
}
}  // namespace

void registerDisplayClasses(ClassRegistry& r) {
  add<Sprite>(r, "display.Sprite");
  add<MovieClip>(r, "display.MovieClip");
  add<Shape>(r, "display.Shape");
  add<Graphics>(r, "display.Graphics");
  add<Loader>(r, "display.Loader");
  // These three base classes get an empty maker: the registry knows their tables, but is given no
  // way to create them.
  r.add("display.DisplayObject", &DisplayObject::staticClassInfo(), {});
  r.add("display.InteractiveObject", &InteractiveObject::staticClassInfo(), {});
  r.add("display.DisplayObjectContainer", &DisplayObjectContainer::staticClassInfo(), {});
  r.add("geom.Point", &PointObject::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    return PointObject::make({argOr(a, 0, 0).toNumber(), argOr(a, 1, 0).toNumber()});
  });
  // Missing values are 0, so no arguments give an empty rectangle at the origin.
  r.add("geom.Rectangle", &RectangleObject::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    return RectangleObject::make({argOr(a, 0, 0).toNumber(), argOr(a, 1, 0).toNumber(),
                                  argOr(a, 2, 0).toNumber(), argOr(a, 3, 0).toNumber()});
  });
  // The defaults form the identity matrix 1, 0, 0, 1, 0, 0; a single argument 2 changes only the
  // first value and so doubles x.
  r.add("geom.Matrix", &MatrixObject::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    return MatrixObject::make({argOr(a, 0, 1).toNumber(), argOr(a, 1, 0).toNumber(),
                               argOr(a, 2, 0).toNumber(), argOr(a, 3, 1).toNumber(),
                               argOr(a, 4, 0).toNumber(), argOr(a, 5, 0).toNumber()});
  });
  r.add("geom.ColorTransform", &ColorTransformObject::staticClassInfo(),
        [](const Args& a) -> ObjectPtr {
          // The four multipliers come first and default to 1, then the four offsets with default
          // 0; no arguments therefore give a transform that changes nothing.
          ColorTransform ct;
          ct.redMultiplier = argOr(a, 0, 1).toNumber();
          ct.greenMultiplier = argOr(a, 1, 1).toNumber();
          ct.blueMultiplier = argOr(a, 2, 1).toNumber();
          ct.alphaMultiplier = argOr(a, 3, 1).toNumber();
          ct.redOffset = argOr(a, 4, 0).toNumber();
          ct.greenOffset = argOr(a, 5, 0).toNumber();
          ct.blueOffset = argOr(a, 6, 0).toNumber();
          ct.alphaOffset = argOr(a, 7, 0).toNumber();
          return ColorTransformObject::make(ct);
        });
}

}  // namespace platform
