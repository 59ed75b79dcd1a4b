/*
 * Turns a parsed movie definition into live symbols whose timelines hold instance makers, and
 * offers those symbols as classes. Building takes two passes: first a bare symbol is made for
 * every library entry, then the builder fills the timelines, so an item can refer to a symbol
 * defined after it. Inline clips and sprites recurse through the same filling step. The symbol
 * list runs parallel to the definition's list, and the class methods rely on that shared index to
 * reach the export flag. Nothing is instantiated until a maker is called.
 */
#include "platform/movie/MovieLibrary.h"

#include "platform/movie/MovieItems.h"
#include "platform/movie/MovieRoot.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/List.h"

namespace platform {

// Turns the definition's timelines into timelines of instance makers.
class MovieLibrary::Builder {
 public:
  Builder(MovieLibrary& lib, const Pictures& pictures) : lib_(lib), pictures_(pictures) {}

  void fill(MovieSymbol& symbol, const TimelineDef& def) {
    auto tl = std::make_shared<Timeline>(def.totalFrames);
    std::vector<int> stops;
    for (const FrameDef& f : def.frames) {
      if (!f.label.empty()) tl->addLabel(f.label, f.first);
      if (f.stop) stops.push_back(f.first);
    }
    std::vector<MovieSymbol::MaskPair> masks;
    for (const ItemDef& item : def.items) {
      TimelineInstance inst;
      inst.depth = item.depth;
      inst.name = item.name;
      inst.firstFrame = item.firstFrame;
      inst.lastFrame = item.lastFrame;
      // The state accumulates from key to key, so a key needs to give only what changes: an item
      // at alpha 0.5 whose key sets x to 20 still has alpha 0.5 there. This needs the keys in
      // frame order.
      DisplayStateDef state = item.state;
      inst.keyframes[item.firstFrame] = movieitems::stateOf(state);
      for (const KeyDef& key : item.keys) {
        state = movieitems::merged(state, key.state);
        inst.keyframes[key.frame] = movieitems::stateOf(state);
      }
      inst.create = factory(item);
      tl->addInstance(std::move(inst));
      if (!item.mask.empty()) {
        // Items in several frames may share a name and mask; the pair is recorded once.
        const bool known = std::any_of(masks.begin(), masks.end(), [&](const auto& p) {
          return p.masked == item.name && p.mask == item.mask;
        });
        if (!known) masks.push_back({item.name, item.mask});
      }
    }
    symbol.setContent(std::move(tl), std::move(masks), std::move(stops));
  }

 private:
  TimelineInstance::Factory factory(const ItemDef& item) {
    using K = ItemDef::Kind;
    switch (item.kind) {
      case K::Instance: {
        // The lookup happens while building and the pointer is captured, so the target may still
        // be unfilled here. The name must belong to a library symbol, because the maker
        // dereferences the result.
        auto target = lib_.symbol(item.symbol);
        return [target]() { return target->create(); };
      }
      case K::Clip:
      case K::Sprite: {
        // An inline body becomes a symbol without a class name. It is reached only through its
        // maker and enters neither the symbol list nor the class map.
        auto inner = std::make_shared<MovieSymbol>(item.body->kind, std::string(), std::string(),
                                                   kBehaviourNone, lib_.url_);
        fill(*inner, item.body->timeline);
        std::shared_ptr<const MovieSymbol> target = inner;
        return [target]() { return target->create(); };
      }
      case K::Shape:
        return movieitems::shape(item.drawing, pictures_);
      case K::Text:
        return movieitems::text(item.text);
      case K::Bitmap:
        return movieitems::bitmap(item.bitmap, pictures_);
    }
    return {};
  }

  MovieLibrary& lib_;
  // Refers to the by-value parameter of build(), so a builder must not outlive that call.
  const Pictures& pictures_;
};

std::shared_ptr<MovieLibrary> MovieLibrary::build(std::shared_ptr<const MovieDefinition> movie,
                                                  Pictures pictures, std::string url) {
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<MovieLibrary> lib(new MovieLibrary());
  lib->movie_ = std::move(movie);
  lib->url_ = std::move(url);
  // Every symbol exists before any timeline refers to it.
  std::vector<std::shared_ptr<MovieSymbol>> made;
  for (const auto& def : lib->movie_->symbols) {
    auto s = std::make_shared<MovieSymbol>(def->kind, def->className, def->base, def->behaviour,
                                           lib->url_);
    made.push_back(s);
    lib->symbols_.push_back(s);
    lib->byClass_.emplace(def->className, s);
  }
  Builder builder(*lib, pictures);
  // The non-const pointers in `made` are needed for filling; the library itself keeps const ones.
  for (std::size_t i = 0; i < made.size(); ++i)
    builder.fill(*made[i], lib->movie_->symbols[i]->timeline);
  auto root = std::make_shared<MovieSymbol>(SymbolDef::Kind::Clip, std::string(), std::string(),
                                            kBehaviourNone, lib->url_);
  builder.fill(*root, lib->movie_->root);
  lib->root_ = root;
  return lib;
}

std::shared_ptr<const MovieSymbol> MovieLibrary::symbol(std::string_view className) const {
  const auto it = byClass_.find(className);
  return it == byClass_.end() ? nullptr : it->second;
}

namespace {

ClassObject::Factory makerOf(std::shared_ptr<const MovieSymbol> symbol) {
  return [symbol](const Args&) -> ObjectPtr { return symbol->create(); };
}

}  // namespace

MovieLibrary::Registration MovieLibrary::registerClasses(ClassRegistry& registry) const {
  Registration r;
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    if (!movie_->symbols[i]->exported) continue;
    const auto& s = symbols_[i];
    // A name already present is never offered to add(); a name that add() refuses also counts as
    // kept.
    if (!registry.contains(s->className()) &&
        registry.add(s->className(), &s->classInfo(), makerOf(s)))
      r.added.push_back(s->className());
    else
      r.kept.push_back(s->className());
  }
  return r;
}

std::shared_ptr<List> MovieLibrary::classList(const ClassRegistry& registry) const {
  auto list = makeList();
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    if (!movie_->symbols[i]->exported) continue;
    const auto& s = symbols_[i];
    auto cls = registry.find(s->className());
    // Compares addresses, not names: a class of the same name from another movie has a different
    // classInfo and is replaced in the list, while the registry stays unchanged.
    if (!cls || cls->info() != &s->classInfo())
      cls = std::make_shared<ClassObject>(s->className(), &s->classInfo(), makerOf(s));
    list->push(Value(cls));
  }
  return list;
}

// Passes on shared ownership of the library, so the library must itself be held by a shared_ptr,
// as build() ensures.
std::shared_ptr<MovieRoot> MovieLibrary::createRoot() const {
  auto root = std::make_shared<MovieRoot>(shared_from_this());
  root_->prepare(*root);
  return root;
}

}  // namespace platform
