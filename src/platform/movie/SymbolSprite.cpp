/*
 * Takes the class from the symbol, and looks for a child only when Sprite finds no member.
 */
#include "platform/movie/SymbolSprite.h"

#include "platform/movie/MovieSymbol.h"

namespace platform {

const ClassInfo& SymbolSprite::classInfo() const {
  return symbol_->classInfo();
}

bool SymbolSprite::getOwn(std::string_view name, Value& out) {
  return Sprite::getOwn(name, out) || childAsMember(name, out);
}

}  // namespace platform
