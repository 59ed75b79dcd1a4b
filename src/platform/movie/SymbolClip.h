#pragma once
// An instance of a timeline clip symbol of a movie's library: its class is the symbol's
// (its class name answers the symbol's class name; its properties and methods are
// MovieClip's). It keeps its symbol alive.

#include <memory>

#include "platform/display/MovieClip.h"

namespace platform {

class MovieSymbol;

class SymbolClip : public MovieClip {
 public:
  explicit SymbolClip(std::shared_ptr<const MovieSymbol> symbol) : symbol_(std::move(symbol)) {}
  const ClassInfo& classInfo() const override;
  const std::shared_ptr<const MovieSymbol>& symbol() const noexcept { return symbol_; }

 private:
  std::shared_ptr<const MovieSymbol> symbol_;
};

}  // namespace platform
