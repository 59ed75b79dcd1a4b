// The XML file service: class table and construction.
#include "kaLIpe/Link/PaperTools.h"

#include "kaLIpe/Global/Fields.h"

namespace kaLIpe {

using platform::Value;

const platform::ClassInfo& PaperTools::staticClassInfo() {
  static platform::ClassInfo info("PaperTools", &MiscTools::staticClassInfo(), "kaLIpe.Link");
  // The initialiser runs once, on the first call, so the operations are registered a single time.
  static const bool built = [] {
    fields::value<PaperTools>(info, "Load", &PaperTools::Load);
    OperationTable<PaperTools> t(info);
    registerLoadOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

PaperTools::PaperTools() = default;

PaperTools::~PaperTools() = default;

// The object must be owned by a shared pointer, because the loading methods call
// `shared_from_this`. `Load` is still null while `construct` and `Connexion` run.
std::shared_ptr<PaperTools> PaperTools::create(const Value& link, const Value& load) {
  auto paper = std::make_shared<PaperTools>();
  paper->construct();
  paper->Connexion(link);
  paper->Load = load;
  return paper;
}

}  // namespace kaLIpe
