// The drawing of a <shape>: one element per drawing call, and <path> data.

#include <cctype>
#include <cmath>

#include "platform/movie/MovieParserState.h"

namespace platform::movieparse {

namespace {

using Op = DrawCommand::Op;

const Names kNone = {};
// Shared by moveTo and lineTo.
const Names kPoint = {"x", "y"};

// Reads required numbers into the command's arguments, in order.
bool args(const Element& e, std::initializer_list<const char*> names, DrawCommand& c) {
  // The order of names becomes the order of c.args, and later code finds the values by index, so
  // the two must change together.
  for (const char* n : names) {
    double v = 0;
    if (!e.number(n, v, true)) return false;
    c.args.push_back(v);
  }
  return true;
}

// The numbers in which are positions in c.args, so args() must have filled them first.
bool nonNegative(const Element& e, DrawCommand& c, std::initializer_list<std::size_t> which) {
  for (std::size_t i : which)
    if (c.args[i] < 0) return e.fail("sizes must not be negative");
  return true;
}

// Reads all lists first, fills in the missing ones, checks them against each other and only then
// builds the stops, so that one index is valid in colors, alphas and ratios alike.
bool gradient(const Element& e, DrawCommand& c) {
  static const Names names = {"type",
                              "colors",
                              "alphas",
                              "ratios",
                              "box",
                              "matrix",
                              "spreadMethod",
                              "interpolationMethod",
                              "focalPointRatio"};
  if (!e.only({&names})) return false;
  std::string type;
  // text() enforces that type is present, because choice() accepts an absent attribute.
  if (!e.text("type", type, true) || !e.choice("type", type, {"linear", "radial"})) return false;
  std::vector<std::uint32_t> colors;
  std::vector<double> alphas, ratios, box;
  std::optional<Matrix> matrix;
  // colors() would quietly leave the list empty if the attribute were absent, so its presence is
  // asked for here.
  if (!e.has("colors")) return e.fail("the attribute colors is required");
  if (!e.colors("colors", colors) || !e.numbers("alphas", alphas, 1, 15) ||
      !e.numbers("ratios", ratios, 1, 15) || !e.numbers("box", box, 2, 5) ||
      !e.matrix("matrix", matrix))
    return false;
  if (colors.size() > 15) return e.fail("a gradient holds at most 15 colours");
  if (!e.has("alphas")) alphas.assign(colors.size(), 1);
  // Missing ratios are spread evenly over 0 to 255: three colours get 0, 127.5 and 255. A single
  // colour gets 0, which also avoids dividing by zero.
  if (!e.has("ratios"))
    for (std::size_t i = 0; i < colors.size(); ++i)
      ratios.push_back(colors.size() == 1 ? 0 : 255.0 * i / (colors.size() - 1));
  if (alphas.size() != colors.size() || ratios.size() != colors.size())
    return e.fail("colors, alphas and ratios must hold as many values each");
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (alphas[i] < 0 || alphas[i] > 1) return e.fail("alphas must lie between 0 and 1");
    if (ratios[i] < 0 || ratios[i] > 255) return e.fail("ratios must lie between 0 and 255");
    // Equal neighbours are accepted and make a hard edge: 0, 128, 128, 255 passes, while 0, 128,
    // 100 fails.
    if (i && ratios[i] < ratios[i - 1]) return e.fail("ratios must not decrease");
  }
  if (!box.empty() && matrix) return e.fail("box cannot be given with matrix");
  c.fill.kind = type == "linear" ? FillStyle::Kind::Linear : FillStyle::Kind::Radial;
  for (std::size_t i = 0; i < colors.size(); ++i)
    c.fill.stops.push_back(GradientStop{colors[i], alphas[i], ratios[i]});
  if (!box.empty()) {
    // Two to five values may be given and the rest become 0. The third is an angle in degrees,
    // turned into radians here: "100 50 90" gives 100, 50, pi/2, 0, 0.
    box.resize(5, 0);
    c.fill.matrix = Graphics::gradientBox(box[0], box[1], box[2] * M_PI / 180, box[3], box[4]);
  } else if (matrix) {
    c.fill.matrix = *matrix;
  }
  // These three are optional; an absent one leaves the default already in c.fill.
  return e.choice("spreadMethod", c.fill.spreadMethod, {"pad", "reflect", "repeat"}) &&
         e.choice("interpolationMethod", c.fill.interpolation, {"rgb", "linearRGB"}) &&
         e.numberIn("focalPointRatio", c.fill.focalPointRatio, -1, 1);
}

bool lineStyle(const Element& e, DrawCommand& c) {
  static const Names names = {"thickness", "color", "alpha",  "pixelHinting",
                              "scaleMode", "caps",  "joints", "miterLimit"};
  if (!e.only({&names})) return false;
  // With no attributes at all the element switches the line off. Any other setting without
  // thickness is refused instead of being dropped silently.
  if (!e.has("thickness")) {
    if (e.node().first_attribute())
      return e.fail("a line style without thickness means no line and takes no other setting");
    c.op = Op::NoLine;
    return true;
  }
  LineStyle& l = c.line;
  return e.numberIn("thickness", l.thickness, 0, 255) && e.color("color", l.color) &&
         e.numberIn("alpha", l.alpha, 0, 1) && e.flag("pixelHinting", l.pixelHinting) &&
         e.choice("scaleMode", l.scaleMode, {"normal", "none", "horizontal", "vertical"}) &&
         e.choice("caps", l.caps, {"round", "none", "square"}) &&
         e.choice("joints", l.joints, {"round", "miter", "bevel"}) &&
         e.numberIn("miterLimit", l.miterLimit, 1, 255);
}

// SVG-like absolute path data: M, L, H, V, Q, C and Z, numbers apart by blanks or commas.
bool pathData(const Element& e, std::vector<DrawCommand>& out) {
  static const Names names = {"d"};
  std::string d;
  if (!e.only({&names}) || !e.text("d", d, true)) return false;
  std::size_t i = 0;
  // The command that the next numbers belong to; 0 means that a letter must come first. It stays
  // set after its numbers, so "L 1 2 3 4" draws two lines.
  char command = 0;
  // The pen is the end of the last segment, needed by H and V, which give one coordinate only. The
  // start is the point of the last M, to which Z returns.
  double penX = 0, penY = 0, startX = 0, startY = 0;
  bool started = false;
  auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  auto number = [&](double& v) {
    skip();
    std::size_t end = i;
    while (end < d.size() && (std::isdigit(static_cast<unsigned char>(d[end])) || d[end] == '.' ||
                              d[end] == '-' || d[end] == '+' || d[end] == 'e' || d[end] == 'E')) {
      // A sign ends the number unless it is its first character or follows an exponent letter. So
      // "10-5" is read as 10 and -5, while "1e-3" stays one number.
      if ((d[end] == '-' || d[end] == '+') && end > i && d[end - 1] != 'e' && d[end - 1] != 'E')
        break;
      ++end;
    }
    // The run of characters is only a candidate; parseNumber rejects one such as "1.2.3".
    // Positions in messages count from 1.
    if (end == i || !parseNumber(std::string_view(d).substr(i, end - i), v))
      return e.fail("path data: a number is expected at character " + std::to_string(i + 1));
    i = end;
    return true;
  };
  auto emit = [&](Op op, std::vector<double> a) {
    DrawCommand c;
    c.op = op;
    c.args = std::move(a);
    out.push_back(std::move(c));
  };
  for (;;) {
    skip();
    if (i >= d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[i]))) {
      command = d[i++];
      if (std::string_view("MLHVQCZ").find(command) == std::string_view::npos)
        return e.fail(std::string("path data: unknown command ") + command +
                      " (absolute M, L, H, V, Q, C and Z only)");
      // The pen has no position before the first M, so any other command is refused until then.
      if (command != 'M' && !started) return e.fail("path data must begin with M");
      if (command == 'Z') {
        emit(Op::LineTo, {startX, startY});
        penX = startX;
        penY = startY;
        // Z takes no numbers, so a number right after it is an error. A new letter may follow, and
        // drawing then goes on from the start point.
        command = 0;
        continue;
      }
    } else if (!command) {
      return e.fail("path data: a command is expected at character " + std::to_string(i + 1));
    }
    // Six places are enough for C, the command with the most numbers.
    double a[6] = {0, 0, 0, 0, 0, 0};
    const int count = command == 'H' || command == 'V' ? 1
                      : command == 'Q'                 ? 4
                      : command == 'C'                 ? 6
                                                       : 2;
    // A command with too few numbers fails here, before anything is emitted for it.
    for (int k = 0; k < count; ++k)
      if (!number(a[k])) return false;
    switch (command) {
      case 'M':
        emit(Op::MoveTo, {a[0], a[1]});
        startX = penX = a[0];
        startY = penY = a[1];
        started = true;
        // "M 0 0 10 0" is therefore a move to (0,0) and a line to (10,0), and a second pair never
        // moves the start point.
        command = 'L';  // further pairs are lines
        break;
      case 'L':
        emit(Op::LineTo, {a[0], a[1]});
        penX = a[0], penY = a[1];
        break;
      case 'H':
        emit(Op::LineTo, {a[0], penY});
        penX = a[0];
        break;
      case 'V':
        emit(Op::LineTo, {penX, a[0]});
        penY = a[0];
        break;
      case 'Q':
        emit(Op::CurveTo, {a[0], a[1], a[2], a[3]});
        penX = a[2], penY = a[3];
        break;
      case 'C':
        emit(Op::CubicCurveTo, {a[0], a[1], a[2], a[3], a[4], a[5]});
        penX = a[4], penY = a[5];
        break;
    }
  }
  // Reached with d made only of blanks or commas; an absent or empty d was already refused by
  // text().
  if (!started) return e.fail("path data is empty");
  return true;
}

