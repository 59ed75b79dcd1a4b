// Archives kept as records, and class libraries loaded from the movies an archive names.
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/core/Runtime.h"
#include "platform/movie/MovieFormat.h"
#include "platform/net/AddressResolver.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::Args;
using platform::Value;

namespace {

// Whether a movie link names a file of the application package or of the storage folder:
// an archive may come from anywhere, the code it brings in may not.
bool isApplicationFile(const std::string& link) {
  // The extension is completed before resolving, so the check is made on a full file name; any
  // kind of address but Local is refused.
  const auto& settings = platform::Runtime::current().settings();
  const platform::AddressResolver addresses(settings.packageDir, settings.storageDir);
  return addresses.resolve(platform::MovieFormat::linkWithExtension(link)).kind ==
         platform::AddressResolver::Kind::Local;
}

}  // namespace

void AssistFactory::archiveData(const Value& target, const Value& link, const Value& callback,
                                const Value& options) {
  bool complete = true;
  // Both keys are checked before anything is loaded, and each missing one gets its own trace.
  // After a trace the method stops and the callback does not run.
  for (const char* key : {"Cible", "Nom"}) {
    if (!readMember(target, key).isNothing()) continue;
    TraceError(
        "AssistFactory", "ArchiveData",
        Value(std::string("La clé «") + key + "» n'a pas été trouvé sur l'objet LienObjet."));
    complete = false;
  }
  if (!complete) return;
  loadArchive(link, options, [target, callback](AssistFactory& factory, const Value& archive) {
    // Cible and Nom are read again now rather than kept from the check. With the Nom "levels", the
    // archive becomes the member "levels" of Cible.
    writeMember(readMember(target, "Cible"), textOf(readMember(target, "Nom")), archive);
    factory.Launch(callback);
  });
}

// First collects the accepted links, then loads them one by one. An entry without Lien is passed
// over silently and a refused link is traced; neither stops the others.
void AssistFactory::archiveClass(const Value& link, const Value& callback, const Value& options) {
  loadArchive(link, options, [callback](AssistFactory& factory, const Value& archive) {
    // The list is shared because the loading goes on in later callbacks, after this function and
    // its locals are gone.
    auto links = std::make_shared<std::vector<std::string>>();
    for (const std::string& key : entryKeys(archive)) {
      const auto attributes = attributesOf(readMember(archive, key));
      if (!attributes->contains("Lien")) continue;
      const std::string movie = attributes->at("Lien").toText();
      if (isApplicationFile(movie)) {
        links->push_back(movie);
        continue;
      }
      factory.TraceError("AssistFactory", "archiveClass",
                         Value("L'animation «" + movie +
                               "» n'est pas un fichier de l'application : elle n'est pas "
                               "chargée."));
    }
    // Also called for an empty list, where index 0 already equals the size and the callback runs
    // at once.
    factory.loadClassLibrary(links, 0, callback);
  });
}

// Each call loads one movie and its end handler calls the method with the next index. With two
// links it runs for 0 and 1, then for 2, which reaches the size and launches the callback.
void AssistFactory::loadClassLibrary(std::shared_ptr<std::vector<std::string>> links,
                                     std::size_t index, const Value& callback) {
  if (index >= links->size()) {
    Launch(callback);
    return;
  }
  // The handlers hold the factory weakly, so the chain does not prolong its life; if it is
  // released midway, the remaining movies are not loaded and the callback does not run.
  auto self = weakSelf();
  const std::string movie = (*links)[index];
  auto next = [self, links, index, callback] {
    if (auto factory = self.lock()) factory->loadClassLibrary(links, index + 1, callback);
  };
  // A library that cannot be loaded is reported and the others still come.
  auto failed = [self, movie, next] {
    // The trace needs the factory, but next() makes its own check, so it can be called either way.
    if (auto factory = self.lock())
      factory->TraceError("AssistFactory", "archiveClass",
                          Value("La bibliothèque «" + movie + "» n'a pas pu être chargée."));
    next();
  };
  Files->MovieLibraryLoad(
      Value(movie),
      Value(platform::makeRecord({{"fonctionEnd", Value(platform::Function::make0(next))},
                                  {"fonctionError", Value(platform::Function::make0(failed))}})));
}

}  // namespace kaLIpe
