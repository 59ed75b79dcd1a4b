// Chains of archives, run one after another.
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::Args;
using platform::Record;
using platform::Value;

// Turns the list into a shared vector and starts runArchive at index 0. A lone entry becomes a
// chain of one; an absent list becomes an empty chain, which launches end at once.
void AssistFactory::multiArchive(const Value& list, const Value& end, const Value& step,
                                 const Value& error) {
  auto entries = std::make_shared<std::vector<Value>>();
  if (list.isList())
    *entries = itemsOf(list);
  else if (!list.isNothing())
    entries->push_back(list);
  runArchive(entries, 0, end, step, error);
}

// Handles one entry per call, and the callback handed to its archive calls again with index + 1.
// With two entries the index goes 0, 1, then 2, which equals the size and launches end. The
// callbacks share the vector, so it outlives multiArchive.
void AssistFactory::runArchive(std::shared_ptr<std::vector<Value>> entries, std::size_t index,
                               const Value& end, const Value& step, const Value& error) {
  if (index >= entries->size()) {
    Launch(end);
    return;
  }
  const Value entry = (*entries)[index];
  const std::string kind = textOf(readMember(entry, "Archivage"));
  const Value link = readMember(entry, "Lien");
  const std::string operation = "archive" + kind;
  // A missing Archivage reads as empty text and is refused before this entry loads anything.
  // "Sound" gives "archiveSound", which must be registered in the class's method table.
  if (kind.empty() || !classInfo().findMethod(operation)) {
    TraceError(
        "AssistFactory", "multiArchive",
        Value("L'archivage «" + kind + "» de l'archive «" + textOf(link) + "» n'existe pas."));
    // Returning without scheduling index + 1 stops the chain: neither the remaining entries nor
    // end run.
    Launch(error, Value(platform::makeList({true, link})));
    return;
  }

  // The callbacks hold the factory weakly, so a pending archive does not keep it alive; once it is
  // gone they do nothing.
  auto self = weakSelf();
  const Value own = readMember(entry, "Fonction");
  const Value next(platform::Function::make0([self, entries, index, end, step, error, own] {
    auto factory = self.lock();
    if (!factory) return;
    factory->Launch(own.isEmpty() ? step : own);
    factory->runArchive(entries, index + 1, end, step, error);
  }));
  // The archive's own error callback first (or a trace), then the chain's, which stops.
  const Value given = readMember(entry, "Parametres");
  // The copy keeps the wrapper below out of the caller's record. Otherwise running the same list
  // again would take that wrapper for the entry's own error callback.
  auto options =
      isPlainRecord(given) ? given.as<Record>()->shallowCopy() : std::make_shared<Record>();
  const Value ownError = options->at("fonctionError");
  options->put("fonctionError", Value(platform::Function::make0([self, ownError, error, link] {
                 auto factory = self.lock();
                 if (!factory) return;
                 if (ownError.isEmpty())
                   factory->TraceError("AssistFactory", "multiArchive",
                                       Value("L'archive «" + textOf(link) +
                                             "» n'a pas pu être chargée : la chaîne s'arrête."));
                 else
                   factory->Launch(ownError);
                 factory->Launch(error, Value(platform::makeList({true, link})));
               })));
  // A class archive takes no target: its link comes first.
  if (kind == "Class")
    archiveClass(link, next, Value(options));
  else
    callMethod(operation, {readMember(entry, "Script"), link, next, Value(options)});
}

}  // namespace kaLIpe
