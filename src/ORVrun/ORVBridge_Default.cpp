// The default configuration from the server, or from a file of the package.
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/value/Function.h"

namespace orv {

// Fetches the default configuration and hands it, flattened by XMLSmooth, to callback. The entry
// of defaultPathList named by defaultPath gives the source: "server" goes through loadRequest and
// is parsed here, while the other names go to the XML service's own loader. Both ways share the
// same fail function, which tolerates a missing callbackError.
void ORVBridge::getDefault(ValueCallback callback, ValueCallback callbackError, int numberTry) {
  auto fail = [callbackError](const platform::Value& why) {
    if (callbackError) callbackError(why);
  };
  // With 3, 2 remains and the request goes out; with 1, 0 remains and the caller gets null at
  // once.
  if (numberTry - 1 <= 0) {
    fail(platform::Value::null());
    return;
  }
  const auto paper = ORVCore::Paper();
  if (!paper) {
    tError("getDefault: no XML service");
    fail(platform::Value::null());
    return;
  }
  const std::string source = kaLIpe::textOf(defaultPathList()->at(defaultPath()));
  // Held weakly so that a pending request does not keep the XML service alive; each reply has to
  // lock it again before use.
  std::weak_ptr<kaLIpe::PaperTools> weak = paper;

  if (defaultPath() == "server") {
    loadRequest(
        source, platform::Value(),
        [weak, callback, fail](const platform::Value& event) {
          auto paper = weak.lock();
          const platform::Value reply = event.get("target").get("data");
          std::string error;
          const platform::Value object =
              paper ? paper->XMLToObject(platform::Value(reply.toText()), "", &error)
                    : platform::Value();
          // An unreadable document counts as a failure although the request itself completed, so
          // fail gets the completion event here, not an I/O error.
          if (!paper || !error.empty() || !object.isObject()) {
            tError("getDefault: the configuration is not a readable XML document" +
                   (error.empty() ? std::string() : ": " + error));
            fail(event);
            return;
          }
          if (callback) callback(paper->XMLSmooth(object));
        },
        fail);
    return;
  }

  auto delivered = platform::Function::make(
      [weak, callback](const platform::Args& a) {
        auto paper = weak.lock();
        if (paper && callback) callback(paper->XMLSmooth(platform::arg(a, 0)));
        return platform::Value();
      },
      0, -1);
  auto failed = platform::Function::make(
      [fail](const platform::Args&) {
        fail(platform::Value::null());
        return platform::Value();
      },
      0, -1);
  paper->XMLLoad(
      platform::Value(source),
      platform::Value(platform::makeRecord(
          {{"fonction", platform::Value(delivered)}, {"fonctionError", platform::Value(failed)}})));
}

}  // namespace orv
