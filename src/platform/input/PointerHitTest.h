#pragma once
// Which element takes the pointer at a point of the stage: the topmost interactive
// element whose drawn content lies under it.
//
// - Invisible elements and elements serving as masks are passed over, with their
//   subtrees; a masked element is hit only where its mask's shape lies.
// - Vector content is tested on its geometry (a fill of alpha 0 counts); pictures and
//   text boxes on their bounds, or through their own hitContent.
// - Non-interactive content (shapes, pictures) gives the hit to the container holding it.
// - An element with mouseEnabled false takes nothing itself: the point passes through to
//   what lies below it (its interactive children still take hits).
// - A container with mouseChildren false takes the hits of its whole subtree itself.
// - A sprite's hitArea, when set, stands for the sprite's own shape.
// - Nothing hit: the stage itself.

#include <memory>

#include "platform/display/Point.h"

namespace platform {

class DisplayObject;
class InteractiveObject;
class Stage;

class PointerHitTest {
 public:
  // The element under the point; never null (the stage at worst). Elements inside
  // `exclude` are passed over (the sprite being dragged, when finding a drop target).
  static InteractiveObject* find(Stage& stage, const Point& global,
                                 const DisplayObject* exclude = nullptr);
};

}  // namespace platform
