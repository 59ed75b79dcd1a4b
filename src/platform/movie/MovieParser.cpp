// The movie document: <movie>, its <library> of symbols and its root <timeline>, and the
// bodies of clips (frames and spans) and sprites (items), down to each item.

#include "platform/movie/MovieParser.h"

#include <algorithm>
#include <cmath>

#include "platform/movie/MovieFormat.h"
#include "platform/movie/MovieParserState.h"

namespace platform {

std::string MovieError::describe() const {
  std::string where;
  if (line > 0) where = "line " + std::to_string(line);
  if (!element.empty()) where += (where.empty() ? "<" : ", <") + element + ">";
  return where.empty() ? message : where + ": " + message;
}

const SymbolDef* MovieDefinition::findSymbol(std::string_view className) const {
  const auto it = byClass.find(className);
  return it == byClass.end() ? nullptr : it->second;
}

// The map holds raw pointers into symbols owned by the vector. The emplace has to come before the
// move, which empties `symbol`. For a repeated class name the map keeps the first symbol while the
// vector takes both.
void MovieDefinition::addSymbol(std::shared_ptr<SymbolDef> symbol) {
  byClass.emplace(symbol->className, symbol.get());
  symbols.push_back(std::move(symbol));
}

Matrix DisplayStateDef::transform() const {
  // A matrix overrides the separate parts entirely. Without one, unset parts fall back to scale 1,
  // rotation 0 and position 0; rotation is given in degrees, so 90 becomes pi/2.
  if (matrix) return *matrix;
  return Matrix::box(scaleX.value_or(1), scaleY.value_or(1), rotation.value_or(0) * M_PI / 180,
                     x.value_or(0), y.value_or(0));
}

namespace movieparse {

bool checkReferences(State& st, MovieDefinition& movie);

namespace {

// These lists are the attributes each element accepts; an item's set is the union of the lists
// passed to only(). A new attribute must be added here as well as read, or documents using it are
// rejected.
const Names kCommon = {"name",          "x",     "y",       "scaleX", "scaleY",         "rotation",
                       "matrix",        "alpha", "visible", "tint",   "colorTransform", "blendMode",
                       "cacheAsBitmap", "mask"};
const Names kInteractive = {"mouseEnabled"};
const Names kContainer = {"mouseChildren", "buttonMode"};
const Names kInstance = {"symbol"};
const Names kTextAttrs = {
    "width",       "height",     "font",        "size",        "color",         "bold",
    "italic",      "underline",  "align",       "leading",     "letterSpacing", "leftMargin",
    "rightMargin", "indent",     "blockIndent", "kerning",     "wordWrap",      "multiline",
    "type",        "selectable", "border",      "borderColor", "background",    "backgroundColor",
    "embedFonts",  "autoSize",   "maxChars",    "restrict",    "html",          "condenseWhite"};
const Names kBitmapAttrs = {"file", "smoothing", "pixelSnapping"};
// Narrower than the common list: name, mask, blendMode and cacheAsBitmap are missing, so a key
// cannot change them.
const Names kKeyAttrs = {"frame",  "x",     "y",       "scaleX", "scaleY",        "rotation",
                         "matrix", "alpha", "visible", "tint",   "colorTransform"};
const Names kFrameAttrs = {"label", "duration", "stop"};
const Names kSpanAttrs = {"from", "to"};
const Names kSymbolAttrs = {"class", "base", "behaviour", "export"};
const Names kMovieAttrs = {"format", "generation", "width", "height", "frameRate", "background"};
const Names kNone = {};

// Leaves `kind` untouched when it returns false, so callers may use it only after a true result.
bool itemKind(std::string_view n, ItemDef::Kind& kind) {
  static const std::pair<std::string_view, ItemDef::Kind> kinds[] = {
      {"instance", ItemDef::Kind::Instance}, {"clip", ItemDef::Kind::Clip},
      {"sprite", ItemDef::Kind::Sprite},     {"shape", ItemDef::Kind::Shape},
      {"text", ItemDef::Kind::Text},         {"bitmap", ItemDef::Kind::Bitmap}};
  for (const auto& [name, k] : kinds)
    if (name == n) {
      kind = k;
      return true;
    }
  return false;
}

// Affects only the wording of errors: a listed name in the wrong place is reported as misplaced,
// any other as unknown. A new element belongs here too.
bool isKnownElement(std::string_view n) {
  static const std::string_view known[] = {"movie",
                                           "library",
                                           "timeline",
                                           "frame",
                                           "span",
                                           "key",
                                           "instance",
                                           "clip",
                                           "sprite",
                                           "shape",
                                           "text",
                                           "bitmap",
                                           "beginFill",
                                           "beginGradientFill",
                                           "beginBitmapFill",
                                           "endFill",
                                           "lineStyle",
                                           "moveTo",
                                           "lineTo",
                                           "curveTo",
                                           "cubicCurveTo",
                                           "drawRect",
                                           "drawRoundRect",
                                           "drawCircle",
                                           "drawEllipse",
                                           "path"};
  return std::find(std::begin(known), std::end(known), n) != std::end(known);
}

// A child that has no place in its parent: unknown, or known but elsewhere.
bool misplaced(State& st, pugi::xml_node child, pugi::xml_node parent, const char* holds) {
  const std::string n = child.name();
  if (!isKnownElement(n)) return st.fail(child, "unknown element <" + n + ">");
  return st.fail(child,
                 "<" + n + "> cannot stand inside <" + parent.name() + ">, which holds " + holds);
}

// True means that text was found and the error is already recorded, the reverse of the readers'
// convention. Indentation between elements does not trigger it, since pugixml's default parsing
// drops text that is only white space.
bool strayText(State& st, pugi::xml_node child, pugi::xml_node parent) {
  if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
  st.fail(parent, "unexpected text inside <" + std::string(parent.name()) + ">");
  return true;
}

// Reads one timeline (a clip's, an inline clip's, a sprite's or the movie's root).
class TimelineReader {
 public:
  // `nesting` is 0 for the root timeline and 1 for a library symbol's body; each inline clip or
  // sprite adds one.
  TimelineReader(State& st, TimelineDef& tl, int nesting) : st_(st), tl_(tl), nesting_(nesting) {}

