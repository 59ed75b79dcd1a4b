// Checks that need the whole movie: instances name symbols of the library, no symbol
// contains itself, symbols do not nest without end, masks name siblings.

#include <algorithm>
#include <map>

#include "platform/movie/MovieFormat.h"
#include "platform/movie/MovieParserState.h"

namespace platform::movieparse {

namespace {

const char* elementOf(ItemDef::Kind k) {
  switch (k) {
    case ItemDef::Kind::Instance:
      return "instance";
    case ItemDef::Kind::Clip:
      return "clip";
    case ItemDef::Kind::Sprite:
      return "sprite";
    case ItemDef::Kind::Shape:
      return "shape";
    case ItemDef::Kind::Text:
      return "text";
    case ItemDef::Kind::Bitmap:
      return "bitmap";
  }
  return "";
}

// Collects problems in a list instead of stopping at the first, because the checks do not run in
// line order: references and masks are looked at in the whole movie before nesting. run() fills
// the list and report() then picks one.
class Checker {
 public:
  explicit Checker(const MovieDefinition& m) : m_(m) {}

  void run() {
    for (const auto& s : m_.symbols) items(s->timeline);
    items(m_.root);
    for (const auto& s : m_.symbols) {
      std::vector<const SymbolDef*> path;
      const int h = height(*s, path);
      // Tested for each symbol, but nested_ lets only the first too-deep one through, since the
      // symbols above and below it in the same chain would repeat the complaint.
      if (h > MovieFormat::kMaxNesting && !nested_) {
        nested_ = true;
        add(s->line, s->kind == SymbolDef::Kind::Clip ? "clip" : "sprite",
            "symbols nest deeper than " + std::to_string(MovieFormat::kMaxNesting) + " levels");
      }
    }
  }

  // The problem on the earliest line.
  bool report(State& st) const {
    if (found_.empty()) return true;
    // min_element returns the first of equal elements, so of two problems on one line the one
    // found earlier wins, such as a missing symbol before a loop.
    const auto first =
        std::min_element(found_.begin(), found_.end(),
                         [](const MovieError& a, const MovieError& b) { return a.line < b.line; });
    return st.failAt(first->element, first->line, first->message);
  }

 private:
  void add(int line, std::string element, std::string message) {
    found_.push_back(MovieError{std::move(message), std::move(element), line});
  }

  void items(const TimelineDef& tl) {
    for (const auto& item : tl.items) {
      if (item.kind == ItemDef::Kind::Instance && !m_.findSymbol(item.symbol))
        add(item.line, "instance", "the library has no symbol \"" + item.symbol + "\"");
      if (!item.mask.empty()) maskOf(tl, item);
      if (item.body) items(item.body->timeline);
    }
  }

  // The mask must be another item of the same timeline that is present on the item's first frame.
  // For an item starting on frame 5, a mask on frames 3 to 9 is accepted and one on frames 1 to 4
  // is not. Later frames of the item are not compared.
  void maskOf(const TimelineDef& tl, const ItemDef& item) {
    if (item.mask == item.name) {
      add(item.line, elementOf(item.kind), "an item cannot mask itself");
      return;
    }
    const bool there = std::any_of(tl.items.begin(), tl.items.end(), [&](const ItemDef& o) {
      return &o != &item && o.name == item.mask && o.firstFrame <= item.firstFrame &&
             o.lastFrame >= item.firstFrame;
    });
    if (!there)
      add(item.line, elementOf(item.kind),
          "no item named \"" + item.mask + "\" is there to mask it on frame " +
              std::to_string(item.firstFrame));
  }

  // How deep a symbol's instances nest (1: nothing below it); a symbol met again on its
  // own path is a loop, reported once.
  int height(const SymbolDef& s, std::vector<const SymbolDef*>& path) {
    // The finished height is reused, so a symbol placed many times is walked once and a loop
    // already reported is not walked again.
    auto done = heights_.find(&s);
    if (done != heights_.end()) return done->second;
    path.push_back(&s);
    const int h = 1 + below(s.timeline, path);
    path.pop_back();
    heights_[&s] = h;
    return h;
  }

  int below(const TimelineDef& tl, std::vector<const SymbolDef*>& path) {
    int h = 0;
    for (const auto& item : tl.items) {
      // An inline body counts as one level but adds nothing to the path, because it has no symbol
      // that could be met again.
      if (item.body) h = std::max(h, 1 + below(item.body->timeline, path));
      if (item.kind != ItemDef::Kind::Instance) continue;
      const SymbolDef* target = m_.findSymbol(item.symbol);
      // items() has already reported the unknown name.
      if (!target) continue;
      const auto loop = std::find(path.begin(), path.end(), target);
      if (loop != path.end()) {
        std::string chain;
        for (auto it = loop; it != path.end(); ++it) chain += (*it)->className + " > ";
        add(item.line, "instance",
            "the symbol " + target->className + " would contain itself (" + chain +
                target->className + ")");
        // Going into the target here would recurse without end.
        continue;
      }
      // The path is already longer than the limit, so the descent stops and a height over the
      // limit is returned, which also bounds the recursion.
      if (path.size() > static_cast<std::size_t>(MovieFormat::kMaxNesting)) {
        h = std::max(h, MovieFormat::kMaxNesting + 1);
        continue;
      }
      h = std::max(h, height(*target, path));
    }
    return h;
  }

  const MovieDefinition& m_;
  std::vector<MovieError> found_;
  std::map<const SymbolDef*, int> heights_;
  bool nested_ = false;
};

}  // namespace

bool checkReferences(State& st, MovieDefinition& movie) {
  Checker c(movie);
  c.run();
  return c.report(st);
}

}  // namespace platform::movieparse
