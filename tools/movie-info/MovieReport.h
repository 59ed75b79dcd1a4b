#pragma once
// The text report of a graphics movie: its facts, its symbols with their frames and
// items, and the tree its root shows at its first frame.

#include <ostream>

#include "platform/movie/MovieDefinition.h"

namespace movieinfo {

void printFacts(std::ostream& out, const platform::MovieDefinition& movie, const std::string& name);
void printSymbols(std::ostream& out, const platform::MovieDefinition& movie);
void printTree(std::ostream& out, const platform::MovieDefinition& movie);

}  // namespace movieinfo