  // Frames and spans; `inlineItem`: the owner is an item whose <key> children are its own.
  bool readClipBody(pugi::xml_node owner, bool inlineItem) {
    // `next` is the frame at which the following <frame> starts. Durations of 3 and 2 take it from
    // 1 to 4 to 6, giving 5 frames in total. A body without any <frame> still gets one frame.
    int next = 1;
    for (const pugi::xml_node c : owner.children()) {
      if (strayText(st_, c, owner)) return false;
      if (c.type() != pugi::node_element) continue;
      const std::string_view n = c.name();
      if (n == "frame") {
        if (!readFrame(c, next)) return false;
      } else if (n == "span") {
        if (!readSpan(c)) return false;
      } else if (!(n == "key" && inlineItem)) {
        return misplaced(st_, c, owner, "<frame> and <span>");
      }
    }
    tl_.totalFrames = std::max(1, next - 1);
    return finish();
  }

  // Items of the single frame of a sprite.
  bool readSpriteBody(pugi::xml_node owner, bool inlineItem) {
    // Must be set before finish(), which resolves key frames against it. With a single frame, no
    // item here can have a valid key, as a key has to come after its item's first frame.
    tl_.totalFrames = 1;
    for (const pugi::xml_node c : owner.children()) {
      if (strayText(st_, c, owner)) return false;
      if (c.type() != pugi::node_element) continue;
      ItemDef::Kind kind;
      const std::string_view n = c.name();
      if (itemKind(n, kind)) {
        if (!readItem(c, kind, 1, 1)) return false;
      } else if (!(n == "key" && inlineItem)) {
        return misplaced(st_, c, owner, "items");
      }
    }
    return finish();
  }

 private:
  // A span's ends stay as text until finish(), because they may name a label on a <frame> further
  // down. `begin` and `end` are a half-open range of indices into the timeline's items; indices
  // stay valid while that vector grows, pointers would not.
  struct PendingSpan {
    std::string from, to;
    std::size_t begin, end;
    pugi::xml_node node;
  };
  // Waits for finish() for the same reason as a span. `item` and `key` are positions in document
  // order, so neither list may be reordered before the keys are resolved.
  struct PendingKey {
    std::size_t item, key;
    std::string frame;
    pugi::xml_node node;
  };

