/*
 * Answers an instance's class from its symbol, so a symbol's instances share one record.
 */
#include "platform/movie/SymbolClip.h"

#include "platform/movie/MovieSymbol.h"

namespace platform {

const ClassInfo& SymbolClip::classInfo() const {
  return symbol_->classInfo();
}

}  // namespace platform
