// Opening a step: the tap, the plays given back, the play-count gate of contest steps,
// and the reset token that gives every profile a fresh start on the circuit.
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/storage/Printable.h"
#include "platform/value/Date.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// A record's time in milliseconds (a date counts as its time), or NaN without one.
double timeOf(const Value& value) {
  if (const auto* d = value.ptr<platform::Date>()) return d->time();
  // NaN and not 0, because 0 is itself a valid time. giveBackPlays tests for it and leaves such a
  // record alone.
  if (value.isNothing() || (value.isText() && value.asText().empty())) return NAN;
  return value.toNumber();
}

// Falls back on the core's scene list when the current step scene is not usable. Null without a
// core, so openStep tests the result.
std::shared_ptr<ORVStep> stepScreen() {
  if (auto step = std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep())) return step;
  auto owner = ORVCore::instance();
  return owner ? owner->listSceneByName->at("step").as<ORVStep>() : nullptr;
}

}  // namespace

void ORVWay::downLine(const Value& line) {
  if (!ORVCore::mouse().click || !isActive) return;
  if (readMember(readMember(line, "line"), "lock").toBool()) return;
  openStep(line);
}

// Resets the record in place, which openStep relies on when it reads numberPlay again. Clearing
// the date as well makes further calls return early until a new date is written.
void ORVWay::giveBackPlays(const Value& record) {
  const double date = timeOf(readMember(record, "date"));
  if (std::isnan(date)) return;
  const double now = screen::configurationDate();
  bool giveBack = false;
  const Value days = readMember(actualWay, "scoreDay");
  const Value weekly = readMember(actualWay, "scoreWeeklyDay");
  // The day count is tried first; the weekly rule applies if there is no such count or it is not
  // yet reached. With scoreDay 7, a difference of 7 gives the plays back at once, and 5 leaves the
  // decision to the weekly rule.
  if (!days.isEmpty() && ORVCore::getNumberOfDay(date, now) >= days.toNumber()) {
    giveBack = true;
  } else if (!weekly.isEmpty()) {
    // Two items are day and hour. A value that yields no items is taken as the day itself, with
    // hour 0.
    const auto parts = kaLIpe::itemsOf(weekly);
    const Value when(platform::makeRecord({{"day", parts.empty() ? weekly : parts[0]},
                                           {"hour", parts.size() > 1 ? parts[1] : Value(0)}}));
    giveBack = ORVCore::hasRefreshByWeek(Value(date), Value(now), when);
  }
  if (!giveBack) return;
  writeMember(record, "date", Value::null());
  writeMember(record, "score", 0);
  writeMember(record, "numberPlay", 0);
}

void ORVWay::openStep(const Value& line) {
  // A step of a description being replaced would read the new package's files.
  if (isReloading_) return;
  const Value step = readMember(line, "data");
  const std::string id = screen::attribute(step, "id");
  const std::string wayId = textOf(readMember(actualWay, "id"));
  const bool scored = screen::attribute(step, "score") == "1";
  const double allowed = readMember(actualWay, "scoreNumber").toNumber();
  const Value profile = actualUser();
  Value record = profile.isNothing() ? Value() : readMember(profile, wayId);
  if (!record.isObject()) record = Value();
  // Must precede the gate below. With 3 plays allowed and 3 used, a reset brings the count to 0
  // and the step opens; without it the player would be turned away. After the end of the contest
  // no plays are given back.
  if (!isScoreEnd() && scored && !record.isNothing() &&
      readMember(record, "numberPlay").toNumber() >= allowed)
    giveBackPlays(record);

  // Unscored steps and free mode pass freely. A contest step needs a profile, and either no record
  // for this circuit or plays left. If the allowed number is NaN, both comparisons are false:
  // nothing is given back and an existing record closes the step, the case traced below.
  const bool opens =
      !scored || !isScoreSave() ||
      (!profile.isNothing() &&
       (record.isNothing() || readMember(record, "numberPlay").toNumber() < allowed));
  if (!opens) {
    if (profile.isNothing())
      screen::alert("scoreSaveNoUser", {"...", "...", "Ok"});
    else if (std::isfinite(allowed))
      screen::alert("scoreSaveTime", {"...", "*x*", "Ok"},
                    {{"*x*", platform::numberToText(allowed)}});
    else
      screen::traceFailure("ORVWay.openStep", "the circuit " + platform::printable(wayId) +
                                                  " gives no number of plays: its scored steps "
                                                  "stay closed once played");
    return;
  }
  auto* consultation = ORVCore::dataConsultation().ptr<platform::Record>();
  // The visited steps are kept per circuit, whose record is made on the first visit. The share
  // variable is set after the step is marked, so it includes this visit.
  if (consultation && !wayId.empty()) {
    if (!consultation->at(wayId).isObject())
      consultation->put(wayId, Value(platform::makeRecord()));
    writeMember(consultation->at(wayId), id, true);
    if (const auto& web = ORVCore::Web())
      web->SetShareVar("dataConsultation", ORVCore::dataConsultation());
  }
  // The page is prepared before openScene brings up the step screen at the end.
  if (auto screen = stepScreen()) screen->openPage(step, 1, 0, true, actualWay);
  // The same visit is also noted in the player's own record for the circuit, and that one is saved
  // with the profiles.
  if (!actualUserWay().isNothing()) {
    if (!readMember(actualUserWay(), "steps").isObject())
      writeMember(actualUserWay(), "steps", Value(platform::makeRecord()));
    writeMember(readMember(actualUserWay(), "steps"), id, true);
    ORVCore::saveUsers();
  }
  if (!screen::attribute(step, "target").empty())
    ORVFooter::addButtonNext("target", "left", "normal", "openTarget");
  if (auto owner = core()) owner->openScene("step");
}

// Replaces the entry of the current circuit in each remaining profile; their other circuits keep
// their scores. It changes the records only and does not save them.
void ORVWay::refreshAllUsers() {
  const std::string wayId = textOf(readMember(actualWay, "id"));
  const Value profiles = ORVCore::listUserScore();
  for (const std::string& key : kaLIpe::keysOf(profiles)) {
    const Value profile = readMember(profiles, key);
    // Removed profiles stay as empty entries.
    if (!kaLIpe::isPlainRecord(profile) || kaLIpe::keysOf(profile).empty()) continue;
    writeMember(profile, wayId, freshWayScore());
  }
}

}  // namespace orv
