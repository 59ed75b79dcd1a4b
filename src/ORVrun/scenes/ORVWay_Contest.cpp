// The contest mode of the circuit screen: the profile logged in and its way score record,
// logging in and out, the points and play time of each answer, the end of a quiz with the
// score window and the upload, the play-count alerts, the high-score page and the share.
#include <cmath>

#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/text/TextField.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;
using namespace stepui;

namespace {

// Null when the scene is absent or of another class, so each caller tests the result before using
// it.
std::shared_ptr<ORVWay> wayScreen() {
  return std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
}
std::shared_ptr<ORVStep> stepScreen() {
  return std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
}
std::string currentScene() {
  auto core = ORVCore::instance();
  return core ? core->actualSceneName() : "";
}
void openScene(const std::string& name, const std::string& direction = "left") {
  if (auto core = ORVCore::instance()) core->openScene(name, direction);
}
bool windowOpen() {
  auto core = ORVCore::instance();
  return core && !core->actualWindow.isNothing();
}

// The circuit of the quiz that ends: the step screen's (its page's own circuit).
Value quizWay() {
  auto step = stepScreen();
  return step ? step->actualWay : Value();
}
// The circuit screen's own circuit, which can differ from quizWay() when the step shown belongs to
// another one.
Value circuitWay() {
  auto way = wayScreen();
  return way ? way->actualWay : Value();
}

// The way description of that circuit: the circuit screen's, or the one the core keeps.
Value quizDescription() {
  // The ids are compared because the step may come from another circuit than the one listed; its
  // texts would then be wrong. In that case the core's store is asked by id.
  const std::string id = kaLIpe::textOf(readMember(quizWay(), "id"));
  auto way = wayScreen();
  if (way && kaLIpe::textOf(readMember(way->actualWay, "id")) == id && way->dataWay.isObject())
    return way->dataWay;
  return ORVCore::dataWays() ? ORVCore::dataWays()->at(id) : Value();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return kaLIpe::utf8::replaceAll(text, from, to);
}

// Seconds as hours ":" minutes ":" seconds, each with at least two digits.
std::string chrono(double seconds) {
  // Fractions are cut, and a negative or NaN value gives 0. For example 3725.9 becomes 3725, then
  // 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
  const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
  auto two = [](long n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
  return two(total / 3600) + ":" + two(total / 60 % 60) + ":" + two(total % 60);
}

// The header's game time, "hh:mm:ss" as the quiz writes it, in seconds.
double headerSeconds() {
  auto* field =
      stepui::field(clipValueAt(ORVHeader::innerHeader(), {"_Game", "_Info", "_Time", "_Text"}));
  const auto parts = kaLIpe::utf8::split(field ? field->text() : "", ":");
  // A missing or unreadable part counts as 0, so an absent clock field reads as 0 seconds.
  // "00:02:05" gives 5 + 60 * 2 + 0 = 125.
  auto at = [&](std::size_t i) {
    const double v = i < parts.size() ? platform::textToNumber(parts[i]) : 0;
    return std::isfinite(v) ? v : 0;
  };
  return at(2) + 60 * at(1) + 3600 * at(0);
}

void connectionAlert() {
  ORVInterfaces::alertFrom(
      ORVInterfaces::textList("errorConnection", {"Oops", "Pas de connexion", "Ok"}));
}

// A profile with its `info`: the anonymous record of free mode has none.
bool isProfile(const Value& user) {
  return user.isObject() && readMember(user, "info").isObject();
}

}  // namespace

bool ORVWay::isProfileEntry(const Value& entry) {
  return entry.isObject() && !kaLIpe::textOf(readMember(entry, "id")).empty();
}

// Built anew at each call, with its own steps record, so that two profiles never count into the
// same one.
Value ORVWay::freshWayScore() {
  return Value(platform::makeRecord({{"score", 0},
                                     {"timeGlobal", 0},
                                     {"display", 0},
                                     {"numberPlay", 0},
                                     {"datePlay", 0},
                                     {"steps", Value(platform::makeRecord())}}));
}

void ORVWay::refreshContest() {
  // The circuit's marks and locks are the profile's own: refreshed with its record.
  if (auto way = wayScreen(); way && !way->listStep.empty()) {
    // With a list built, the whole refresh is left to the screen, so that record, marks and locks
    // change together.
    way->applyListAfterLoad();
    return;
  }
  // Without lines there is nothing to mark, and just the record is looked up. No user, no circuit
  // or no record gives null, which addScore() and openScore() accept.
  const Value user = actualUser();
  const std::string way = kaLIpe::textOf(readMember(circuitWay(), "id"));
  const Value record = user.isObject() && !way.empty() ? readMember(user, way) : Value();
  actualUserWay() = record.isObject() ? record : Value::null();
}

// Anything but a record logs out. A record logs in: its entry is created when needed, made
// current, shown in the header, stored and saved. For a known profile the id alone is enough.
void ORVWay::openScoreProfil(const Value& profile) {
  if (!profile.isObject()) {
    // Cleared before refreshContest(), which reads actualUser. The stored profile id is not
    // touched here; it is what defineValuesBeforeLoad() reads to log the profile in again.
    actualUser() = Value::null();
    actualUserWay() = Value::null();
    actualScoreProfil() = "";
    ORVHeader::applyScoreText(0);
    ORVHeader::applyTimeText(0);
    ORVHeader::applyUserText();
    refreshContest();
    return;
  }
  const std::string id = kaLIpe::textOf(readMember(profile, "id"));
  Value users = ORVCore::listUserScore();
  // A new record is placed in the core's list at once, so the entry added below belongs to the
  // list that saveUsers() is called for.
  if (!users.isObject()) users = ORVCore::listUserScore() = Value(platform::makeRecord());
  // An emptied entry (a deleted profile) counts as no profile.
  if (!isProfileEntry(readMember(users, id))) {
    Value info(platform::makeRecord());
    // Fields the caller did not give stay absent instead of being written empty.
    for (const char* field : {"mail", "id", "name", "location", "city", "country"})
      if (kaLIpe::hasOwnKey(profile, field)) info.set(field, readMember(profile, field));
    users.set(id, Value(platform::makeRecord({{"id", id}, {"info", info}})));
    auto order = ORVCore::listUserScoreByName().as<platform::List>();
    if (!order) {
      order = platform::makeList();
      ORVCore::listUserScoreByName() = Value(order);
    }
    // The id of a profile created again after a deletion may still be in the list; the scan keeps
    // it from being added twice.
    bool listed = false;
    for (const Value& item : kaLIpe::itemsOf(Value(order)))
      listed = listed || kaLIpe::textOf(item) == id;
    if (!listed) order->push(Value(id));
  }
  // Read back from the list, so for a known profile the stored info wins over what the caller
  // passed, and points added later go to the listed entry.
  const Value user = readMember(users, id);
  actualUser() = user;
  ORVHeader::applyUserText(kaLIpe::textOf(readMember(readMember(user, "info"), "name")));
  actualScoreProfil() = id;
  if (const auto& web = Constants::WEB()) web->SetShareVar("actualScoreProfil", Value(id));
  if (currentScene() == "step") openScene("way", "right");
  // Works before refreshContest() because it finds the circuit's record through actualUser and not
  // through actualUserWay.
  displayScoreNumber();
  ORVCore::saveUsers();
  refreshContest();
}

// One return is made even when a window is open on the step screen. It comes before the logout, so
// the screen is left while the profile is still current.
void ORVWay::closeScoreProfil() {
  if (windowOpen() || currentScene() == "step") ORVHeader::downReturn();
  openScoreProfil();
}

// The second argument is ignored: the time comes from the header's clock. Points and time go to
// the circuit's record, and the points also to the profile's total over its circuits.
void ORVWay::addScore(double score, double) {
  const double seconds = headerSeconds();
  const Value record = actualUserWay();
  // Without a way score record nothing is counted, and timeGlobal keeps its last reading.
  if (!record.isObject()) return;
  // A member that does not read as a finite number counts as 0; otherwise one NaN would spoil each
  // later sum.
  auto plus = [](const Value& holder, const char* field, double amount) {
    const double now = readMember(holder, field).toNumber();
    holder.set(field, (std::isfinite(now) ? now : 0) + amount);
  };
  plus(record, "score", score);
  if (actualUser().isObject()) plus(actualUser(), "score", score);
  // The time since the last answer; a reading below it comes from the clock of a new quiz,
  // started again from 0 since.
  plus(record, "timeGlobal", seconds >= timeGlobal() ? seconds - timeGlobal() : seconds);
  // Becomes the base for the next answer. After a reading of 40, one of 65 adds 25 seconds, while
  // one of 12 adds 12.
  timeGlobal() = seconds;
  ORVCore::saveUsers();
}

// A quiz outside a contest moves on to the next page or back to the list. In a contest the score
// window opens, its texts are filled, and a real profile's result is uploaded.
void ORVWay::openScore() {
  const Value way = quizWay();
  auto step = stepScreen();
  const double contestScore = readMember(way, "score").toNumber();
  // Written as a negation so that NaN, from a score that is no number, takes the same path as 0.
  if (!(std::isfinite(contestScore) && contestScore != 0)) {
    // On the last page, or without a step screen, the circuit's list opens instead.
    if (step && step->actualNumero < step->numberNumero)
      step->nextPage();
    else
      openScene("way", "right");
    return;
  }
  auto core = ORVCore::instance();
  // The window is given a close function that opens the circuit screen, so closing it leaves the
  // step.
  const Value window = ORVCore::windowScore();
  if (core)
    core->openWindow(window, true, "", "", "", Value(), callback([] { openScene("way"); }, "way"));

  const Value record = actualUserWay();
  const std::string points =
      platform::numberToText(record.isObject() ? readMember(record, "score").toNumber() : 0);
  const Value panel = ORVStep::score();
  setText(clipValueAt(panel, {"_Texts", "_Header", "_Text"}), text("scoreStepEnd"));
  // The circuit's text, from its way description (read now when the core holds none).
  auto body = [panel, points] {
    setText(
        clipValueAt(panel, {"_Texts", "_Text"}),
        replaced(attribute(readMember(quizDescription(), "texts"), "scoreText"), "*x*", points));
  };
  // Emptied first, so the text of an earlier quiz does not show while the description loads.
  setText(clipValueAt(panel, {"_Texts", "_Text"}), "");
  if (quizDescription().isObject())
    body();
  else
    ORVCore::loadWay(kaLIpe::textOf(readMember(way, "id")), callback(body, "scoreText"));
  const std::pair<const char*, std::string> labels[] = {
      {"_ButtonScore", text("scoreShowHighScore", "")},
      {"_ButtonFacebook", text("scoreShowFacebook")},
      {"_ButtonBack", text("scoreShowBack")}};
  for (const auto& [button, label] : labels)
    for (const char* face : {"_Up", "_Down"})
      setText(clipValueAt(panel, {button, face, "_Text"}), label);
  show(clipValueAt(panel, {"_ButtonScore"}), true);
  show(clipValueAt(panel, {"_ButtonFacebook"}), true);
  // The play-count check is put off by a countdown instead of being made in the call that opens
  // the window.
  if (const auto& misc = ORVCore::Misc())
    misc->CountdownLaunch(callback([] { displayScoreNumber(); }, "displayScoreNumber"),
                          ORVCore::byFps(30));

  const Value user = actualUser();
  // The window is already up at this point: the anonymous player sees the score, but nothing is
  // uploaded for them.
  if (!isProfile(user)) return;
  const Value info = readMember(user, "info");
  auto field = [&](const char* name) { return kaLIpe::textOf(readMember(info, name)); };
  // The values are told apart by position. Time goes as "hh:mm:ss" text, and without a way score
  // record points, time and plays are sent as zero.
  ORVBridge::sendScore(kaLIpe::textOf(readMember(user, "id")), field("name"), field("mail"),
                       record.isObject() ? readMember(record, "score").toNumber() : 0,
                       chrono(record.isObject() ? readMember(record, "timeGlobal").toNumber() : 0),
                       field("city"), field("country"), kaLIpe::textOf(readMember(way, "id")),
                       step ? kaLIpe::textOf(readMember(step->actualStepData, "id")) : "",
                       record.isObject() ? readMember(record, "numberPlay").toNumber() : 0);
}

// Tells the plays left on arrival, or that all are used on return from a step. Stays silent in
// free mode, for the anonymous record, when isScoreEnd is set, and when the circuit has no record
// yet.
void ORVWay::displayScoreNumber() {
  const Value way = circuitWay();
  const Value user = actualUser();
  if (isScoreEnd() || !isScoreSave() || !isProfile(user)) return;
  const Value record = readMember(user, kaLIpe::textOf(readMember(way, "id")));
  if (!record.isObject()) return;
  // A circuit with scoreNumber 3 and numberPlay 1 leaves 2. If either is not a number the result
  // is NaN, both comparisons below fail and no alert shows.
  const double left =
      readMember(way, "scoreNumber").toNumber() - readMember(record, "numberPlay").toNumber();
  auto core = ORVCore::instance();
  const auto previous = core ? core->prevScene() : nullptr;
  const bool fromStep = previous && previous->name() == "step";
  // The remaining count is not announced after a step or over an open window.
  if (left > 0 && !fromStep && !windowOpen()) {
    auto items = ORVInterfaces::textList("gamePlayNumber", {"Concours", "*x*", "Ok"});
    // The text list may be shorter than the default, so the second entry is checked before it is
    // changed.
    if (items.size() > 1) items[1] = replaced(items[1], "*x*", platform::numberToText(left));
    ORVInterfaces::alertFrom(items);
  } else if (left <= 0 && fromStep) {
    ORVInterfaces::alertFrom(ORVInterfaces::textList("gamePlayAll", {"Concours", "...", "Ok"}));
  }
}

void ORVWay::downScoreEndOpen(const Value&) {
  if (!Tools::hasInternet()) {
    connectionAlert();
    return;
  }
  const std::string address = kaLIpe::textOf(readMember(ORVCore::valuesByLanguage(), "scoreURL"));
  // With no address, or the word "intern", there is no page to open and the tap has no effect.
  if (address == "intern" || address.empty()) return;
  const Value user = actualUser();
  const Value record = actualUserWay();
  const std::string way =
      kaLIpe::textOf(readMember(circuitWay().isObject() ? circuitWay() : quizWay(), "id"));
  Value values(platform::makeRecord());
  // The anonymous record and a missing way score record both lead to the other branch, where the
  // page gets an empty id and the circuit alone.
  if (isProfile(user) && record.isObject()) {
    const Value info = readMember(user, "info");
    values.set("id", readMember(user, "id"));
    values.set("name", readMember(info, "name"));
    values.set("location", readMember(info, "location"));
    values.set("mail", readMember(info, "mail"));
    values.set("score", readMember(record, "score"));
    values.set("time", readMember(record, "timeGlobal"));
  } else {
    values.set("id", "");
  }
  values.set("way", way);
  // The page fills the space between the bars: a stage height of 800 with a header of 60 and a
  // footer of 40 gives a view 700 high, placed at 60.
  const double top = ORVInterfaces::headerRealHeight();
  ORVCore::openWebviewWithValues(address, values, stageWidth(),
                                 stageHeight() - top - ORVInterfaces::footerRealHeight(), 0, top);
}

void ORVWay::downScoreEndFacebook(const Value&) {
  if (!Tools::hasInternet()) {
    connectionAlert();
    return;
  }
  Tools::facebookConnect();
  Tools::facebookAuthenticate(
      [] {
        // Texts and points are read once authentication has succeeded, so the post carries the
        // values of that moment.
        const Value texts = readMember(quizDescription(), "texts");
        auto share = kaLIpe::utf8::split(attribute(texts, "facebookShare"), " , ");
        // Guarantees the three parts indexed below; a text with two parts gets an empty third.
        share.resize(std::max<std::size_t>(share.size(), 3));
        const Value record = actualUserWay();
        const std::string points =
            platform::numberToText(record.isObject() ? readMember(record, "score").toNumber() : 0);
        Tools::facebookFeed(share[0], share[1], "",
                            replaced(attribute(texts, "facebookShareScore"), "*x*", points),
                            share[2], attribute(texts, "facebookShareImage"));
      },
      [] { connectionAlert(); });
}

void ORVWay::downScoreEndBack(const Value&) {
  // Without the click flag the release is ignored, and the window stays as it is.
  if (!ORVCore::mouse().click) return;
  // In a contest the header's return does the closing. A missing or unreadable score fails the
  // comparison and goes on to the direct close below.
  if (readMember(quizWay(), "score").toNumber() >= 1) {
    ORVHeader::downReturn();
    return;
  }
  auto core = ORVCore::instance();
  const Value window = ORVCore::windowScore();
  // Cleared before closing, so that a close function held by the window does not also change the
  // scene.
  kaLIpe::writeMember(window, "functionClose", Value::null());
  if (core) core->openWindow(window, false);
}

}  // namespace orv
