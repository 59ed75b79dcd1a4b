// Former geometry of the legacy layer: moves along an angle, the push away from an element,
// where a move would lead, the overlap test along one axis and the direction test. Each
// counts its use with the owner first, and the former operations it runs too.
#include <cmath>
#include <limits>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

void MiscTools_Obsolete::registerFormerGeometryOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  // The direction second and the force third; one degree is added by default.
  addFormer(info, "GoDirection", 1, 4, [](T& layer, const Args& a) {
    return layer.copy_->SetDirectionTo(arg(a, 0), opt(a, 2, 1), arg(a, 1), opt(a, 3, 1));
  });

  addFormer(info, "Repulse", 2, 3, [](T& layer, const Args& a) {
    const Value angle = layer.callMethod("RegardTo", {arg(a, 1), arg(a, 0)});
    layer.callMethod("GoDirection", {arg(a, 0), angle, opt(a, 2, 50)});
    return Value();
  });

  addFormer(info, "GoAngle", 2, 5, [](T& layer, const Args& a) {
    const std::string axis = textOf(arg(a, 0));
    if (axis != "x" && axis != "y") {
      layer.traceErreur(
          "GoAngle",
          Value("La fonction ne peut recevoir comme premier argument que \"x\" ou \"y\""));
      return Value(std::numeric_limits<double>::quiet_NaN());
    }
    const Value at(
        platform::makeRecord({{"x", numberOf(arg(a, 1), "x")}, {"y", numberOf(arg(a, 1), "y")}}));
    layer.callMethod("GoDirection", {at, opt(a, 2, 0), opt(a, 3, 1), opt(a, 4, 1)});
    return at.get(axis);
  });

  addFormer(info, "Exceed", 2, 7, [](T&, const Args& a) {
    const Value first = arg(a, 0), second = arg(a, 1);
    const std::string axis = textOf(opt(a, 2, "x"));
    const std::string check = textOf(opt(a, 3, "Double"));
    const double d = opt(a, 4, 2).toNumber();
    const double addFirst = opt(a, 5, 0).toNumber(), addSecond = opt(a, 6, 0).toNumber();
    const std::string size = axis == "x" ? "width" : "height";
    const double p1 = numberOf(first, axis), s1 = numberOf(first, size) / d;
    const double p2 = numberOf(second, axis), s2 = numberOf(second, size) / d;
    const bool after = p1 + s1 + addFirst > p2 - s2 + addSecond;
    const bool before = p1 - s1 + addFirst < p2 + s2 + addSecond;
    if (check == "Double") return Value(after && before);
    if (check == "Avant") return Value(before);
    if (check == "Apres") return Value(after);
    return Value(false);
  });

  addFormer(info, "InDirection", 2, 3, [](T& layer, const Args& a) {
    const Value clip = arg(a, 0), bump = opt(a, 2, 10);
    const double angle = layer.callMethod("RegardTo", {clip, arg(a, 1)}).toNumber();
    const double rotation = numberOf(clip, "rotation"), b = bump.toNumber();
    const bool near = layer.callMethod("NearEgal", {Value(rotation), Value(angle), bump}).toBool();
    if (rotation - b >= -180 && rotation + b <= 180) return Value(near);
    if (rotation + b > 180) return Value(near || rotation + b - 360 > angle);
    return Value(near || rotation - b + 360 < angle);
  });
}

}  // namespace kaLIpe
