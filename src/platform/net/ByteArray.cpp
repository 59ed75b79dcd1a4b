/*
 * Builds the ByteArray class record, with `length` counting bytes rather than characters.
 */
#include "platform/net/ByteArray.h"

namespace platform {

const ClassInfo& ByteArray::staticClassInfo() {
  static ClassInfo info("ByteArray", &Object::staticClassInfo(), "utils", false);
  // This static's initialiser registers the members once; later calls return the finished record.
  static const bool built = [] {
    info.prop<ByteArray>("length", [](ByteArray& b) { return static_cast<double>(b.length()); });
    info.def<ByteArray>(
        {"toString"}, [](ByteArray& b, const Args&) { return b.toText(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