  bool readFrame(pugi::xml_node node, int& next) {
    Element e(st_, node);
    FrameDef f;
    f.first = next;
    f.line = e.line();
    if (!e.only({&kFrameAttrs}) || !e.integer("duration", f.duration, 1, MovieFormat::kMaxFrames) ||
        !e.text("label", f.label) || !e.flag("stop", f.stop))
      return false;
    // Asking has() separates an empty label, which is an error, from an absent one, which is
    // allowed.
    if (e.has("label") && f.label.empty()) return e.fail("label must not be empty");
    for (const auto& other : tl_.frames)
      if (!f.label.empty() && other.label == f.label)
        return e.fail("the label \"" + f.label + "\" is already on frame " +
                      std::to_string(other.first));
    next += f.duration;
    // `next` is already one past this frame's end, so the last frame used is next - 1.
    if (next - 1 > MovieFormat::kMaxFrames)
      return e.fail("a timeline holds at most " + std::to_string(MovieFormat::kMaxFrames) +
                    " frames");
    tl_.frames.push_back(f);
    // Items cover the whole duration: a <frame> starting at 4 with duration 2 gives its items
    // frames 4 to 5.
    return readItems(node, f.first, f.first + f.duration - 1);
  }

  bool readSpan(pugi::xml_node node) {
    Element e(st_, node);
    PendingSpan s;
    s.node = node;
    if (!e.only({&kSpanAttrs}) || !e.text("from", s.from) || !e.text("to", s.to)) return false;
    s.begin = tl_.items.size();
    // The zeros are placeholders; finish() writes the real range over them once the labels are
    // known.
    if (!readItems(node, 0, 0)) return false;
    s.end = tl_.items.size();
    spans_.push_back(std::move(s));
    return true;
  }

  bool readItems(pugi::xml_node holder, int first, int last) {
    for (const pugi::xml_node c : holder.children()) {
      if (strayText(st_, c, holder)) return false;
      if (c.type() != pugi::node_element) continue;
      ItemDef::Kind kind;
      if (!itemKind(c.name(), kind)) return misplaced(st_, c, holder, "items");
      if (!readItem(c, kind, first, last)) return false;
    }
    return true;
  }

  // Stores the keys with their frames still unresolved. It reads only the <key> children and
  // leaves other children for the caller to check.
  bool readKeys(pugi::xml_node node, ItemDef& item) {
    for (const pugi::xml_node c : node.children("key")) {
      Element k(st_, c);
      KeyDef key;
      key.line = k.line();
      // The item is not yet in the list, so its future index is the current size. This holds
      // because readItem() appends it before reading another item of this timeline; an inline body
      // adds to its own timeline.
      PendingKey p{tl_.items.size(), item.keys.size(), {}, c};
      if (!k.only({&kKeyAttrs}) || !k.text("frame", p.frame, true) ||
          !readDisplayState(k, key.state))
        return false;
      // Looks at the item and all its earlier keys, since keys build on one another. transform()
      // ignores x, y, scale and rotation once a matrix is present, so a mixture would silently
      // drop values.
      bool byMatrix = item.state.matrix.has_value(), byParts = item.state.hasComponents();
      for (const auto& earlier : item.keys) {
        byMatrix = byMatrix || earlier.state.matrix;
        byParts = byParts || earlier.state.hasComponents();
      }
      if ((key.state.matrix && byParts) || (key.state.hasComponents() && byMatrix))
        return k.fail(
            "a key gives its transform the way its item does: matrix, or x, y, scaleX, "
            "scaleY and rotation");
      item.keys.push_back(std::move(key));
      keys_.push_back(std::move(p));
    }
    return true;
  }

  // Children of an item that holds nothing but keys (and, for a text, its text).
  bool onlyKeys(pugi::xml_node node, bool textAllowed) {
    for (const pugi::xml_node c : node.children()) {
      if (!textAllowed && strayText(st_, c, node)) return false;
      if (c.type() == pugi::node_element && std::string_view(c.name()) != "key")
        return misplaced(st_, c, node, "only <key> elements");
    }
    return true;
  }

