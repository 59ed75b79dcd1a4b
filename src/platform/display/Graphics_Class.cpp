// The class table of vector drawings.
#include <cmath>

#include "platform/display/GeomObjects.h"
#include "platform/display/Graphics.h"
#include "platform/value/List.h"

namespace platform {

namespace {
using G = Graphics;

// A missing argument and one that holds nothing both yield def, so with def = 3 a call that stops
// short and a call that passes nothing there each give 3. The value is fetched before the size
// test, which relies on arg accepting an index past the end.
double n(const Args& a, std::size_t i, double def = 0) {
  const Value& v = arg(a, i);
  return i < a.size() && !v.isNothing() ? v.toNumber() : def;
}

// Converts each item of a List with conv, in order. A value that is not a List gives an empty
// vector instead of an error, so callers can't tell a wrong type from an empty list.
template <class T, class F>
std::vector<T> listOf(const Value& v, F conv) {
  std::vector<T> out;
  if (auto* l = v.ptr<List>())
    for (const auto& item : l->items()) out.push_back(conv(item));
  return out;
}

// An omitted matrix becomes a default-constructed Matrix; anything else goes through
// MatrixObject::from.
Matrix matrixArg(const Args& a, std::size_t i) {
  const Value& v = arg(a, i);
  return v.isNothing() ? Matrix{} : MatrixObject::from(v);
}

std::string textArg(const Args& a, std::size_t i, const char* def) {
  const Value& v = arg(a, i);
  return v.isNothing() ? std::string(def) : v.toText();
}
}  // namespace

// Builds the table once: info and built are function-local statics, so the first call runs the
// lambda and later calls just return info. The two numbers closing each def match the fewest and
// most arguments its body reads; beginGradientFill needs 4 and reads up to index 7, hence 4, 8.
const ClassInfo& Graphics::staticClassInfo() {
  static ClassInfo info("Graphics", &Object::staticClassInfo(), "display", false);
  static const bool built = [] {
    info.def<G>(
        {"clear"},
        [](G& g, const Args&) {
          g.clear();
          return Value();
        },
        0, 0);
    info.def<G>(
        {"beginFill"},
        [](G& g, const Args& a) {
          g.beginFill(arg(a, 0).toUint32(), n(a, 1, 1));
          return Value();
        },
        1, 2);
    info.def<G>(
        {"beginGradientFill"},
        [](G& g, const Args& a) {
          // The three lists are converted independently, and nothing here makes their lengths
          // agree.
          auto colors =
              listOf<std::uint32_t>(arg(a, 1), [](const Value& v) { return v.toUint32(); });
          auto alphas = listOf<double>(arg(a, 2), [](const Value& v) { return v.toNumber(); });
          auto ratios = listOf<double>(arg(a, 3), [](const Value& v) { return v.toNumber(); });
          g.beginGradientFill(arg(a, 0).toText(), colors, alphas, ratios, matrixArg(a, 4),
                              textArg(a, 5, "pad"), textArg(a, 6, "rgb"), n(a, 7, 0));
          return Value();
        },
        4, 8);
    info.def<G>(
        {"beginBitmapFill"},
        [](G& g, const Args& a) {
          // A first argument that is not an object is passed on as null. The third argument counts
          // as true when left out, so it needs argOr rather than plain arg.
          g.beginBitmapFill(arg(a, 0).isObject() ? arg(a, 0).asObject() : nullptr, matrixArg(a, 1),
                            argOr(a, 2, true).toBool(), arg(a, 3).toBool());
          return Value();
        },
        1, 4);
    info.def<G>(
        {"endFill"},
        [](G& g, const Args&) {
          g.endFill();
          return Value();
        },
        0, 0);
    info.def<G>(
        {"lineStyle"},
        [](G& g, const Args& a) {
          // NAN stands for "no thickness given", which keeps an omitted thickness apart from 0:
          // the first removes the line, the second still sets a style. A thickness that converts
          // to NaN also removes the line. The test must come before the clamp, since std::clamp
          // lets NaN through.
          const double thickness = n(a, 0, NAN);
          if (std::isnan(thickness)) {
            g.noLine();
            return Value();
          }
          LineStyle s;
          s.thickness = std::clamp(thickness, 0.0, 255.0);
          // Keeps the low 24 bits, so 0xFF112233 becomes 0x112233; opacity comes from the separate
          // alpha argument.
          s.color = arg(a, 1).toUint32() & 0xFFFFFF;
          s.alpha = std::clamp(n(a, 2, 1), 0.0, 1.0);
          s.pixelHinting = arg(a, 3).toBool();
          s.scaleMode = textArg(a, 4, "normal");
          s.caps = textArg(a, 5, "round");
          s.joints = textArg(a, 6, "round");
          s.miterLimit = n(a, 7, 3);
          g.lineStyle(s);
          return Value();
        },
        0, 8);
    info.def<G>(
        {"moveTo"},
        [](G& g, const Args& a) {
          g.moveTo(n(a, 0), n(a, 1));
          return Value();
        },
        2, 2);
    info.def<G>(
        {"lineTo"},
        [](G& g, const Args& a) {
          g.lineTo(n(a, 0), n(a, 1));
          return Value();
        },
        2, 2);
    info.def<G>(
        {"curveTo"},
        [](G& g, const Args& a) {
          g.curveTo(n(a, 0), n(a, 1), n(a, 2), n(a, 3));
          return Value();
        },
        4, 4);
    info.def<G>(
        {"cubicCurveTo"},
        [](G& g, const Args& a) {
          g.cubicCurveTo(n(a, 0), n(a, 1), n(a, 2), n(a, 3), n(a, 4), n(a, 5));
          return Value();
        },
        6, 6);
    info.def<G>(
        {"drawRect"},
        [](G& g, const Args& a) {
          g.drawRect(n(a, 0), n(a, 1), n(a, 2), n(a, 3));
          return Value();
        },
        4, 4);
    info.def<G>(
        {"drawRoundRect"},
        [](G& g, const Args& a) {
          // The -1 tells drawRoundRect that the sixth argument was left out, which a default of 0
          // could not do because 0 can be passed as a real size.
          g.drawRoundRect(n(a, 0), n(a, 1), n(a, 2), n(a, 3), n(a, 4), n(a, 5, -1));
          return Value();
        },
        5, 6);
    info.def<G>(
        {"drawCircle"},
        [](G& g, const Args& a) {
          g.drawCircle(n(a, 0), n(a, 1), n(a, 2));
          return Value();
        },
        3, 3);
    info.def<G>(
        {"drawEllipse"},
        [](G& g, const Args& a) {
          g.drawEllipse(n(a, 0), n(a, 1), n(a, 2), n(a, 3));
          return Value();
        },
        4, 4);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
