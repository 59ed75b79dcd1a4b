// Score and newsletter uploads, and their offline queues in local storage.
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/crypto/Md5.h"
#include "platform/value/List.h"

namespace orv {

namespace {

const char* kScoreQueue = "listUserScoreSave";
const char* kNewsletter = "listUserMailNewsletter";

kaLIpe::WebLink* storage() {
  const auto& web = Constants::WEB();
  if (!web) ORVCore::tError("ORVBridge", "no local storage service");
  return web.get();
}

std::string orDots(const std::string& text) {
  return text.empty() ? "..." : text;
}

std::string text(const platform::Value& record, const char* key) {
  return kaLIpe::textOf(record.get(key));
}

}  // namespace

std::string ORVBridge::scoreKey(const std::string& id, const std::string& way,
                                const std::string& name, const std::string& mail,
                                const std::string& city, const std::string& country, double score,
                                const std::string& chrono, const std::string& step, double nbStep) {
  return platform::md5Hex(id + way + name + mail + city + country + platform::numberToText(score) +
                          chrono + step + platform::numberToText(nbStep) +
                          ServiceSettings::current().UPLOAD_SALT);
}

void ORVBridge::sendScore(const std::string& id, const std::string& name, const std::string& mail,
                          double score, const std::string& chrono, const std::string& city,
                          const std::string& country, const std::string& way,
                          const std::string& step, double nbStep) {
  auto* web = storage();
  if (name.empty()) {
    // The flush of the queued scores.
    if (!web || !Tools::hasInternet()) return;
    const platform::Value queued = web->GetShareVar(kScoreQueue);
    const std::vector<platform::Value> records = kaLIpe::itemsOf(queued);
    if (records.empty()) return;
    // Emptied first: a record that cannot go out (no name) is not sent again and again.
    web->SetShareVar(kScoreQueue, platform::Value(platform::makeList()));
    for (const platform::Value& r : records) {
      if (text(r, "name").empty()) continue;
      sendScore(text(r, "id"), text(r, "name"), text(r, "mail"), r.get("score").toNumber(),
                text(r, "chrono"), text(r, "city"), text(r, "country"), text(r, "parcours_id"),
                text(r, "step"), r.get("nbStep").toNumber());
    }
    return;
  }

  const std::string where = orDots(city);
  const std::string land = orDots(country);
  if (!Tools::hasInternet()) {
    if (!web) return;
    platform::Value queued = web->GetShareVar(kScoreQueue);
    auto list = queued.as<platform::List>();
    if (!list) list = platform::makeList();
    list->push(platform::Value(platform::makeRecord({
        {"parcours_id", way},
        {"name", name},
        {"mail", mail},
        {"score", score},
        {"city", where},
        {"country", land},
        {"chrono", chrono},
        {"step", step},
        {"id", id},
        {"nbStep", nbStep},
    })));
    if (web->SetShareVar(kScoreQueue, platform::Value(list))) t("sendScore: kept for later");
    return;
  }

  const std::string key = scoreKey(id, way, name, mail, where, land, score, chrono, step, nbStep);
  loadRequest(ServiceSettings::current().SCORE_UPLOAD_URL, platform::Value(platform::makeRecord({
                                                               {"parcours_id", way},
                                                               {"name", name},
                                                               {"email", mail},
                                                               {"score", score},
                                                               {"city", where},
                                                               {"country", land},
                                                               {"chrono", chrono},
                                                               {"step", step},
                                                               {"secure_key", key},
                                                               {"user_id", id},
                                                               {"nb_step", nbStep},
                                                           })));
  sendMail();
}

void ORVBridge::sendMail(const std::string& mail) {
  auto* web = storage();
  std::string address = mail;
  if (address.empty()) {
    if (!web || !Tools::hasInternet()) return;
    address = kaLIpe::textOf(web->GetShareVar(kNewsletter));
    if (address.empty()) return;
    web->SetShareVar(kNewsletter, "");
  } else if (!Tools::hasInternet()) {
    if (web) web->SetShareVar(kNewsletter, address);
    return;
  }
  const ServiceSettings& settings = ServiceSettings::current();
  loadRequest(
      settings.NEWSLETTER_UPLOAD_URL,
      platform::Value(platform::makeRecord(
          {{"email", address}, {"secure_key", platform::md5Hex(address + settings.UPLOAD_SALT)}})));
}

}  // namespace orv
