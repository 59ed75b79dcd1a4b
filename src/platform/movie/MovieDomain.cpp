/*
 * Joins a movie's classes to the runtime's registry, remembers which address brought each one, and
 * creates the root. Registration comes first because the list stored on the root is made from the
 * registry. Names that were already taken are gathered into one trace line.
 */
#include "platform/movie/MovieDomain.h"

#include "platform/core/Runtime.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieRoot.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/List.h"

namespace platform {

MovieDomain& MovieDomain::of(Runtime& rt) {
  return rt.get<MovieDomain>();
}

std::shared_ptr<MovieRoot> MovieDomain::admit(const std::shared_ptr<const MovieLibrary>& library,
                                              Runtime& rt) {
  const auto joined = library->registerClasses(rt.classes());
  for (const auto& name : joined.added) origins_[name] = library->url();
  std::string others;
  for (const auto& name : joined.kept)
    if (origin(name) != library->url()) others += (others.empty() ? "" : ", ") + name;
  if (!others.empty())
    rt.trace().write("Movie \"" + library->url() +
                     "\": classes already defined keep their first definition: " + others);
  auto root = library->createRoot();
  root->set("Liste", Value(library->classList(rt.classes())));
  return root;
}

std::string MovieDomain::origin(std::string_view className) const {
  const auto it = origins_.find(className);
  return it == origins_.end() ? std::string() : it->second;
}

}  // namespace platform
