// Local storage: each key is a store of its own in the runtime's key-value storage.
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

// Keeps values between calls in the runtime's key-value storage, under the text form of the key.
// The registered operations, each in two spellings, forward to SetShareVar and GetShareVar, which
// share no state but that store. A set called with the key alone passes null.
void WebLink::registerStorageOperations(OperationTable<WebLink>& t) {
  t.named({"SetShareVar", "setShareVar"}, 1, 2, [](WebLink& w, const Args& a) {
    return Value(w.SetShareVar(arg(a, 0), opt(a, 1, Value::null())));
  });
  t.named({"GetShareVar", "getShareVar"}, 1, 1,
          [](WebLink& w, const Args& a) { return w.GetShareVar(arg(a, 0)); });
}

// Returns true when nothing had to change, as when null is set on a key that has no store. A
// failed write or removal is traced and returns false.
bool WebLink::SetShareVar(const Value& key, const Value& value) {
  auto& store = platform::Runtime::current().get<platform::KeyValueStore>();
  const std::string name = textOf(key);
  // Nothing stored reads as null: the key's store goes.
  const bool written =
      value.isNothing() ? (!store.contains(name) || store.remove(name)) : store.write(name, value);
  if (!written)
    TraceError("WebLink", "SetShareVar",
               Value("La valeur de la clé «" + name +
                     "» n'a pas pu être enregistrée : la valeur enregistrée auparavant reste."));
  return written;
}

Value WebLink::GetShareVar(const Value& key) {
  const Value stored =
      platform::Runtime::current().get<platform::KeyValueStore>().read(textOf(key));
  // A key that was never written reads as null, not undefined, which matches what setting null
  // leaves behind.
  return stored.isUndefined() ? Value::null() : stored;
}

}  // namespace kaLIpe
