// Score and newsletter uploads, and their offline queues in local storage.
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/crypto/Md5.h"
#include "platform/value/List.h"

#include <set>

namespace orv {

namespace {

// Sends scores and newsletter addresses with an MD5 check field, and keeps them in local storage
// while there is no connection. sendScore with a name sends or queues one score; without a name it
// flushes the queue through uploadScore, the last step shared with direct sends. During a flush,
// recordKey identifies a record, the set in UploadState marks it as under way, and dropQueued
// removes it after the answer.
const char* kScoreQueue = "listUserScoreSave";
const char* kNewsletter = "listUserMailNewsletter";

// The pointer may be null and is only borrowed from Constants. Each caller tests it before use; a
// direct online send works without storage.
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

// A queued record, as text, to find it again in the stored queue.
std::string recordKey(const platform::Value& record) {
  // The separator keeps neighbouring fields apart: name "ab" with mail "c" must not give the same
  // key as "a" with "bc".
  std::string key;
  for (const char* field : {"parcours_id", "name", "mail", "score", "city", "country", "chrono",
                            "step", "id", "nbStep"})
    key += kaLIpe::textOf(record.get(field)) + '\x1f';
  return key;
}

// The queued records being sent, so that a second flush meanwhile does not send them twice.
struct UploadState {
  std::multiset<std::string> sending;
};
UploadState& uploads() {
  return platform::Runtime::current().get<UploadState>();
}

// The record leaves the stored queue (the first one equal to it).
void dropQueued(const std::string& key) {
  auto* web = storage();
  if (!web) return;
  // Read afresh, since scores may have been queued between the flush and the reply; writing back
  // an older copy would lose them.
  auto list = web->GetShareVar(kScoreQueue).as<platform::List>();
  if (!list) return;
  auto kept = platform::makeList();
  bool dropped = false;
  for (const platform::Value& r : kaLIpe::itemsOf(platform::Value(list))) {
    // Only the first match goes: dropping a from a, a, b leaves a, b, as one answer stands for one
    // record.
    if (!dropped && recordKey(r) == key) {
      dropped = true;
      continue;
    }
    kept->push(r);
  }
  if (dropped) web->SetShareVar(kScoreQueue, platform::Value(kept));
}

}  // namespace

// The hash depends on the order of the fields and on the text form of the numbers. City and
// country must come in as they are sent, with the dots already filled in.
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
    // The flush of the queued scores: each record leaves the queue once the board has
    // answered it; one that fails stays for the next flush.
    if (!web || !Tools::hasInternet()) return;
    const platform::Value queued = web->GetShareVar(kScoreQueue);
    std::vector<std::string> nameless;
    for (const platform::Value& r : kaLIpe::itemsOf(queued)) {
      const std::string key = recordKey(r);
      if (text(r, "name").empty()) {
        // Nothing can send it: it goes.
        nameless.push_back(key);
        continue;
      }
      // Equal records share a key, so while the first is under way its twin is skipped and waits
      // for a later flush.
      if (uploads().sending.count(key) > 0) continue;
      // Must come before uploadScore, so that the reply finds the key to release.
      uploads().sending.insert(key);
      // Captures the key by value because the reply outlives this loop. The key is released after
      // a failure too; otherwise later flushes would keep skipping the record.
      auto done = [key](bool answered) {
        auto& sending = uploads().sending;
        if (auto at = sending.find(key); at != sending.end()) sending.erase(at);
        if (answered) dropQueued(key);
      };
      uploadScore(
          text(r, "id"), text(r, "name"), text(r, "mail"), r.get("score").toNumber(),
          text(r, "chrono"), text(r, "city"), text(r, "country"), text(r, "parcours_id"),
          text(r, "step"), r.get("nbStep").toNumber(),
          [done](const platform::Value&) { done(true); },
          [done](const platform::Value&) { done(false); });
      // Runs after each upload, but the first call clears the kept address, so the following ones
      // find nothing to send.
      sendMail();
    }
    // Dropped after the loop, so that the stored queue is not rewritten while its records are
    // being walked.
    for (const std::string& key : nameless) dropQueued(key);
    return;
  }

  const std::string where = orDots(city);
  const std::string land = orDots(country);
  if (!Tools::hasInternet()) {
    if (!web) return;
    platform::Value queued = web->GetShareVar(kScoreQueue);
    auto list = queued.as<platform::List>();
    // Nothing stored yet, or something other than a list: the queue starts anew.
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

  // Sent without listeners, so the outcome of a direct send does not touch the queue.
  uploadScore(id, name, mail, score, chrono, city, country, way, step, nbStep);
  sendMail();
}

// Renames the fields for the board (mail to email, id to user_id, nbStep to nb_step) and fills an
// empty city or country with dots. Dots from a queued record pass through unchanged, so a score
// gets the same check field whether it was queued or not.
void ORVBridge::uploadScore(const std::string& id, const std::string& name, const std::string& mail,
                            double score, const std::string& chrono, const std::string& city,
                            const std::string& country, const std::string& way,
                            const std::string& step, double nbStep, EventCallback answered,
                            EventCallback failed) {
  const std::string where = orDots(city);
  const std::string land = orDots(country);
  // Computed from where and land because the hash has to cover the values really sent. An empty
  // mail adds nothing to it, and loadRequest leaves that field out.
  const std::string key = scoreKey(id, way, name, mail, where, land, score, chrono, step, nbStep);
  loadRequest(ServiceSettings::current().SCORE_UPLOAD_URL,
              platform::Value(platform::makeRecord({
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
              })),
              std::move(answered), std::move(failed));
}

void ORVBridge::sendMail(const std::string& mail) {
  auto* web = storage();
  std::string address = mail;
  if (address.empty()) {
    if (!web || !Tools::hasInternet()) return;
    address = kaLIpe::textOf(web->GetShareVar(kNewsletter));
    if (address.empty()) return;
    // Cleared before the request starts, so that another call in the meantime does not send the
    // same address twice.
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
