#pragma once
// An instance of a sprite symbol of a movie's library: its class is the symbol's (its
// class name answers the symbol's class name; its properties and methods are Sprite's).
// As on a timeline clip, a child is also read as a member under its name (`card._Title`)
// when no member of that name is set. It keeps its symbol alive.

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {

class MovieSymbol;

class SymbolSprite : public Sprite {
 public:
  explicit SymbolSprite(std::shared_ptr<const MovieSymbol> symbol) : symbol_(std::move(symbol)) {}
  const ClassInfo& classInfo() const override;
  const std::shared_ptr<const MovieSymbol>& symbol() const noexcept { return symbol_; }

 protected:
  bool getOwn(std::string_view name, Value& out) override;

 private:
  std::shared_ptr<const MovieSymbol> symbol_;
};

}  // namespace platform