  bool readItem(pugi::xml_node node, ItemDef::Kind kind, int first, int last) {
    Element e(st_, node);
    ItemDef item;
    item.kind = kind;
    item.line = e.line();
    // Depth counts up in document order over the whole timeline, across frames and spans: two
    // frames of two items each get depths 0, 1, 2 and 3. Later items therefore have the greater
    // depth.
    item.depth = depth_++;
    item.firstFrame = first;
    item.lastFrame = last;
    using K = ItemDef::Kind;
    bool ok = false;
    // Checks attribute names first, so an attribute that does not fit this kind of item fails
    // before any value is read.
    switch (kind) {
      case K::Instance:
        ok = e.only({&kCommon, &kInteractive, &kContainer, &kInstance});
        break;
      case K::Clip:
      case K::Sprite:
        ok = e.only({&kCommon, &kInteractive, &kContainer});
        break;
      case K::Shape:
        ok = e.only({&kCommon});
        break;
      case K::Text:
        ok = e.only({&kCommon, &kInteractive, &kTextAttrs});
        break;
      case K::Bitmap:
        ok = e.only({&kCommon, &kBitmapAttrs});
        break;
    }
    if (!ok || !e.text("name", item.name) || !e.text("mask", item.mask) ||
        !readDisplayState(e, item.state))
      return false;
    if (e.has("name") && item.name.empty()) return e.fail("name must not be empty");
    if (e.has("mask") && item.mask.empty()) return e.fail("mask must not be empty");
    // A mask is recorded as a pair of names, so the masked item has to have one.
    if (!item.mask.empty() && item.name.empty()) return e.fail("an item with a mask needs a name");
    // An inline clip's <key> children belong to the item in this timeline, not to the clip's own.
    // They are read here, and the inner reader skips them.
    if (!readKeys(node, item)) return false;
    switch (kind) {
      case K::Instance:
        if (!e.text("symbol", item.symbol, true) || !onlyKeys(node, false)) return false;
        break;
      case K::Clip:
      case K::Sprite: {
        // Bounds the recursion through the inner reader. An inline clip in the root counts as
        // level 1, one directly in a library symbol as level 2.
        if (nesting_ + 1 > MovieFormat::kMaxNesting)
          return e.fail("inline clips nest deeper than " +
                        std::to_string(MovieFormat::kMaxNesting) + " levels");
        item.body = std::make_shared<SymbolDef>();
        item.body->kind = kind == K::Clip ? SymbolDef::Kind::Clip : SymbolDef::Kind::Sprite;
        item.body->line = item.line;
        // A separate reader gives the body its own depths, labels and pending lists, so its spans
        // and keys resolve against its own frames, not the enclosing ones.
        TimelineReader inner(st_, item.body->timeline, nesting_ + 1);
        if (!(kind == K::Clip ? inner.readClipBody(node, true) : inner.readSpriteBody(node, true)))
          return false;
        break;
      }
      case K::Shape:
        if (!readDrawing(st_, node, item.drawing)) return false;
        break;
      case K::Text:
        if (!readTextItem(e, item.text) || !onlyKeys(node, true)) return false;
        break;
      case K::Bitmap:
        if (!e.text("file", item.bitmap.file, true) || !st_.noteFile(e, item.bitmap.file) ||
            !e.flag("smoothing", item.bitmap.smoothing) ||
            !e.choice("pixelSnapping", item.bitmap.pixelSnapping, {"auto", "always", "never"}) ||
            !onlyKeys(node, false))
          return false;
        break;
    }
    // Reached only when everything in the item was read, and it puts the item at the index its
    // pending keys recorded.
    tl_.items.push_back(std::move(item));
    return true;
  }

  // A frame given by label or number; with `atEnd`, a label stands for the last frame of
  // the <frame> that carries it.
  bool resolve(const std::string& raw, pugi::xml_node node, const char* attr, bool atEnd,
               int& out) {
    // Labels are tried before numbers, so "5" as a label on frame 2 means frame 2. For a <frame>
    // at 4 with duration 3, its label gives 4, or 6 with `atEnd`.
    for (const auto& f : tl_.frames)
      if (f.label == raw) {
        out = atEnd ? f.first + f.duration - 1 : f.first;
        return true;
      }
    double n = 0;
    // A fraction such as 2.5 does not survive the cast to int and is reported like an unknown
    // label; a whole number out of range gets its own message below.
    if (!parseNumber(raw, n) || n != static_cast<int>(n))
      return st_.fail(node, std::string(attr) + ": no frame is labelled \"" + raw + "\"");
    if (n < 1 || n > tl_.totalFrames)
      return st_.fail(node, std::string(attr) + ": frame " + raw +
                                " lies outside the frames 1 to " + std::to_string(tl_.totalFrames));
    out = static_cast<int>(n);
    return true;
  }

