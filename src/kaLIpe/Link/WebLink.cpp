// The storage and link service: class table, fields and construction.
#include "kaLIpe/Link/WebLink.h"

#include "kaLIpe/Global/Fields.h"

namespace kaLIpe {

using platform::List;
using platform::Value;

const platform::ClassInfo& WebLink::staticClassInfo() {
  static platform::ClassInfo info("WebLink", &MiscTools::staticClassInfo(), "kaLIpe.Link");
  // Runs once, on the first call; the four groups of operations go into one table bound to this
  // class info.
  static const bool built = [] {
    // The field is a plain string, so it needs its own accessors: whatever a script assigns is
    // turned into text before it is stored.
    info.property(
        "SceneName", [](platform::Object& o) { return Value(static_cast<WebLink&>(o).SceneName); },
        [](platform::Object& o, const Value& v) {
          static_cast<WebLink&>(o).SceneName = v.toText();
        });
    info.property(
        "Link_PHPwivETo",
        [](platform::Object& o) { return Value(static_cast<WebLink&>(o).Link_PHPwivETo); },
        [](platform::Object& o, const Value& v) {
          static_cast<WebLink&>(o).Link_PHPwivETo = v.toText();
        });
    fields::value<WebLink>(info, "Load", &WebLink::Load);
    fields::object<WebLink>(info, "StandardCharacterList", &WebLink::StandardCharacterList);
    OperationTable<WebLink> t(info);
    registerStorageOperations(t);
    registerLinkOperations(t);
    registerPageScriptOperations(t);
    registerBridgeOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

// Both tables are filled here, before `create` goes on to `construct` and `Connexion`.
WebLink::WebLink()
    : StandardCharacterList(standardCharacterTable()), DBCharacterList(dbCharacterTable()) {}

WebLink::~WebLink() = default;

std::shared_ptr<WebLink> WebLink::create(const Value& link, const Value& load) {
  auto web = std::make_shared<WebLink>();
  web->construct();
  // The scene name is asked for only once the connection holds. Without a connection or a name,
  // `SceneName` stays an empty text, and the service is returned all the same.
  if (web->Connexion(link)) {
    const Value scene = web->GetSceneName();
    if (!scene.isNothing()) web->SceneName = scene.toText();
  }
  web->Load = load;
  return web;
}

MiscTools::ListPtr WebLink::standardCharacterTable() {
  static const char* const pairs[][2] = {
      {"é", "-e1-"}, {"É", "-E1-"}, {"è", "-e2-"}, {"È", "-E2-"}, {"ê", "-e3-"}, {"Ê", "-E3-"},
      {"ë", "-e4-"}, {"Ë", "-E4-"}, {"à", "-a1-"}, {"À", "-A1-"}, {"â", "-a2-"}, {"Â", "-A2-"},
      {"ä", "-a3-"}, {"Ä", "-A3-"}, {"ù", "-u1-"}, {"Û", "-U1-"}, {"û", "-u2-"}, {"Ü", "-U2-"},
      {"ü", "-u3-"}, {"Ô", "-O1-"}, {"ô", "-o1-"}, {"œ", "-oe-"},
  };
  // The list is built anew from the fixed pairs on each call, so a script that changes one
  // service's table leaves those of the others as they were. Each item is itself a list, the
  // letter first and its token second.
  auto table = std::make_shared<List>();
  for (const auto& pair : pairs) table->push(Value(platform::makeList({pair[0], pair[1]})));
  return table;
}

}  // namespace kaLIpe
