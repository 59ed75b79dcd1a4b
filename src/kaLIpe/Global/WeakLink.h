#pragma once
// A member value that names an object without keeping it alive, for links that point back
// up the display tree (an element's `OriginalParent`): a strong link there would make the
// parent and the child own each other. Reads of such members go through `unwrap`.

#include <string>

#include "kaLIpe/Global/WeakValue.h"
#include "platform/value/Object.h"

namespace kaLIpe {

class WeakLink : public platform::Object {
  PLATFORM_OBJECT(WeakLink)
 public:
  explicit WeakLink(const platform::Value& target) : target_(target) {}

  // The object, or null once it is gone.
  platform::Value target() const { return target_.value(); }
  std::string toText() const override;

  // An object as a link; other values as they are.
  static platform::Value wrap(const platform::Value& value);
  // The linked object for a link; other values as they are.
  static platform::Value unwrap(const platform::Value& value);

 private:
  WeakValue target_;
};

}  // namespace kaLIpe
