/*
 * Sends scores, newsletter addresses, plain requests and configuration loads through ORVBridge to
 * the loopback board. Online, a score goes straight out; offline, it is added to a list in a saved
 * variable, and a later call of sendScore without arguments sends the list. Two records are
 * compared: http.started, filled when a request is started, and the server's own, filled when it
 * arrives. What comes back is therefore waited for by pumping the loop, and trace lines show the
 * failures that were reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppBoardTest.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/value/Json.h"
#include "platform/value/List.h"

using orv::ORVBridge;
using orv::Tools;
using platform::Value;

namespace {

// Each test starts offline with nothing queued; those that send scores or addresses call
// setOnline(true) first.
class BridgeTest : public app_test::AppBoardTest {
 protected:
  // The recording client replaces the runtime's fetcher before anything else is set up, so no
  // request of a test escapes it. The reference stays good as long as the fetcher that owns the
  // client.
  BridgeTest() : http(recordRequests()) {
    orv::ServiceSettings::current().apply(Value(platform::makeRecord({
        {"SCORE_UPLOAD_URL", url("/upload?insert_score")},
        {"NEWSLETTER_UPLOAD_URL", url("/upload?insert_newsletter")},
        {"UPLOAD_SALT", "s4lt-of-11c"},
    })));
    web = kaLIpe::WebLink::create();
    orv::Constants::WEB() = web;
    orv::ORVCore::Paper() = kaLIpe::PaperTools::create();
    // Starts without a connection, and is in place before Tools is created, which reports the
    // connection to the tests.
    monitor = std::make_shared<platform::HeadlessConnectivityMonitor>(false);
    rt().add<platform::ConnectivityMonitor>(monitor);
    Tools::create(orv::ORVRoot::traceRoot());
  }

  // Waits until Tools reports the new state, since changing the monitor alone does not show that
  // the program has noticed.
  void setOnline(bool online) {
    monitor->setAvailable(online);
    ASSERT_TRUE(pump([&] { return Tools::hasInternet() == online; }));
  }
  // Waits for the board server to have seen n uploads.
  std::vector<board::RecordedRequest> uploads(std::size_t n) {
    EXPECT_TRUE(pump([&] {
      return server().requests("score").size() + server().requests("newsletter").size() >= n;
    }));
    return server().requests();
  }
  // "null" means that no score was ever queued, "[]" that the queue was emptied.
  std::string queued() { return platform::Json::stringify(web->GetShareVar("listUserScoreSave")); }

  app_test::RecordingHttp& http;
  std::shared_ptr<kaLIpe::WebLink> web;
  std::shared_ptr<platform::HeadlessConnectivityMonitor> monitor;
};

TEST_F(BridgeTest, ScoreUploadCarriesItsFieldsAndCheckKey) {
  setOnline(true);
  struct Case {
    const char* name;
    std::function<void()> send;
    std::string started;
  };
  // An empty city or country is sent as "...", an empty chrono is left out, and a 0 is sent for
  // both score and step count. The addresses are given as the client gets them, before encoding,
  // so names keep their blank and accent.
  const std::vector<Case> cases = {
      {"dots for an empty city",
       [] {
         ORVBridge::sendScore("u7", "Jean Dupont", "jean@x.fr", 120, "02:10", "", "France", "w1",
                              "s3", 4);
       },
       "/upload?insert_score&parcours_id=w1&name=Jean Dupont&email=jean@x.fr&score=120&city=..."
       "&country=France&chrono=02:10&step=s3&secure_key=666168cdacad22629293e5c977209ea5"
       "&user_id=u7&nb_step=4"},
      {"zeros sent, empty chrono left out but not out of the key",
       [] { ORVBridge::sendScore("u7", "Zoé", "z@x.fr", 0, "", "Lyon", "", "w1", "s3", 0); },
       "/upload?insert_score&parcours_id=w1&name=Zoé&email=z@x.fr&score=0&city=Lyon"
       "&country=...&step=s3&secure_key=71bb67f0507dc3f6f2063a2b56502581&user_id=u7&nb_step=0"},
  };
  for (const Case& c : cases) {
    // Both records are cleared so that each case is compared with its own request only.
    http.started.clear();
    server().clearRequests();
    c.send();
    // Checked without pumping: the request is started before sendScore returns.
    EXPECT_EQ(http.started, std::vector<std::string>{c.started}) << c.name;
    const auto seen = uploads(1);
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].kind, "score");
  }
  // Only the last case is left in the server's record, so this is Zoé's score as the board decoded
  // it.
  const auto seen = server().requests("score");
  EXPECT_EQ(seen[0].param("name"), "Zoé");
  EXPECT_EQ(seen[0].param("score"), "0");
  EXPECT_FALSE(seen[0].hasParam("chrono"));
  // A score sent online never passes through the queue.
  EXPECT_EQ(queued(), "null");
  EXPECT_TRUE(traces().empty());
}

TEST_F(BridgeTest, OfflineScoresAndAddressWaitForTheNextFlushOnline) {
  ORVBridge::sendScore("u1", "Ann", "ann@x.fr", 10, "01:00", "Metz", "France", "w1", "s1", 2);
  ORVBridge::sendScore("u2", "Bob", "", 20, "", "", "", "w1", "s2", 3);
  ORVBridge::sendScore("u3", "Cy", "cy@x.fr", 30, "03:00", "Nancy", "France", "w2", "s9", 1);
  // There is room for one address only: the second replaces the first, while scores add up in a
  // list.
  ORVBridge::sendMail("first@x.fr");
  ORVBridge::sendMail("second@x.fr");
  // A flush without a connection leaves everything in place.
  ORVBridge::sendScore();
  ORVBridge::sendMail();
  EXPECT_TRUE(http.started.empty());
  EXPECT_EQ(web->GetShareVar("listUserMailNewsletter").toText(), "second@x.fr");
  // The "..." is already filled in when a score is queued, while an empty mail or chrono is stored
  // empty and dropped on sending. The queue has its own names: mail, id and nbStep are sent as
  // email, user_id and nb_step.
  EXPECT_EQ(queued(),
            "[{\"parcours_id\":\"w1\",\"name\":\"Ann\",\"mail\":\"ann@x.fr\",\"score\":10,"
            "\"city\":\"Metz\",\"country\":\"France\",\"chrono\":\"01:00\",\"step\":\"s1\","
            "\"id\":\"u1\",\"nbStep\":2},"
            "{\"parcours_id\":\"w1\",\"name\":\"Bob\",\"mail\":\"\",\"score\":20,"
            "\"city\":\"...\",\"country\":\"...\",\"chrono\":\"\",\"step\":\"s2\","
            "\"id\":\"u2\",\"nbStep\":3},"
            "{\"parcours_id\":\"w2\",\"name\":\"Cy\",\"mail\":\"cy@x.fr\",\"score\":30,"
            "\"city\":\"Nancy\",\"country\":\"France\",\"chrono\":\"03:00\",\"step\":\"s9\","
            "\"id\":\"u3\",\"nbStep\":1}]");

  // Kept across a restart of the program, then flushed when the circuit screen opens.
  setOnline(true);
  // Three scores and one address make four requests. sendMail is not called again once online, yet
  // the address goes out, between the first score and the second.
  ORVBridge::sendScore();
  ASSERT_EQ(http.started.size(), 4u);
  // 47 characters reach just past the name, which is enough to recognise Ann's score without
  // repeating its key.
  EXPECT_EQ(http.started[0].substr(0, 47), "/upload?insert_score&parcours_id=w1&name=Ann&em");
  EXPECT_EQ(http.started[1],
            "/upload?insert_newsletter&email=second@x.fr"
            "&secure_key=f9998d8b1c2ccfc64a925edcbaeabc11");
  // The score follows the name and the step follows the country directly: Bob's empty mail and
  // chrono are left out.
  EXPECT_NE(http.started[2].find("&name=Bob&score=20&city=...&country=...&step=s2"),
            std::string::npos)
      << http.started[2];
  EXPECT_NE(http.started[3].find("&name=Cy&"), std::string::npos);
  EXPECT_EQ(uploads(4).size(), 4u);
  // Each queued score leaves the queue once the board has answered it.
  EXPECT_TRUE(pump([&] { return queued() == "[]"; }));
  // Once sent, the address is replaced by an empty text, which the next flush takes as nothing to
  // send.
  EXPECT_EQ(web->GetShareVar("listUserMailNewsletter").toText(), "");
  // Nothing more to send.
  http.started.clear();
  ORVBridge::sendScore();
  ORVBridge::sendMail();
  EXPECT_TRUE(http.started.empty());
}

TEST_F(BridgeTest, AQueuedScoreStaysUntilTheBoardHasAnsweredIt) {
  ORVBridge::sendScore("u1", "Ann", "ann@x.fr", 10, "01:00", "Metz", "France", "w1", "s1", 2);
  ORVBridge::sendScore("u2", "Bob", "bob@x.fr", 20, "02:00", "Metz", "France", "w1", "s2", 3);
  // The whole queue is kept as text, so the later comparison covers order and fields, not just the
  // number of scores.
  const std::string both = queued();
  setOnline(true);
  struct Case {
    const char* name;
    board::Fault fault;
  };
  // The two ways to fail: an answer with an error status, and no answer at all. Neither may take a
  // score out of the queue.
  for (const Case& c : std::vector<Case>{{"500", {.status = 500}}, {"no answer", {.drop = true}}}) {
    server().clearRequests();
    server().setFault("/upload", c.fault);
    ORVBridge::sendScore();
    // A second flush while the first is out sends nothing more.
    ORVBridge::sendScore();
    ASSERT_TRUE(pump([&] { return server().requests("score").size() >= 2; })) << c.name;
    // The condition is never true, so the loop runs for the full time, long enough for a repeated
    // request or a wrong removal to show.
    loop().pumpUntil([] { return false; }, 300);
    // Two scores and two flushes give two requests, not four. The next round sends both again, so
    // a failed score is free to be sent at the next flush.
    EXPECT_EQ(server().requests("score").size(), 2u) << c.name;
    EXPECT_EQ(queued(), both) << c.name << ": both kept";
  }
  server().clearFaults();
  server().clearRequests();
  // With the fault gone the same two scores are sent and leave the queue.
  ORVBridge::sendScore();
  ASSERT_TRUE(pump([&] { return queued() == "[]"; }));
  EXPECT_EQ(server().requests("score").size(), 2u);
}

TEST_F(BridgeTest, QueuedScoresSurviveARestart) {
  ORVBridge::sendScore("u1", "Ann", "ann@x.fr", 10, "01:00", "Metz", "France", "w1", "s1", 2);
  const std::string before = queued();
  restart();
  // A new WebLink is made after the restart and read instead of the fixture's, so the queue must
  // come from what was saved.
  orv::Constants::WEB() = kaLIpe::WebLink::create();
  EXPECT_EQ(platform::Json::stringify(orv::Constants::WEB()->GetShareVar("listUserScoreSave")),
            before);
}

TEST_F(BridgeTest, RequestKeepsZerosDropsEmptiesAndJoinsAnExistingQuery) {
  server().setReply("/service.php", "OK");
  const std::string link = url("/service.php?lang=fr");
  // 0 and true are sent; an empty text, false, NaN and null are left out. Lists and records are
  // written as JSON, where the number 1 stays a number.
  const auto values = Value(platform::makeRecord({
      {"x", 1},
      {"y", ""},
      {"zero", 0},
      {"no", false},
      {"nan", NAN},
      {"none", Value::null()},
      {"yes", true},
      {"list", Value(platform::makeList({1, "a"}))},
      {"rec", Value(platform::makeRecord({{"k", "v"}}))},
  }));
  // With true as last argument the address is only built: no request starts. The link already has
  // a query, so the values are joined with "&".
  EXPECT_EQ(ORVBridge::loadRequest(link, values, {}, {}, true),
            link + "&x=1&zero=0&yes=true&list=[1,\"a\"]&rec={\"k\":\"v\"}");
  EXPECT_TRUE(http.started.empty());

  std::vector<std::string> got;
  // The address is returned at once, the answer comes later through a callback.
  EXPECT_EQ(
      ORVBridge::loadRequest(
          link, Value(platform::makeRecord({{"x", 1}, {"y", ""}})),
          [&](const Value& e) { got.push_back("ok " + e.get("target").get("data").toText()); },
          [&](const Value&) { got.push_back("fail"); }),
      link + "&x=1");
  ASSERT_TRUE(pump([&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"ok OK"});
  EXPECT_EQ(http.started, std::vector<std::string>{"/service.php?lang=fr&x=1"});

  // The connection is dropped without an answer, which must reach the fail callback.
  server().setFault("/service.php", {.drop = true});
  got.clear();
  // Without a query or values the "?" is added all the same; the trace below names the link
  // without it.
  EXPECT_EQ(ORVBridge::loadRequest(url("/service.php"), Value(), {},
                                   [&](const Value&) { got.push_back("fail"); }),
            url("/service.php") + "?");
  ASSERT_TRUE(pump([&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"fail"});
  EXPECT_EQ(traces(), std::vector<std::string>{"ORVBridge.loadRequest: request failed: " +
                                               url("/service.php")});
}

TEST_F(BridgeTest, ConfigurationIsFetchedOnceAndBadAnswersGoToTheErrorCallback) {
  // getDefault loads the address listed under "server", so that entry is pointed at the board.
  ORVBridge::defaultPathList()->put("server", url("/config.php?xml=config"));
  struct Case {
    const char* name;
    std::string body;
    board::Fault fault;
    int numberTry;
    std::string outcome;
    std::size_t requests;
    std::vector<std::string> traces;
  };
  const std::string address = url("/config.php");
  // With numberTry at 1 the error callback gets null and nothing is requested; with 2 or 3 one
  // request goes out. A failed load hands over its ioError event. A document that cannot be parsed
  // hands over a "complete" event, because the load itself succeeded.
  const std::vector<Case> cases = {
      {"served",
       "<data><values versionUpload=\"1.0.0\" pathUploadiOS=\"http://store\"/>"
       "<listLanguage><language name=\"fr\"/></listLanguage></data>",
       {},
       3,
       "config 1.0.0 http://store",
       1,
       {}},
      {"last try", "<data/>", {}, 1, "error null", 0, {}},
      {"500",
       "<data/>",
       {.status = 500},
       3,
       "error ioError",
       1,
       {"ORVBridge.loadRequest: request failed: " + address}},
      {"malformed",
       "<data><values></data>",
       {},
       2,
       "error complete",
       1,
       {"ORVBridge.getDefault: the configuration is not a readable XML document"}},
  };
  for (const Case& c : cases) {
    writeFile(boardDir() / "config.xml", c.body);
    server().clearFaults();
    server().clearRequests();
    if (c.fault.status) server().setFault("/config.php", c.fault);
    std::vector<std::string> got;
    ORVBridge::getDefault(
        [&](const Value& config) {
          got.push_back("config " + config.get("values").get("versionUpload").toText() + " " +
                        config.get("values").get("pathUploadiOS").toText());
        },
        [&](const Value& why) {
          // The reason is either null or an event, so the type is read only from an object.
          got.push_back("error " + (why.isObject() ? why.get("type").toText() : why.toText()));
        },
        c.numberTry);
    ASSERT_TRUE(pump([&] { return !got.empty(); })) << c.name;
    // One more frame gives a second callback the chance to show up in got, which must hold exactly
    // one outcome.
    loop().stepFrame();
    EXPECT_EQ(got, std::vector<std::string>{c.outcome}) << c.name;
    EXPECT_EQ(server().requests("config").size(), c.requests) << c.name;
    // Each case expects only its own lines, although the case before may have traced too: traces()
    // hands over what came since the last call.
    auto lines = traces();
    // The parser's own report follows the line's head.
    for (auto& l : lines)
      if (const auto at = l.find(" document: "); at != std::string::npos) l.resize(at + 9);
    // " document" has 9 characters, so cutting at 9 past the match keeps that word and drops the
    // colon and the parser's message.
    EXPECT_EQ(lines, c.traces) << c.name;
  }
}

}  // namespace
