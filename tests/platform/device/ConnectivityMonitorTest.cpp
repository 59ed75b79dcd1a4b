/*
 * Checks that a connectivity monitor reports its first result and then only changes, as status
 * events. The headless monitor is switched by hand and reports when the loop steps; the HTTP
 * monitor probes a test server as the loop's time is advanced.
 */
#include <gtest/gtest.h>

#include "../net/BoardFixture.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HttpConnectivityMonitor.h"

using namespace platform;
using testing_support::BoardTest;
using testing_support::RuntimeTest;

namespace {
// Listens for the monitor's status reports.
std::vector<std::string>& statusLog(ConnectivityMonitor& m, std::vector<std::string>& log) {
  // The listener keeps a reference to the log, so the log must live as long as events can arrive.
  m.addEventListener(
      events::kStatus,
      Value(Function::make1([&log](const Value& e) { log.push_back(e.get("text").toText()); })));
  return log;
}
}  // namespace

class HeadlessConnectivityTest : public RuntimeTest {};

TEST_F(HeadlessConnectivityTest, ReportsTheFirstResultAndEachChangeOnALaterTurn) {
  auto& monitor = static_cast<HeadlessConnectivityMonitor&>(ConnectivityMonitor::current());
  std::vector<std::string> log;
  statusLog(monitor, log);
  monitor.start();
  EXPECT_FALSE(monitor.available()) << "false until the first report";
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"Service.available"}));
  EXPECT_TRUE(monitor.available());
  monitor.setAvailable(false);
  // Setting the same value twice must still give one report.
  monitor.setAvailable(false);
  loop().stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"Service.available", "Service.unavailable"}));
  monitor.stop();
  monitor.setAvailable(true);
  loop().stepFrame();
  EXPECT_EQ(log.size(), 2u) << "a stopped monitor reports nothing";
  // The value set while stopped comes out after this new start.
  monitor.start();
  loop().stepFrame();
  EXPECT_EQ(log.back(), "Service.available");
}

class HttpConnectivityTest : public BoardTest {};

TEST_F(HttpConnectivityTest, ProbesTheAddressOnEachIntervalAndReportsChanges) {
  server().setReply("/ping", "pong");
  auto monitor = std::make_shared<HttpConnectivityMonitor>(
      HttpConnectivityMonitor::Settings{url("/ping"), 1000, 300});
  std::vector<std::string> log;
  statusLog(*monitor, log);
  monitor->start();
  ASSERT_TRUE(pump([&] { return log.size() == 1; }));
  EXPECT_EQ(log, (std::vector<std::string>{"Service.available"}));

  server().setFault("/ping", {.status = 503});
  // The advance equals the interval of 1000 in the settings, so it brings one more probe.
  loop().advanceTime(1000);
  ASSERT_TRUE(pump([&] { return log.size() == 2; }));
  EXPECT_EQ(log.back(), "Service.unavailable");

  server().stop();  // still unavailable: no report
  loop().advanceTime(1000);
  // No event will come to wait for, so the end of the request is the sign that the probe is over.
  ASSERT_TRUE(pump([&] { return rt().get<Fetcher>().activeCount() == 0; }));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(monitor->probeCount(), 3);
  monitor->stop();
  loop().advanceTime(5000);
  EXPECT_EQ(monitor->probeCount(), 3);
  const auto probes = server().requests();
  // Three probes were started, but the last met a stopped server, which therefore recorded two.
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0].method, "GET");
  EXPECT_EQ(probes[0].path, "/ping");
}
