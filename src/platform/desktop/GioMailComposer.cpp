/*
 * Hands a mail to the desktop's mailto handler through GioBrowser::launch(), which skips the
 * browser's own check and trace, so compose() writes the failure itself.
 */
#include "platform/desktop/GioMailComposer.h"

#include <gio/gio.h>

#include "platform/core/Runtime.h"
#include "platform/desktop/GioBrowser.h"

namespace platform {

bool GioMailComposer::isAvailable() const {
  GAppInfo* app = g_app_info_get_default_for_uri_scheme("mailto");
  if (!app) return false;
  // The lookup hands over a reference; only its existence matters here.
  g_object_unref(app);
  return true;
}

bool GioMailComposer::compose(const std::string& to, const std::string& subject,
                              const std::string& body) {
  Runtime& rt = Runtime::current();
  std::string error;
  if (GioBrowser::launch(mailtoAddress(to, subject, body), error)) return true;
  rt.trace().write("MailComposer: cannot open the mail program: " + error);
  return false;
}

}  // namespace platform
