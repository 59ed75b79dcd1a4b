// The footer bar's choice list, standing in until the bar comes: it notes the list asked
// for ("ORVFooter.openCombo id title [text|picto, ...]") and closes it at the next call.
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/LeastCalls.h"
#include "kaLIpe/Global/Values.h"

namespace orv {

namespace {
struct ComboState {
  bool isOpen = false;
};
}  // namespace

void ORVFooter::openCombo(const std::string& id, const std::string& title, const platform::Value&,
                          const platform::Value& list) {
  bool& open = platform::Runtime::current().get<ComboState>().isOpen;
  if (open || title == "close") {
    if (open) LeastCalls::note("ORVFooter.openCombo closed");
    open = false;
    return;
  }
  open = true;
  LeastCalls::current().list = list;
  std::string lines;
  for (const platform::Value& item : kaLIpe::itemsOf(list)) {
    const platform::Value picto = kaLIpe::readMember(item, "picto");
    lines += (lines.empty() ? "" : ", ") + kaLIpe::textOf(kaLIpe::readMember(item, "text")) + "|" +
             (picto.isEmpty() ? std::string("default") : kaLIpe::textOf(picto));
  }
  LeastCalls::note("ORVFooter.openCombo " + id + " " + title + " [" + lines + "]");
}

}  // namespace orv
