// Former operations of the legacy layer on records and measures: dotted paths, changes
// along them, one field set on every entry, and the unrotated size. Each counts its use
// with the owner first; the former operations they run are counted as well.
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

void MiscTools_Obsolete::registerFormerRecordOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;
  // Each step of the path is a call of WayObject (counted, in a loop of any length); a part
  // that is missing or holds a value testing false ends the walk with the message.
  addFormer(info, "WayObject", 1, 3, [](T& layer, const Args& a) {
    Value object = arg(a, 0);
    std::string path = textOf(opt(a, 1, ""));
    std::string full = textOf(opt(a, 2, ""));
    if (full.empty()) full = path;
    for (bool first = true;; first = false) {
      if (!first) layer.countUse("WayObject");
      if (path.empty()) return object;
      const std::size_t dot = path.find('.');
      bool failed = false;
      const Value found = readMember(object, path.substr(0, dot), &failed);
      if (failed || !found.toBool()) {
        layer.traceErreur("WayObject", Value("La clée " + full + " est introuvable sur l'objet."));
        return Value();
      }
      if (dot == std::string::npos) return found;
      object = found;
      path = path.substr(dot + 1);
    }
  });
  addFormer(info, "FullModificationObject", 2, 2, [](T& layer, const Args& a) {
    const Value object = arg(a, 0);
    return layer.copy_->changeObjectBy(
        object, arg(a, 1),
        [&](const Value& path) {
          return layer.callMethod("WayObject", {object, path});
        },
        [&](const Value& current, const Value& given, const Value& op) {
          return layer.callMethod("CalculOperateur", {Value(current.toNumber()), given, op})
              .toNumber();
        });
  });
  addFormer(info, "MassiveKey", 2, 3, [](T&, const Args& a) {
    const Value object = arg(a, 0);
    const std::string name = textOf(arg(a, 1));
    for (const std::string& key : keysOf(object))
      writeMember(readMember(object, key), name, arg(a, 2));
    return object;
  });
  // As GetKeys, reporting an unknown kind through TraceErreur.
  addFormer(info, "GetClees", 1, 4, [](T& layer, const Args& a) {
    const Value kind = opt(a, 1, "Nombre");
    const std::string word = textOf(kind);
    if (word == "Nombre" || word == "Tableau" || !opt(a, 3, true).toBool())
      return layer.copy_->GetKeys(arg(a, 0), kind, opt(a, 2, Value::null()), false);
    layer.callMethod("TraceErreur",
                     {"WorldTools", "GetClees", Value(MiscTools::unknownKeyKindLines(word))});
    return Value("");
  });
  addFormer(info, "RealScale", 1, 2, [](T&, const Args& a) {
    const Value element = arg(a, 0);
    const Value rotation = readMember(element, "rotation");
    writeMember(element, "rotation", 0);
    const Value size = readMember(element, textOf(opt(a, 1, "width")));
    writeMember(element, "rotation", rotation);
    return size;
  });
}

}  // namespace kaLIpe