  // Runs after the whole body is read, with the frame total set. Spans come before keys, because a
  // key is checked against its item's range, and for an item in a span that range is only settled
  // here.
  bool finish() {
    for (const auto& s : spans_) {
      // A missing end falls back to the edge of the timeline, so a span with neither attribute
      // covers all of it.
      int from = 1, to = tl_.totalFrames;
      if ((!s.from.empty() && !resolve(s.from, s.node, "from", false, from)) ||
          (!s.to.empty() && !resolve(s.to, s.node, "to", true, to)))
        return false;
      if (to < from) return st_.fail(s.node, "to comes before from");
      for (std::size_t i = s.begin; i < s.end; ++i) {
        tl_.items[i].firstFrame = from;
        tl_.items[i].lastFrame = to;
      }
    }
    for (const auto& k : keys_) {
      ItemDef& item = tl_.items[k.item];
      int frame = 0;
      if (!resolve(k.frame, k.node, "frame", false, frame)) return false;
      // The first frame is excluded because the item's own state already stands there. An item on
      // frames 3 to 8 accepts keys on 4 to 8.
      if (frame <= item.firstFrame || frame > item.lastFrame)
        return st_.fail(k.node, "frame " + std::to_string(frame) +
                                    " is not one of the later frames of its item (" +
                                    std::to_string(item.firstFrame) + " to " +
                                    std::to_string(item.lastFrame) + ")");
      // Compares resolved frames, not the text: "5" and a label on frame 5 are the same frame. Two
      // keys there would leave the result to their order.
      for (const auto& other : item.keys)
        if (&other != &item.keys[k.key] && other.frame == frame)
          return st_.fail(k.node, "two keys on frame " + std::to_string(frame));
      item.keys[k.key].frame = frame;
    }
    // Sorting waits until no pending key needs its document position any more. The library builder
    // lays each key over the one before, so it depends on this order.
    for (auto& item : tl_.items)
      std::sort(item.keys.begin(), item.keys.end(),
                [](const KeyDef& a, const KeyDef& b) { return a.frame < b.frame; });
    return true;
  }

