/*
 * Holds one set of service settings per runtime and replaces its defaults in two ways: member by
 * member from a record, or by deriving the endpoints from one board address. Both write the same
 * strings, so the later call wins. A record that gives only BOARD_SERVER leaves the endpoints
 * alone, since only `useBoard` derives them.
 */
#include "insert/ServiceSettings.h"

#include <utility>

#include "platform/core/Runtime.h"

namespace orv {

ServiceSettings& ServiceSettings::current() {
  return platform::Runtime::current().get<ServiceSettings>();
}

int ServiceSettings::apply(const platform::Value& record) {
  if (!record.isObject()) return 0;
  // Pairs each record name with the member it fills; a setting without a row here is ignored by
  // the loop.
  const std::pair<const char*, std::string ServiceSettings::*> fields[] = {
      {"ID_FACEBOOK", &ServiceSettings::ID_FACEBOOK},
      {"ID_GOOGLE_PLAY", &ServiceSettings::ID_GOOGLE_PLAY},
      {"ID_APPLE", &ServiceSettings::ID_APPLE},
      {"PUSH_APP_KEY", &ServiceSettings::PUSH_APP_KEY},
      {"PUSH_APP_SECRET", &ServiceSettings::PUSH_APP_SECRET},
      {"CREDITS_COPYRIGHT_URL", &ServiceSettings::CREDITS_COPYRIGHT_URL},
      {"CONTACT_MAIL", &ServiceSettings::CONTACT_MAIL},
      {"CONNECTIVITY_PROBE_URL", &ServiceSettings::CONNECTIVITY_PROBE_URL},
      {"SOCIAL_PICTURE_URL", &ServiceSettings::SOCIAL_PICTURE_URL},
      {"BOARD_SERVER", &ServiceSettings::BOARD_SERVER},
      {"SCORE_UPLOAD_URL", &ServiceSettings::SCORE_UPLOAD_URL},
      {"NEWSLETTER_UPLOAD_URL", &ServiceSettings::NEWSLETTER_UPLOAD_URL},
      {"UPLOAD_SALT", &ServiceSettings::UPLOAD_SALT},
      {"GENERIC_REQUEST_URL", &ServiceSettings::GENERIC_REQUEST_URL},
      {"GENERIC_REQUEST_MAIL", &ServiceSettings::GENERIC_REQUEST_MAIL},
      {"GENERIC_SALT", &ServiceSettings::GENERIC_SALT},
  };
  int taken = 0;
  for (const auto& [name, field] : fields) {
    const platform::Value v = record.get(name);
    // A missing or differently typed member keeps the present value and is not counted.
    if (!v.isText() && !v.isNumber()) continue;
    this->*field = v.toText();
    ++taken;
  }
  return taken;
}

void ServiceSettings::useBoard(std::string board) {
  while (!board.empty() && board.back() == '/') board.pop_back();
  // "/" is stripped to nothing and so changes nothing, like "".
  if (board.empty()) return;
  BOARD_SERVER = board;
  SCORE_UPLOAD_URL = board + "/upload?insert_score";
  NEWSLETTER_UPLOAD_URL = board + "/upload?insert_newsletter";
  GENERIC_REQUEST_URL = board + "/request";
}

}  // namespace orv
