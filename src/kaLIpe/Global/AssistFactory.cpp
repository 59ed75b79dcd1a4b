// The configurators: class table, construction, and the loading of an archive.
#include "kaLIpe/Global/AssistFactory.h"

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

// The operations are registered once, on the first call, through the initialiser of the second
// static. It comes after `info` because the table it fills refers to that object.
const platform::ClassInfo& AssistFactory::staticClassInfo() {
  static platform::ClassInfo info("AssistFactory", &MiscTools::staticClassInfo(), "kaLIpe.Global");
  static const bool built = [] {
    OperationTable<AssistFactory> t(info);
    registerOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

// The two counts beside each name agree with the declarations: archiveSound has two required
// parameters out of four, archiveClass one out of three. Change them together with the method's
// defaults.
void AssistFactory::registerOperations(OperationTable<AssistFactory>& t) {
  using F = AssistFactory;
  // The four forms (target, link, callback, options).
  auto withTarget = [&t](std::string_view name,
                         void (F::*op)(const Value&, const Value&, const Value&, const Value&)) {
    // The method pointer is captured by value, since the handler is called long after this
    // function has returned.
    t.named({name}, 2, 4, [op](F& f, const Args& a) {
      (f.*op)(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3));
      return Value();
    });
  };
  withTarget("archiveSound", &F::archiveSound);
  withTarget("archiveData", &F::archiveData);
  withTarget("archiveBrain", &F::archiveBrain);
  withTarget("archiveText", &F::archiveText);
  withTarget("archiveSubTitle", &F::archiveSubTitle);
  t.named({"archiveClass"}, 1, 3, [](F& f, const Args& a) {
    f.archiveClass(arg(a, 0), arg(a, 1), arg(a, 2));
    return Value();
  });
  t.named({"multiArchive"}, 1, 4, [](F& f, const Args& a) {
    f.multiArchive(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3));
    return Value();
  });
}

AssistFactory::AssistFactory() = default;

AssistFactory::~AssistFactory() = default;

// Use this rather than the constructor: Paper and Files are set only here, and loadArchive
// dereferences Paper without a check.
std::shared_ptr<AssistFactory> AssistFactory::create(const Value& link) {
  auto factory = std::make_shared<AssistFactory>();
  factory->construct();
  factory->Connexion(link);
  // Unlinked services of its own.
  factory->Paper = PaperTools::create();
  factory->Files = FileProcess::create();
  return factory;
}

// The factory must already be owned by a shared pointer, as it is after create().
std::weak_ptr<AssistFactory> AssistFactory::weakSelf() {
  return std::static_pointer_cast<AssistFactory>(shared_from_this());
}

// A node with the keys Parametres, A, Contenu and B gives A and B, in the order of keysOf.
std::vector<std::string> AssistFactory::entryKeys(const Value& node) {
  std::vector<std::string> keys;
  for (std::string& key : keysOf(node))
    if (key != "Parametres" && key != "Contenu") keys.push_back(std::move(key));
  return keys;
}

AssistFactory::RecordPtr AssistFactory::attributesOf(const Value& node) {
  auto out = std::make_shared<Record>();
  const Value attributes = readMember(node, "Parametres");
  for (const std::string& key : keysOf(attributes))
    out->put(key, Value(textOf(readMember(attributes, key))));
  return out;
}

// The archive arrives through a callback, so the work on it is passed in as `apply`. The callback
// holds the factory weakly: if the factory is gone by then, the archive is dropped and neither
// `apply` nor the caller's callback runs.
void AssistFactory::loadArchive(const Value& link, const Value& options,
                                std::function<void(AssistFactory&, const Value&)> apply) {
  auto self = weakSelf();
  const Value stepTwo(platform::Function::make([self, apply](const Args& a) {
    if (auto factory = self.lock()) apply(*factory, arg(a, 0));
    return Value();
  }));
  // Of the caller's options only fonctionError reaches the loader; other options have to be read
  // by the archive method itself, as archiveBrain does with Racine.
  Paper->XMLLoad(
      link, Value(platform::makeRecord({{"fonctionEnd", stepTwo},
                                        {"fonctionError", readMember(options, "fonctionError")}})));
}

}  // namespace kaLIpe
