/*
 * Checks the order, pausing, failure handling and removal rules of a zip download queue at two
 * levels. ZipQueueTest gives the queue a starter that downloads nothing and keeps the two end
 * callbacks, so each test decides when a package ends and reads the order of events from a shared
 * log. PackageQueueTest sends real zips from a board server through the static queue of Tools,
 * pumping the loop until the expected callbacks have come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppBoardTest.h"
#include "insert/Tools.h"
#include "insert/ZipQueue.h"
#include "support/TestRuntime.h"

using orv::Tools;
using orv::ZipQueue;

namespace {

// A queue whose packages end when the test says so.
class ZipQueueTest : public testing_support::RuntimeTest {
 protected:
  // A package the queue has started, held open until the test calls one of the two callbacks.
  struct Started {
    std::string id;
    ZipQueue::IdCallback done, failed;
  };

  // The starter returns without reporting an end, so the queue counts the package as running until
  // finish() or fail().
  ZipQueueTest()
      : queue(std::make_shared<ZipQueue>([this](const ZipQueue::Entry& e, ZipQueue::IdCallback done,
                                                ZipQueue::IdCallback failed) {
          log.push_back("start " + e.id);
          started.push_back({e.id, std::move(done), std::move(failed)});
        })) {}

  // The load and error callbacks write to the same log as the starter, which makes their relative
  // order testable. The slot between them stays empty.
  void add(const std::string& id) {
    queue->add(ZipQueue::Entry{"http://board/" + id + ".zip",
                               "ways/" + id,
                               id,
                               [this](const std::string& i) { log.push_back("load " + i); },
                               {},
                               [this](const std::string& i) { log.push_back("error " + i); }});
  }
  // Ends the package started last. As packages run one at a time, that is the running one, if
  // there is one.
  void finish() { started.back().done(started.back().id); }
  void fail() { started.back().failed(started.back().id); }
  // Hands over the log and empties it, so each check sees just what happened since the previous
  // take().
  std::vector<std::string> take() { return std::exchange(log, {}); }

  // Declared before the queue, so both are still there when the fixture lets go of it; the
  // callbacks write to them through this.
  std::vector<std::string> log;
  std::vector<Started> started;
  std::shared_ptr<ZipQueue> queue;
};

TEST_F(ZipQueueTest, RunsOneAtATimeInTheOrderOfAddition) {
  EXPECT_EQ(queue->number(), 0);
  add("a");
  EXPECT_EQ(take(), std::vector<std::string>{"start a"});
  EXPECT_EQ(queue->number(), 1);
  add("b");
  add("c");
  // The number counts the running package as well as the waiting ones: a runs, b and c wait.
  EXPECT_EQ(queue->number(), 3);
  EXPECT_TRUE(take().empty());
  finish();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(take(), (std::vector<std::string>{"load a", "start b"}));
  EXPECT_EQ(queue->number(), 2);
  finish();
  finish();
  EXPECT_EQ(take(), (std::vector<std::string>{"load b", "start c", "load c"}));
  EXPECT_EQ(queue->number(), 0);
}

TEST_F(ZipQueueTest, APackageAddedFromTheLoadCallbackOnlyWaits) {
  queue->add(ZipQueue::Entry{"u",
                             "ways/a",
                             "a",
                             [this](const std::string& id) {
                               // The ending package still counts while its load callback runs,
                               // hence 1 here and 2 after the addition. That is why b waits until
                               // the callback has returned.
                               log.push_back("load " + id + " running " +
                                             std::to_string(queue->number()));
                               add("b");
                               log.push_back("after add " + std::to_string(queue->number()));
                             },
                             {},
                             {}});
  finish();
  EXPECT_EQ(take(),
            (std::vector<std::string>{"start a", "load a running 1", "after add 2", "start b"}));
}

TEST_F(ZipQueueTest, PausedQueueOnlyAppendsAndAPauseLetsTheRunningOneFinish) {
  queue->change(false);
  add("a");
  add("b");
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(queue->number(), 2);
  queue->change(true);
  EXPECT_EQ(take(), std::vector<std::string>{"start a"});
  // Pausing while a runs does not cancel it: its load still arrives, but b stays waiting, which
  // leaves 1.
  queue->change(false);
  finish();
  EXPECT_EQ(take(), std::vector<std::string>{"load a"});
  EXPECT_EQ(queue->number(), 1);
  queue->change(true);
  EXPECT_EQ(take(), std::vector<std::string>{"start b"});
}

TEST_F(ZipQueueTest, AFailurePausesTheQueueAndDropsTheRestWhenAsked) {
  // With the setting, the failure of a also reports b and c and leaves 0. Without it, a alone is
  // reported but keeps its place, so all 3 remain and reactivation starts a again.
  struct Case {
    bool removeAllAtError;
    std::vector<std::string> afterFailure;
    int left;
    std::vector<std::string> afterReactivation;
  };
  const std::vector<Case> cases = {
      {true, {"error a", "error b", "error c"}, 0, {}},
      {false, {"error a"}, 3, {"start a"}},
  };
  for (const Case& c : cases) {
    // A new queue for each case, since the previous one has already been through a failure and may
    // carry the setting.
    queue = std::make_shared<ZipQueue>(
        [this](const ZipQueue::Entry& e, ZipQueue::IdCallback done, ZipQueue::IdCallback failed) {
          log.push_back("start " + e.id);
          started.push_back({e.id, std::move(done), std::move(failed)});
        });
    if (c.removeAllAtError) queue->param()->put("removeAllAtError", true);
    add("a");
    add("b");
    add("c");
    take();
    fail();
    EXPECT_EQ(take(), c.afterFailure) << c.removeAllAtError;
    EXPECT_EQ(queue->number(), c.left);
    EXPECT_FALSE(queue->active());
    // A late second report of the same package changes nothing.
    fail();
    // Nothing has started since the failure, so both late reports still go to the callbacks of a.
    finish();
    EXPECT_TRUE(take().empty());
    queue->change(true);
    EXPECT_EQ(take(), c.afterReactivation) << c.removeAllAtError;
  }
}

TEST_F(ZipQueueTest, RemovalsTouchOnlyWaitingEntries) {
  add("a");
  add("x");
  add("b");
  add("x");
  take();
  queue->removeById("a");  // the running one stays
  // Takes out one x, the first: the queue goes from a, x, b, x to a, b, x, which is 3.
  queue->removeById("x");
  EXPECT_EQ(queue->number(), 3);
  queue->remove(0);  // b
  // An index past the end of the waiting entries changes nothing.
  queue->remove(5);
  EXPECT_EQ(queue->number(), 2);
  finish();
  EXPECT_EQ(take(), (std::vector<std::string>{"load a", "start x"}));
  EXPECT_EQ(queue->number(), 1);
}

// The static queue of Tools on the board server.
class PackageQueueTest : public app_test::AppBoardTest {
 protected:
  app_test::Calls calls;
  void addPackage(const std::string& id) {
    Tools::fileZipQueueAdd(
        url("/ways/" + id + ".zip"), "ways/" + id, id, calls.load(),
        [this, id](const std::string& i, double p) {
          // Intermediate progress is left out, so the lines don't depend on how many steps a
          // download reports.
          if (p == 100) calls.lines.push_back("100 " + i);
        },
        calls.error());
  }
};

TEST_F(PackageQueueTest, PackagesComeDownOneAfterTheOtherInTheirOrder) {
  for (const char* id : {"w1", "w2", "w3"})
    package(std::string("ways/") + id + ".zip",
            {{"build/way.xml", std::string("<way id='") + id + "'/>"}});
  for (const char* id : {"w1", "w2", "w3"}) addPackage(id);
  EXPECT_EQ(Tools::fileQueueNumber(), 3);
  // Two lines for each of the three packages: progress at 100, then load.
  ASSERT_TRUE(pump([&] { return calls.ended() == 6; }));
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"100 w1", "load w1", "100 w2", "load w2",
                                                   "100 w3", "load w3"}));
  EXPECT_EQ(Tools::fileQueueNumber(), 0);
  const auto seen = server().requests("file");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].path, "/ways/w1.zip");
  EXPECT_EQ(seen[2].path, "/ways/w3.zip");
  EXPECT_EQ(storedFiles(),
            (std::vector<std::string>{"ways/w1/build/way.xml", "ways/w2/build/way.xml",
                                      "ways/w3/build/way.xml"}));
}

TEST_F(PackageQueueTest, AFailedPackageFailsTheWaitingOnesWithTheDropAllSetting) {
  Tools::fileZipQueueParam()->put("removeAllAtError", true);
  package("ways/w2.zip", {{"build/way.xml", "<way/>"}});
  // The first package fails with a server error, while w2 could be served. The single file request
  // below shows that the waiting ones were dropped without being asked for.
  server().setFault("/ways/w1.zip", {.status = 500});
  for (const char* id : {"w1", "w2", "w3"}) addPackage(id);
  ASSERT_TRUE(pump([&] { return calls.ended() == 3; }));
  // One more frame, so that a further callback or request would have a chance to show up in the
  // checks.
  loop().stepFrame();
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"error w1", "error w2", "error w3"}));
  EXPECT_EQ(Tools::fileQueueNumber(), 0);
  EXPECT_EQ(server().requests("file").size(), 1u);
  EXPECT_TRUE(storedFiles().empty());
  // Reactivated by the next confirmed download.
  Tools::fileZipQueueChange(true);
  addPackage("w2");
  // The three errors from before plus the progress and load lines of w2 make 5.
  ASSERT_TRUE(pump([&] { return calls.ended() == 5; }));
  EXPECT_EQ(calls.lines.back(), "load w2");
}

}  // namespace
