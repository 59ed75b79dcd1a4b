/*
 * Answers queries about a load from fields that its friend Loader can write, plus the content,
 * which is fetched from the Loader on demand. The class table offers the same values by name, all
 * of them read-only, with null in place of empty texts and absent objects.
 */
#include "platform/display/LoaderInfo.h"

#include "platform/display/Loader.h"
#include "platform/value/Record.h"

namespace platform {

LoaderInfo::LoaderInfo() : parameters_(std::make_shared<Record>()) {}

// The link to the Loader is weak: once the Loader is gone this gives null, even if the content
// still lives elsewhere.
std::shared_ptr<DisplayObject> LoaderInfo::content() const {
  auto l = loader_.lock();
  return l ? l->content() : nullptr;
}

const ClassInfo& LoaderInfo::staticClassInfo() {
  static ClassInfo info("LoaderInfo", &EventDispatcher::staticClassInfo(), "display", false);
  // A function-local static, so the table is filled once, on the first call.
  static const bool built = [] {
    using L = LoaderInfo;
    info.prop<L>("loader", [](L& l) { return l.loader() ? Value(l.loader()) : Value::null(); });
    info.prop<L>("content", [](L& l) { return l.content() ? Value(l.content()) : Value::null(); });
    info.prop<L>("url", [](L& l) { return l.url().empty() ? Value::null() : Value(l.url()); });
    info.prop<L>("bytesLoaded", [](L& l) { return l.bytesLoaded(); });
    info.prop<L>("bytesTotal", [](L& l) { return l.bytesTotal(); });
    info.prop<L>("contentType", [](L& l) {
      return l.contentType().empty() ? Value::null() : Value(l.contentType());
    });
    info.prop<L>("parameters", [](L& l) { return Value(l.parameters()); });
    // Measured with the content itself as the reference object; 0 while there is no content.
    info.prop<L>("width", [](L& l) {
      return l.content() ? l.content()->getBounds(l.content().get()).width : 0.0;
    });
    info.prop<L>("height", [](L& l) {
      return l.content() ? l.content()->getBounds(l.content().get()).height : 0.0;
    });
    info.prop<L>("childAllowsParent", [](L&) { return true; });
    info.prop<L>("parentAllowsChild", [](L&) { return true; });
    info.prop<L>("sameDomain", [](L&) { return true; });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