  State& st_;
  TimelineDef& tl_;
  int nesting_;
  int depth_ = 0;
  std::vector<PendingSpan> spans_;
  std::vector<PendingKey> keys_;
};

// The words combine as bits, so their order and repetition make no difference. The bits are added
// to what `out` already holds.
bool readBehaviour(const Element& e, unsigned& out) {
  std::string list;
  if (!e.text("behaviour", list)) return false;
  std::string unknown;
  eachWord(list, [&](std::string_view word) {
    if (word == "removeOnFirstFrame")
      out |= kRemoveOnFirstFrame;
    else if (word == "removeOnFirstFrameIfTransparent")
      out |= kRemoveOnFirstFrameIfTransparent;
    else
      unknown = word;
    return unknown.empty();
  });
  if (!unknown.empty())
    return e.fail("unknown behaviour \"" + unknown +
                  "\" (removeOnFirstFrame, removeOnFirstFrameIfTransparent)");
  return true;
}

bool readSymbol(State& st, pugi::xml_node node, SymbolDef::Kind kind) {
  Element e(st, node);
  auto sym = std::make_shared<SymbolDef>();
  sym->kind = kind;
  sym->line = e.line();
  if (!e.only({&kSymbolAttrs}) || !e.text("class", sym->className, true) ||
      !e.text("base", sym->base) || !readBehaviour(e, sym->behaviour) ||
      !e.flag("export", sym->exported))
    return false;
  if (!isClassName(sym->className))
    return e.fail("class is not a class name: \"" + sym->className + "\"");
  // The base is optional, but once the attribute is present its value has to be a class name.
  if (e.has("base") && !isClassName(sym->base))
    return e.fail("base is not a class name: \"" + sym->base + "\"");
  // Has to precede addSymbol(), which would accept a second symbol of the same name and leave it
  // out of the name lookup.
  if (const SymbolDef* twin = st.movie->findSymbol(sym->className))
    return e.fail("the library already defines " + sym->className + " (line " +
                  std::to_string(twin->line) + ")");
  // The definition shares ownership from here on, and the body is read into the symbol already
  // listed. If the body fails, parse() does not hand out the definition, so a half-read symbol
  // goes no further.
  st.movie->addSymbol(sym);
  TimelineReader body(st, sym->timeline, 1);
  return kind == SymbolDef::Kind::Clip ? body.readClipBody(node, false)
                                       : body.readSpriteBody(node, false);
}

bool readLibrary(State& st, pugi::xml_node node) {
  if (!Element(st, node).only({&kNone})) return false;
  for (const pugi::xml_node c : node.children()) {
    if (strayText(st, c, node)) return false;
    if (c.type() != pugi::node_element) continue;
    const std::string_view n = c.name();
    if (n == "clip" || n == "sprite") {
      if (!readSymbol(st, c, n == "clip" ? SymbolDef::Kind::Clip : SymbolDef::Kind::Sprite))
        return false;
    } else {
      return misplaced(st, c, node, "<clip> and <sprite> symbols");
    }
  }
  return true;
}

bool readMovie(State& st, pugi::xml_node node) {
  Element e(st, node);
  MovieDefinition& m = *st.movie;
  // The format is read and judged before the other attributes. A document in a newer format is
  // then told so, instead of failing on an attribute this runtime does not know.
  if (!e.integer("format", m.format, 1, 1000000, true)) return false;
  if (m.format > MovieFormat::kFormat)
    return e.fail("format " + std::to_string(m.format) + " is newer than this runtime reads (" +
                  std::to_string(MovieFormat::kFormat) + ")");
  m.generation = MovieFormat::kGeneration;
  if (!e.only({&kMovieAttrs}) || !e.integer("generation", m.generation, 1, 1000) ||
      !e.numberIn("width", m.width, 0, 1e6) || !e.numberIn("height", m.height, 0, 1e6) ||
      !e.numberIn("frameRate", m.frameRate, 0.01, 1000) || !e.color("background", m.background))
    return false;
  // Both children are optional, may come in either order, and may each appear once. The order is
  // free because an instance only stores its symbol's name while being read.
  bool library = false, timeline = false;
  for (const pugi::xml_node c : node.children()) {
    if (strayText(st, c, node)) return false;
    if (c.type() != pugi::node_element) continue;
    const std::string_view n = c.name();
    if (n == "library" || n == "timeline") {
      // A reference, so setting `seen` marks whichever of the two flags belongs to this element.
      bool& seen = n == "library" ? library : timeline;
      if (seen) return st.fail(c, "a movie holds one <" + std::string(n) + ">");
      seen = true;
      if (n == "library" && !readLibrary(st, c)) return false;
      if (n == "timeline") {
        if (!Element(st, c).only({&kNone})) return false;
        TimelineReader root(st, m.root, 0);
        if (!root.readClipBody(c, false)) return false;
      }
    } else {
      return misplaced(st, c, node, "<library> and <timeline>");
    }
  }
  return true;
}

}  // namespace
}  // namespace movieparse

// Returns either a movie or an error. The readers report failure through the shared state, which
// keeps the error until the end, and the definition is put in the result only when nothing failed.
MovieParseResult MovieParser::parse(std::string_view text) {
  using namespace movieparse;
  State st(text);
  auto movie = std::make_shared<MovieDefinition>();
  st.movie = movie.get();
  MovieParseResult result;
  pugi::xml_document doc;
  // pugixml parses its own copy of the buffer, so st.text stays intact and the byte offset of a
  // syntax error can still be turned into a line.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(st.text.data(), st.text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    result.error =
        MovieError{std::string("not well-formed XML: ") + parsed.description(),
                   {},
                   st.lineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)))};
    return result;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "movie") {
    st.fail(root, "a graphics movie begins with <movie>");
  } else if (readMovie(st, root)) {
    // Comes after the complete document, so that a name may refer to a symbol defined later. The
    // return value is not needed, as the check below asks the state.
    checkReferences(st, *movie);
  }
  if (st.failed()) {
    result.error = st.error();
    return result;
  }
  result.movie = std::move(movie);
  return result;
}

}  // namespace platform
