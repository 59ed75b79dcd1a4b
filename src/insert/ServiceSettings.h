#pragma once
// The deployment's settings of the outside services: ids and keys of the push, social
// and store services, the addresses of the board's server, and the salts shared with it.
// Built-in defaults, replaced by a deployment record (`apply`). None of these values is
// ever traced or shown. The ids and keys built in are placeholders of the right form (all
// zeros, or "placeholder"), the addresses lie under reserved example domains: none can name
// a real application, account or server.

#include <string>

#include "platform/value/Value.h"

namespace orv {

struct ServiceSettings {
  // Social network application id (15 digits).
  std::string ID_FACEBOOK = "000000000000000";
  // Cloud messaging sender id handed to the push client (12 digits).
  std::string ID_GOOGLE_PLAY = "000000000000";
  // Store application id handed to the rating prompt (9 digits).
  std::string ID_APPLE = "000000000";
  // Push service application key and secret (22 URL-safe base-64 characters each).
  std::string PUSH_APP_KEY = "placeholder-appkey0000";
  std::string PUSH_APP_SECRET = "placeholder-secret0000";
  // The product's web site, opened from the credits.
  std::string CREDITS_COPYRIGHT_URL = "https://www.orvalis.example";
  // The product's contact address.
  std::string CONTACT_MAIL = "contact@orvalis.example";
  // A public address that answers whenever the device is online.
  std::string CONNECTIVITY_PROBE_URL = "http://www.google.com";
  // The social network's public picture address.
  std::string SOCIAL_PICTURE_URL = "https://graph.facebook.com/";
  // The board's server (scheme, host and port) in place of the one data.xml names; "" keeps
  // data.xml's.
  std::string BOARD_SERVER;
  // Upload endpoints of the board's server (the query key is part of the address).
  std::string SCORE_UPLOAD_URL = "https://www.orvalis.example/service/upload.php?insert_score";
  std::string NEWSLETTER_UPLOAD_URL =
      "https://www.orvalis.example/service/upload.php?insert_newsletter";
  // The salt of the uploads' check field (11 printable characters).
  std::string UPLOAD_SALT = "k7#Vespil42";
  // The generic request: its endpoint, anonymous sender and salt (16 characters).
  std::string GENERIC_REQUEST_URL = "https://service.vespil.example/request.php";
  std::string GENERIC_REQUEST_MAIL = "anonymous@vespil.example";
  std::string GENERIC_SALT = "Q3v!pL9s#Wd2mZ8x";

  // The settings of the current runtime.
  static ServiceSettings& current();
  // Takes every member of the record named like a setting (texts and numbers); other
  // members are ignored. Answers how many settings it took.
  int apply(const platform::Value& record);
  // Every address of the board's server at `board` ("http://127.0.0.1:PORT"); "" changes
  // nothing.
  void useBoard(std::string board);
};

}  // namespace orv
