/*
 * Turns a movie definition into indented text on a stream, reading the definition and changing
 * nothing. The printing functions build their lines from small helpers that return strings, and
 * the symbol list and the tree describe an item through the same helper, so a change there shows
 * in both. The tree is found by walking definitions from the root and looking symbols up by name;
 * no display objects are made. No state is kept between calls, so the parts can be printed alone
 * or in any order.
 */
#include "MovieReport.h"

#include <cstdio>
#include <string>

#include "platform/movie/MovieFormat.h"
#include "platform/value/Value.h"

namespace movieinfo {

using platform::FrameDef;
using platform::ItemDef;
using platform::MovieDefinition;
using platform::SymbolDef;
using platform::TimelineDef;

namespace {

// The buffer holds exactly '#', six digits and the closing zero. The mask keeps it to six digits:
// 0xFF336699 gives "#336699".
std::string hex(std::uint32_t c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%06X", c & 0xFFFFFF);
  return s;
}

std::string num(double v) {
  return platform::numberToText(v);
}

// Each name brings its own leading space, so the caller writes the word before it without one.
// Bits other than these two add nothing.
std::string behaviourText(unsigned b) {
  std::string s;
  if (b & platform::kRemoveOnFirstFrame) s += " removeOnFirstFrame";
  if (b & platform::kRemoveOnFirstFrameIfTransparent) s += " removeOnFirstFrameIfTransparent";
  return s;
}

std::string kindText(const SymbolDef& s) {
  return s.kind == SymbolDef::Kind::Clip ? "clip" : "sprite";
}

// Lists just the frames that have a label or a stop. Ten frames with a stop at 1 and the label
// open at 5 give: 10 frames (1 stop, 5 "open"). Without such frames the brackets are left out.
std::string framesText(const TimelineDef& tl) {
  std::string s = std::to_string(tl.totalFrames) + (tl.totalFrames == 1 ? " frame" : " frames");
  std::string marks;
  for (const FrameDef& f : tl.frames) {
    if (f.label.empty() && !f.stop) continue;
    marks += (marks.empty() ? "" : ", ") + std::to_string(f.first);
    if (!f.label.empty()) marks += " \"" + f.label + "\"";
    if (f.stop) marks += " stop";
  }
  return marks.empty() ? s : s + " (" + marks + ")";
}

// Line breaks become spaces so that an item stays on one line. Text over 40 bytes is cut to 37
// plus three dots, which makes 40 again.
std::string shortText(const std::string& t) {
  std::string one;
  for (char c : t) one += c == '\n' ? ' ' : c;
  return one.size() > 40 ? one.substr(0, 37) + "..." : one;
}

// "instance _Badge: Badge", "shape _Back (3 calls)", "text _Title \"Château\""...
std::string itemText(const ItemDef& item) {
  std::string s;
  // The space belongs to the name, so an unnamed item leaves no gap.
  const std::string name = item.name.empty() ? "" : " " + item.name;
  switch (item.kind) {
    case ItemDef::Kind::Instance:
      s = "instance" + name + ": " + item.symbol;
      break;
    case ItemDef::Kind::Clip:
      s = "clip" + name + ", " + framesText(item.body->timeline);
      break;
    case ItemDef::Kind::Sprite:
      s = "sprite" + name;
      break;
    case ItemDef::Kind::Shape:
      s = "shape" + name + " (" + std::to_string(item.drawing.size()) + " drawing calls)";
      break;
    case ItemDef::Kind::Text:
      s = std::string(item.text.input ? "input text" : "text") + name + " \"" +
          shortText(item.text.content) + "\"";
      break;
    case ItemDef::Kind::Bitmap:
      s = "bitmap" + name + " " + item.bitmap.file;
      break;
  }
  const auto& st = item.state;
  // A position is printed only when the item sets one, as a matrix or as components. Only the
  // offset of the resulting transform is shown, not scale or rotation.
  if (st.matrix || st.hasComponents()) {
    const auto m = st.transform();
    s += " at " + num(m.tx) + "," + num(m.ty);
  }
  if (st.alpha) s += ", alpha " + num(*st.alpha);
  // Visibility may be unset, which prints nothing; only an explicit false counts as hidden.
  if (st.visible && !*st.visible) s += ", hidden";
  if (!item.mask.empty()) s += ", masked by " + item.mask;
  if (!item.keys.empty())
    s += ", " + std::to_string(item.keys.size()) + (item.keys.size() == 1 ? " key" : " keys");
  if (st.colorTransform) s += ", tinted";
  return s;
}

// Both ends are included: 3 to 9 gives "3-9", and a single frame 3 gives "3".
std::string spanText(const ItemDef& item) {
  return item.firstFrame == item.lastFrame
             ? std::to_string(item.firstFrame)
             : std::to_string(item.firstFrame) + "-" + std::to_string(item.lastFrame);
}

// Goes down two ways: into the item's own body, and for an instance into the timeline of the
// symbol it names. An instance whose symbol is not found keeps its line but gets no children.
void tree(std::ostream& out, const MovieDefinition& movie, const TimelineDef& tl,
          const std::string& indent, int depth) {
  for (const ItemDef& item : tl.items) {
    // Frames count from 1, so this keeps what is there at the start, at each level of nesting.
    if (item.firstFrame != 1) continue;
    out << indent << itemText(item) << "\n";
    // Ends the walk when a symbol contains itself, directly or through others. The item's line is
    // already out, so only its children are left off.
    if (depth >= platform::MovieFormat::kMaxNesting) continue;
    if (item.body) tree(out, movie, item.body->timeline, indent + "  ", depth + 1);
    if (item.kind == ItemDef::Kind::Instance)
      if (const SymbolDef* s = movie.findSymbol(item.symbol))
        tree(out, movie, s->timeline, indent + "  ", depth + 1);
  }
}

}  // namespace

void printFacts(std::ostream& out, const MovieDefinition& m, const std::string& name) {
  out << "movie " << name << "\n  format " << m.format << ", generation " << m.generation;
  // The size is printed only when both width and height are given.
  if (m.width && m.height) out << ", " << num(*m.width) << " x " << num(*m.height);
  if (m.frameRate) out << ", " << num(*m.frameRate) << " frames a second";
  if (m.background) out << ", background " << hex(*m.background);
  out << "\n  " << m.symbols.size() << " symbols, root " << framesText(m.root) << "\n";
  for (const auto& f : m.files) out << "  picture " << f.file << "\n";
}

void printSymbols(std::ostream& out, const MovieDefinition& m) {
  out << "\nsymbols\n";
  for (const auto& s : m.symbols) {
    out << "  " << s->className << ": " << kindText(*s);
    if (s->kind == SymbolDef::Kind::Clip) out << ", " << framesText(s->timeline);
    if (!s->base.empty()) out << ", base " << s->base;
    if (s->behaviour) out << ", behaviour" << behaviourText(s->behaviour);
    if (!s->exported) out << ", not exported";
    out << "\n";
    for (const ItemDef& item : s->timeline.items) {
      out << "    ";
      if (s->kind == SymbolDef::Kind::Clip) {
        std::string span = spanText(item);
        // Pads short spans to six characters so the descriptions line up; the max keeps resize
        // from cutting a longer one such as "100-200".
        span.resize(std::max<std::size_t>(span.size(), 6), ' ');
        out << span;
      }
      out << itemText(item) << "\n";
    }
  }
}

void printTree(std::ostream& out, const MovieDefinition& m) {
  out << "\ntree (the root at its first frame)\n  root\n";
  // The root's own line is part of the heading, so its items start one step further in, at depth
  // 1.
  tree(out, m, m.root, "    ", 1);
}

}  // namespace movieinfo
