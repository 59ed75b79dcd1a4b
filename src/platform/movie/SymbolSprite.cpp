#include "platform/movie/SymbolSprite.h"

#include "platform/movie/MovieSymbol.h"

namespace platform {

const ClassInfo& SymbolSprite::classInfo() const {
  return symbol_->classInfo();
}

bool SymbolSprite::getOwn(std::string_view name, Value& out) {
  if (Sprite::getOwn(name, out)) return true;
  if (classInfo().findMethod(name)) return false;
  if (auto child = getChildByName(name)) {
    out = Value(child);
    return true;
  }
  return false;
}

}  // namespace platform