// Each branch checks attribute names first, then reads the values into c, which is appended only
// when the whole element is valid. A new drawing call needs its branch here, with its arguments in
// the order its Op is read.
bool command(State& st, const Element& e, std::vector<DrawCommand>& out) {
  const std::string n = e.name();
  DrawCommand c;
  if (n == "beginFill") {
    static const Names names = {"color", "alpha"};
    c.op = Op::BeginFill;
    c.fill.kind = FillStyle::Kind::Solid;
    if (!e.only({&names}) || !e.color("color", c.fill.color) ||
        !e.numberIn("alpha", c.fill.alpha, 0, 1))
      return false;
  } else if (n == "beginGradientFill") {
    c.op = Op::BeginGradientFill;
    if (!gradient(e, c)) return false;
  } else if (n == "beginBitmapFill") {
    static const Names names = {"file", "matrix", "repeat", "smooth"};
    c.op = Op::BeginBitmapFill;
    c.fill.kind = FillStyle::Kind::Bitmap;
    std::optional<Matrix> m;
    if (!e.only({&names}) || !e.text("file", c.file, true) || !e.matrix("matrix", m) ||
        !e.flag("repeat", c.fill.repeat) || !e.flag("smooth", c.fill.smooth))
      return false;
    if (m) c.fill.matrix = *m;
    // Noted only after the attributes have passed, so a faulty element adds no file to the movie's
    // list.
    if (!st.noteFile(e, c.file)) return false;
  } else if (n == "endFill") {
    c.op = Op::EndFill;
    if (!e.only({&kNone})) return false;
  } else if (n == "lineStyle") {
    c.op = Op::LineStyle;
    if (!lineStyle(e, c)) return false;
  } else if (n == "moveTo" || n == "lineTo") {
    c.op = n == "moveTo" ? Op::MoveTo : Op::LineTo;
    if (!e.only({&kPoint}) || !args(e, {"x", "y"}, c)) return false;
  } else if (n == "curveTo") {
    static const Names names = {"cx", "cy", "x", "y"};
    c.op = Op::CurveTo;
    if (!e.only({&names}) || !args(e, {"cx", "cy", "x", "y"}, c)) return false;
  } else if (n == "cubicCurveTo") {
    static const Names names = {"c1x", "c1y", "c2x", "c2y", "x", "y"};
    c.op = Op::CubicCurveTo;
    if (!e.only({&names}) || !args(e, {"c1x", "c1y", "c2x", "c2y", "x", "y"}, c)) return false;
  } else if (n == "drawRect" || n == "drawEllipse") {
    static const Names names = {"x", "y", "width", "height"};
    c.op = n == "drawRect" ? Op::DrawRect : Op::DrawEllipse;
    // Positions 2 and 3 are width and height; x and y may be negative.
    if (!e.only({&names}) || !args(e, {"x", "y", "width", "height"}, c) ||
        !nonNegative(e, c, {2, 3}))
      return false;
  } else if (n == "drawRoundRect") {
    static const Names names = {"x", "y", "width", "height", "ellipseWidth", "ellipseHeight"};
    c.op = Op::DrawRoundRect;
    if (!e.only({&names}) || !args(e, {"x", "y", "width", "height", "ellipseWidth"}, c))
      return false;
    // ellipseHeight is optional and falls back to ellipseWidth, at position 4, so the command
    // always ends up with six arguments.
    double eh = c.args[4];
    if (!e.number("ellipseHeight", eh)) return false;
    c.args.push_back(eh);
    if (!nonNegative(e, c, {2, 3, 4, 5})) return false;
  } else if (n == "drawCircle") {
    static const Names names = {"x", "y", "radius"};
    c.op = Op::DrawCircle;
    if (!e.only({&names}) || !args(e, {"x", "y", "radius"}, c) || !nonNegative(e, c, {2}))
      return false;
  } else if (n == "path") {
    // Returns directly because pathData() appends its own commands, usually several; falling
    // through would add the empty c as well.
    return pathData(e, out);
  } else {
    return e.fail("<" + n + "> is not a drawing call of a <shape>");
  }
  out.push_back(std::move(c));
  return true;
}

}  // namespace

// Appends the commands in document order and stops at the first bad child. Comments between the
// calls are skipped, and text is reported at the shape itself.
bool readDrawing(State& st, pugi::xml_node shape, std::vector<DrawCommand>& out) {
  for (const pugi::xml_node child : shape.children()) {
    if (child.type() != pugi::node_element) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        return st.fail(shape, "a <shape> holds drawing calls, not text");
      continue;
    }
    // A key child is neither a drawing call nor an error here, so it must be passed over before
    // command() would refuse it.
    if (std::string_view(child.name()) == "key") continue;
    if (!command(st, Element(st, child), out)) return false;
  }
  return true;
}

}  // namespace platform::movieparse
