/*
 * Finds children by name and casts them to the kind wanted, giving null at each failed step so
 * that lookups can be chained and tested once at the end.
 */
#pragma once
// Named children of the quiz's clips, by kind.

#include <memory>
#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"

namespace qzz {

inline std::shared_ptr<platform::DisplayObject> childNamed(const platform::DisplayObject* parent,
                                                           std::string_view name) {
  // A null parent and a parent that cannot hold children both end in null.
  const auto* c = parent ? parent->asContainer() : nullptr;
  return c ? c->getChildByName(name) : nullptr;
}

inline std::shared_ptr<platform::MovieClip> clipNamed(const platform::DisplayObject* parent,
                                                      std::string_view name) {
  return std::dynamic_pointer_cast<platform::MovieClip>(childNamed(parent, name));
}

inline std::shared_ptr<platform::TextField> fieldNamed(const platform::DisplayObject* parent,
                                                       std::string_view name) {
  return std::dynamic_pointer_cast<platform::TextField>(childNamed(parent, name));
}

// The text field `field` of the child clip `clip` (`BLOC_VALIDER.valider`).
inline std::shared_ptr<platform::TextField> fieldIn(const platform::DisplayObject* parent,
                                                    std::string_view clip, std::string_view field) {
  // A missing clip passes null on to `fieldNamed`, which returns null. The temporary pointer lives
  // until the lookup is done.
  return fieldNamed(childNamed(parent, clip).get(), field);
}

}  // namespace qzz
