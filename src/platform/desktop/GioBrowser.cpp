/*
 * Opens addresses with the desktop's default handler: open() passes launch() only what the base
 * class's check accepts, and launch() expects other callers to have checked theirs.
 */
#include "platform/desktop/GioBrowser.h"

#include <gio/gio.h>

namespace platform {

bool GioBrowser::launch(const std::string& url, std::string& error) {
  GError* e = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &e)) return true;
  error = e ? e->message : "no program opens it";
  if (e) g_error_free(e);
  return false;
}

bool GioBrowser::open(const std::string& url) {
  return openWith(url, [](const std::string& u, std::string* error) { return launch(u, *error); });
}

}  // namespace platform
