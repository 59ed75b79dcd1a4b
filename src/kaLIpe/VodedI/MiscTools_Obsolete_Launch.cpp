// Former launching operations of the legacy layer: several launch elements at once, a list
// with a leading true, and one method over a clip tree. Each counts its use with the owner
// first; the launches go through the layer's own Launch.
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// The item at that place of a list; a value that is no list raises, as indexing it would.
Value indexed(const Value& list, std::size_t i) {
  const auto* l = list.ptr<List>();
  if (!l)
    throw platform::ScriptError("Cannot read property " + std::to_string(i) + " of " + textOf(list),
                                platform::ScriptError::Type::TypeError);
  return l->at(i);
}

}  // namespace

void MiscTools_Obsolete::registerFormerLaunchOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  addFormer(info, "MultiLaunch", 1, 2, [](T& layer, const Args& a) {
    const Value element = arg(a, 0), extra = arg(a, 1);
    if (element.isNothing()) return Value();
    auto& copy = *layer.copy_;
    try {
      const Value functions = readMember(element, "Fonction");
      if (const auto* list = functions.ptr<List>()) {
        const Value targets = readMember(element, "Cible"),
                    arguments = readMember(element, "Argument");
        for (std::size_t i = 0; i < list->size(); ++i)
          copy.Launch(Value(platform::makeRecord({{"Cible", indexed(targets, i)},
                                                  {"Fonction", list->at(i)},
                                                  {"Argument", indexed(arguments, i)}})),
                      Value(), extra);
      } else {
        for (const std::string& key : keysOf(element)) {
          const Value member = readMember(element, key);
          copy.Launch(member);
          if (isPlainRecord(member) && !readMember(member, "Fonction").isNothing())
            copy.Launch(Value(platform::makeRecord({{"Cible", readMember(member, "Cible")},
                                                    {"Fonction", readMember(member, "Fonction")},
                                                    {"Arguments", readMember(member, "Arguments")},
                                                    {"Argument", readMember(member, "Argument")}})),
                        Value(), extra);
        }
      }
    } catch (const platform::ScriptError&) {
      try {
        copy.Launch(element);
      } catch (const platform::ScriptError&) {
        layer.traceErreur("MultiLaunch",
                          Value("Impossible de lancer la ou les méthodes de l'objet transmit."));
      }
    }
    return Value();
  });

  addFormer(info, "FullLaunch", 1, 2, [](T& layer, const Args& a) {
    for (const Value& member : itemsOf(arg(a, 0))) layer.copy_->Launch(member, true, arg(a, 1));
    return Value();
  });

  addFormer(info, "AbsolutLaunch", 2, 5, [](T& layer, const Args& a) {
    const Value method = arg(a, 1), argument = arg(a, 2), arguments = arg(a, 4);
    const std::string member = textOf(opt(a, 3, ""));
    // The clip, then its descendants depth first in child order, on an explicit stack; a
    // failure below the clip is passed over with what that child holds.
    std::vector<std::pair<Value, bool>> pending{{arg(a, 0), false}};
    while (!pending.empty()) {
      auto [node, isChild] = pending.back();
      pending.pop_back();
      try {
        const Value holder = member.empty() ? node : readMember(node, member);
        layer.copy_->Launch(Value(platform::makeRecord({{"Fonction", method},
                                                        {"Cible", holder},
                                                        {"Argument", argument},
                                                        {"Arguments", arguments}})));
        const auto children = childrenOf(node);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
          pending.emplace_back(*it, true);
      } catch (const platform::ScriptError&) {
        if (!isChild) throw;
      }
    }
    return Value();
  });
}

}  // namespace kaLIpe
