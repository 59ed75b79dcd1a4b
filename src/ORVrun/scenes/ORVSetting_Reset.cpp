// Erasing the stored traces of use, and the social network's log-out.
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ScreenCalls.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
namespace parts = screen_parts;

// Only asks: the erasing waits for the answer in resetAllData. Without the three texts of the
// alert nothing can be confirmed, so nothing is erased.
void ORVSetting::downReset() {
  if (!parts::isTap()) return;
  const auto items = ORVInterfaces::textList("resetCookies");
  if (items.size() < 3) {
    t("downReset: no confirmation text, nothing is erased");
    return;
  }
  std::weak_ptr<ORVSetting> weak = std::static_pointer_cast<ORVSetting>(shared_from_this());
  ORVInterfaces::alertFrom(items, [weak](const Value& answer) {
    if (auto self = weak.lock()) self->resetAllData(answer);
  });
}

void ORVSetting::resetAllData(const Value& answer) {
  if (kaLIpe::textOf(readMember(answer, "index")) != "0") return;
  const auto& web = Constants::WEB();
  // The list may be absent; the contest log-out and the removal of the bookmarks below still run
  // then.
  if (auto& cleanable = ORVCore::listCookiesCleanable()) {
    for (const Value& entry : cleanable->items()) {
      // The stored value is cleared before the entry's callback runs, so the callback finds it
      // already gone. Without a web object the callbacks run all the same.
      if (web) web->SetShareVar(kaLIpe::textOf(readMember(entry, "key")), Value::null());
      const Value clear = readMember(entry, "callback");
      if (!clear.isNothing() && ORVCore::Misc()) ORVCore::Misc()->Launch(clear);
    }
  }
  screen_calls::logOutContest();
  ORVBookmark::removeAllBookmark();
  auto notice = ORVInterfaces::textList("resetCookiesConfirm");
  if (notice.size() >= 3) {
    // Cuts a longer list to the three texts of a plain notice; the test above means it never has
    // to lengthen one.
    notice.resize(3);
    ORVInterfaces::alertFrom(notice);
  }
}

// Logs out at once, with no question first; the alert only reports it, using the built-in texts
// when none are configured.
void ORVSetting::downFacebookUnlog() {
  if (!parts::isTap()) return;
  Tools::facebookLogout();
  auto notice = ORVInterfaces::textList("facebookDeconnection",
                                        {"...vous êtes déco de facebook", "confirmation", "ok"});
  notice.resize(3);
  ORVInterfaces::alertFrom(notice);
}

}  // namespace orv
