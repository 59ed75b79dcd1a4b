/*
 * Walks the display tree from front to back and gives the point to the first element that claims
 * it. Each step multiplies the parent's matrix into the child's, so that the global point can be
 * tested in local space. A branch answers with nothing, with bare content that still needs an
 * owner, or with a final target. Bare content rises to the container around it, which claims it or
 * lets the point through.
 */
#include "platform/input/PointerHitTest.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

struct Hit {
  enum class Kind { None, Content, Target } kind = Kind::None;
  InteractiveObject* target = nullptr;
};

class Walker {
 public:
  Walker(const Point& g, const DisplayObject* exclude) : g_(g), exclude_(exclude) {}

  // Geometry of a subtree, visible parts only, masks applied.
  bool geometry(const DisplayObject& d, const Matrix& parentToGlobal) const {
    if (!d.visible() || d.isMask() || &d == exclude_) return false;
    if (d.mask() && !d.mask()->hitShapeGlobal(g_)) return false;
    const Matrix m = d.matrix().concat(parentToGlobal);
    if (const auto* c = d.asContainer()) {
      const auto& kids = c->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (geometry(**it, m)) return true;
    }
    return d.hitContent(m.inverted().apply(g_), true);
  }

  Hit node(DisplayObject& d, const Matrix& parentToGlobal) const {
    if (!d.visible() || d.isMask() || &d == exclude_) return {};
    if (d.mask() && !d.mask()->hitShapeGlobal(g_)) return {};
    const Matrix m = d.matrix().concat(parentToGlobal);
    InteractiveObject* io = d.asInteractive();
    auto take = [io](bool hit) {
      if (!hit) return Hit{};
      return io->mouseEnabled() ? Hit{Hit::Kind::Target, io} : Hit{};
    };
    if (DisplayObjectContainer* c = d.asContainer()) {
      const auto* sprite = dynamic_cast<const Sprite*>(c);
      const auto area = sprite ? sprite->hitArea() : nullptr;
      if (!c->mouseChildren()) {
        // The parent's matrix is passed, not m: geometry() multiplies in d's own matrix, which
        // would otherwise count twice.
        const bool hit = area ? area->hitShapeGlobal(g_) : geometry(d, parentToGlobal);
        return take(hit);
      }
      bool content = false;
      const auto& kids = c->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // A hit area that is also a child must not take the hit for itself; it is tested below on
        // the sprite's behalf.
        if (area && it->get() == area.get()) continue;
        const Hit h = node(**it, m);
        if (h.kind == Hit::Kind::Target) return h;
        // Content hides the siblings behind it, so the search stops here. If this container is not
        // mouse-enabled, take() still answers None and its parent goes on to what lies behind.
        if (h.kind == Hit::Kind::Content) {
          content = true;
          break;
        }
      }
      // The area overrides the loop's finding: content drawn outside it does not count.
      if (area)
        content = area->hitShapeGlobal(g_);
      else if (!content)
        content = c->hitContent(m.inverted().apply(g_), true);
      return take(content);
    }
    const bool hit = d.hitContent(m.inverted().apply(g_), true);
    if (io) return take(hit);
    return hit ? Hit{Hit::Kind::Content, nullptr} : Hit{};
  }

 private:
  Point g_;
  const DisplayObject* exclude_;
};

}  // namespace

InteractiveObject* PointerHitTest::find(Stage& stage, const Point& global,
                                        const DisplayObject* exclude) {
  const Walker w(global, exclude);
  const auto& kids = stage.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const Hit h = w.node(**it, stage.matrix());
    if (h.kind == Hit::Kind::Target) return h.target;
    if (h.kind == Hit::Kind::Content) break;
  }
  return &stage;
}

}  // namespace platform
