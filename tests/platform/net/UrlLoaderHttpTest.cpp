/*
 * Runs UrlLoader against a live board server and checks the events, data and errors of each load,
 * along with the request the server saw. A test attaches an EventLog before load(), then pumps the
 * loop until the log has ended, since everything is reported on later turns. Faults set on the
 * server for one path produce bad statuses, cut bodies, delays and silences. The stall tests put
 * in a Fetcher that measures silence on the virtual clock; it has to be in place before the load
 * starts.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/core/Runtime.h"
#include "platform/net/ByteArray.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Record.h"

using namespace platform;
using testing_support::BoardTest;
using testing_support::EventLog;

namespace {
std::shared_ptr<UrlLoader> makeLoader() {
  return std::make_shared<UrlLoader>();
}
}  // namespace

class UrlLoaderHttpTest : public BoardTest {};

TEST_F(UrlLoaderHttpTest, GetsTextWithHeadersAndReportsOnLaterTurns) {
  // The accented letter takes two bytes in UTF-8, so these 7 characters make the 8 bytes counted
  // by the progress events and bytesTotal().
  writeFile(boardDir() / "ways" / "note.txt", "Étape 1");
  auto loader = makeLoader();
  EventLog log(*loader);
  UrlRequest request(url("/ways/note.txt?time=1767225600000"));
  request.requestHeaders = {{"pragma", "no-cache"}};
  loader->load(request);
  EXPECT_TRUE(log.lines().empty()) << "nothing is reported inside load()";
  ASSERT_TRUE(pump([&] { return log.ended(); }));
  // Progress is left out of the comparison because the number of such events depends on how the
  // body arrives; only the last one is fixed.
  EXPECT_EQ(log.without("progress"),
            (std::vector<std::string>{"open", "httpStatus 200", "complete"}));
  EXPECT_EQ(log.only("progress").back(), "progress 8/8");
  EXPECT_EQ(loader->data().toText(), "Étape 1");
  EXPECT_EQ(loader->bytesTotal(), 8);
  const auto seen = server().requests("file");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/ways/note.txt");
  EXPECT_EQ(seen[0].param("time"), "1767225600000");
  EXPECT_EQ(seen[0].header("pragma"), "no-cache");
}

TEST_F(UrlLoaderHttpTest, GetsRawBytes) {
  // The length keeps the zero in the middle. That byte and 0xFF, which is never valid in UTF-8,
  // would show any treatment of the body as text.
  const std::string bytes("PK\x03\x04\x00\xff\x80zip", 10);
  writeFile(boardDir() / "pack.zip", bytes);
  auto loader = makeLoader();
  loader->setDataFormat(UrlLoader::Format::Binary);
  EventLog log(*loader);
  loader->load(UrlRequest(url("/pack.zip")));
  ASSERT_TRUE(pump([&] { return log.ended(); }));
  auto data = loader->data().as<ByteArray>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bytes(), bytes);
  EXPECT_EQ(loader->data().get("length").toNumber(), 10);
}

TEST_F(UrlLoaderHttpTest, SendsVariablesInTheQueryOfAGetAndTheBodyOfAPost) {
  server().setReply("/bridge.php", "a=1&mot=caf%C3%A9+cr%C3%A8me");
  struct Case {
    const char* method;
    std::string address;
    std::string expectedTarget;
  };
  // The GET address already has a query, so the variables are joined with "&" and not "?". The "&"
  // and "@" inside the e-mail value are escaped to %26 and %40, otherwise the value would be cut
  // in two. The POST address stays as it was.
  const std::vector<Case> cases = {
      {"GET", url("/upload?insert_score"),
       "/upload?insert_score&name=Jean%20Dupont&email=a%26b%40c.fr"},
      {"POST", url("/bridge.php"), "/bridge.php"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the check for exactly one request holds in the second round
    // too.
    server().clearRequests();
    auto loader = makeLoader();
    EventLog log(*loader);
    UrlRequest request(c.address);
    request.setMethod(c.method);
    request.data = Value(makeRecord({{"name", "Jean Dupont"}, {"email", "a&b@c.fr"}}));
    loader->load(request);
    ASSERT_TRUE(pump([&] { return log.ended(); })) << c.method;
    ASSERT_EQ(log.lines().back(), "complete") << c.method;
    const auto seen = server().requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].target, c.expectedTarget);
    // param() finds the variables whether they came in the query or in a form body.
    EXPECT_EQ(seen[0].param("name"), "Jean Dupont");
    EXPECT_EQ(seen[0].param("email"), "a&b@c.fr");
    if (std::string(c.method) == "POST") {
      EXPECT_EQ(seen[0].body, "name=Jean%20Dupont&email=a%26b%40c.fr");
      EXPECT_EQ(seen[0].header("content-type"), "application/x-www-form-urlencoded");
      EXPECT_EQ(seen[0].kind, "post");
    } else {
      EXPECT_EQ(seen[0].kind, "score");
    }
  }
}

TEST_F(UrlLoaderHttpTest, DecodesAVariablesReply) {
  server().setReply("/bridge.php", "a=1&mot=caf%C3%A9+cr%C3%A8me");
  auto loader = makeLoader();
  // Set by property name, the way a script does it.
  loader->set("dataFormat", "variables");
  EventLog log(*loader);
  UrlRequest request(url("/bridge.php"));
  request.setMethod("post");
  // Data that is plain text is sent as the body unchanged, unlike a record, which is encoded as a
  // form.
  request.data = Value("raw body");
  loader->load(request);
  ASSERT_TRUE(pump([&] { return log.ended(); }));
  EXPECT_EQ(loader->data().get("a").toText(), "1");
  // Decoding turns "+" into a blank and joins %C3%A9 into one letter.
  EXPECT_EQ(loader->data().get("mot").toText(), "café crème");
  EXPECT_EQ(server().requests()[0].body, "raw body");
}

TEST_F(UrlLoaderHttpTest, ProgressTotalIsAnnouncedOrZero) {
  const std::string body(200000, 'x');
  writeFile(boardDir() / "big.bin", body);
  // Plain, chunked without a length, and held: half the body, then the rest once released,
  // so that progress is seen while the body is still arriving.
  for (const board::Fault f :
       {board::Fault{}, board::Fault{.chunked = true}, board::Fault{.hold = true}}) {
    const bool chunked = f.chunked;
    server().setFault("/big.bin", f);
    auto loader = makeLoader();
    EventLog log(*loader);
    loader->load(UrlRequest(url("/big.bin")));
    if (f.hold) {
      // A held reply stops halfway, so a first progress event must arrive while the load is still
      // open. Only release() lets the remainder through; waiting for the end before it would not
      // succeed.
      ASSERT_TRUE(pump([&] { return !log.only("progress").empty(); }));
      EXPECT_FALSE(log.ended());
      EXPECT_LT(loader->bytesLoaded(), 200000);
      server().release("/big.bin");
    }
    ASSERT_TRUE(pump([&] { return log.ended(); }));
    ASSERT_EQ(log.lines().back(), "complete");
    const auto progress = log.only("progress");
    ASSERT_FALSE(progress.empty());
    // A chunked reply announces no length, and the total is then reported as 0 in every progress
    // event, the last included.
    const std::string total = chunked ? "/0" : "/200000";
    for (const auto& p : progress) EXPECT_TRUE(p.ends_with(total)) << p;
    EXPECT_EQ(progress.back(), "progress 200000" + total);
    if (f.hold) {
      // One event came before the release with fewer than 200000 bytes and the last reports all of
      // them, so there are at least two.
      EXPECT_GE(progress.size(), 2u);
    }
    EXPECT_EQ(loader->bytesTotal(), 200000) << "known once complete";
  }
}

// One way for a reply to go wrong and what the loader must report for it. The two limits are
// copied to the request as they are, and an idle limit above 0 also makes the test move the clock.
struct FaultCase {
  const char* name;
  board::Fault fault;
  const char* expectedLast;  // the final event
  // True when the reply's status line arrives before the failure, in which case one httpStatus
  // event is expected.
  bool statusSeen;
  double timeoutMs = 0;
  double idleMs = 0;
};

// Silences are measured on the virtual clock: a load stalls when the test moves it.
class UrlLoaderStallTest : public BoardTest {
 protected:
  // Replaces the runtime's Fetcher with one whose client reads silences from the loop's clock. The
  // address rules are rebuilt from the same two folders.
  void SetUp() override {
    CurlHttpClient::Options options;
    options.stallClock = &loop().clock();
    rt().add<Fetcher>(std::make_shared<Fetcher>(
        std::make_shared<CurlHttpClient>(loop(), options),
        AddressResolver(rt().settings().packageDir, rt().settings().storageDir), loop()));
  }
};

class UrlLoaderFaultTest : public UrlLoaderStallTest,
                           public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UrlLoaderFaultTest, FaultIsAnErrorWithoutCompletion) {
  const FaultCase& c = GetParam();
  writeFile(boardDir() / "pack.zip", std::string(5000, 'z'));
  server().setFault("/pack.zip", c.fault);
  auto loader = makeLoader();
  EventLog log(*loader);
  UrlRequest request(url("/pack.zip"));
  request.timeout = c.timeoutMs;
  request.idleTimeout = c.idleMs;
  loader->load(request);
  // Only the idle cases move the clock. The test first waits until all that precedes the silence
  // has arrived, so that this traffic does not count as part of it.
  if (c.idleMs > 0) {
    // What comes before the silence, then the silence itself.
    ASSERT_TRUE(pump([&] {
      return !log.only("open").empty() && (!c.statusSeen || !log.only("progress").empty());
    }));
    ASSERT_FALSE(log.ended());
    // One millisecond past the limit: 151 for a limit of 150.
    loop().advanceTime(c.idleMs + 1);
  }
  ASSERT_TRUE(pump([&] { return log.ended(); }));
  EXPECT_EQ(log.lines().back(), c.expectedLast);
  EXPECT_EQ(log.only("complete").size(), 0u);
  // However the load fails, there is exactly one ioError and no complete.
  EXPECT_EQ(log.only("ioError").size(), 1u);
  EXPECT_EQ(log.only("httpStatus").size(), c.statusSeen ? 1u : 0u);
  EXPECT_FALSE(log.lastError().empty());
  EXPECT_FALSE(loader->loading());
}

// The numbers after the flag are the total limit and then the idle limit, so "0, 150" sets only
// the second. The number ending each expected event is the HTTP status received: a body cut short
// or stalled still has 200, while a failure before any reply has 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, UrlLoaderFaultTest,
    ::testing::Values(
        FaultCase{"NotFound", {.status = 404}, "ioError status 404", true},
        FaultCase{"ServerError", {.status = 500}, "ioError status 500", true},
        FaultCase{"Truncated", {.truncate = true}, "ioError truncated 200", true},
        FaultCase{"Dropped", {.drop = true}, "ioError dropped 0", false},
        FaultCase{"SlowerThanTheTimeOut", {.delayMs = 2000}, "ioError timeout 0", false, 200},
        FaultCase{"SilentBeforeReplying", {.delayMs = 2000}, "ioError timeout 0", false, 0, 150},
        FaultCase{"StalledInTheBody", {.stall = true}, "ioError timeout 200", true, 0, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UrlLoaderStallTest, SilenceCountsFromTheLoadsFirstTurn) {
  // A program busy for longer than the limit before its loop turns again does not stall
  // a load it started meanwhile.
  writeFile(boardDir() / "a.txt", "A");
  auto loader = makeLoader();
  EventLog log(*loader);
  UrlRequest request(url("/a.txt"));
  request.idleTimeout = 150;
  loader->load(request);
  // Moves the clock by 1000 without turning the loop, far past the limit of 150. Were the silence
  // counted from load() itself, the load would end in a timeout on its first turn.
  dynamic_cast<VirtualClock&>(loop().clock()).advance(1000);
  ASSERT_TRUE(pump([&] { return log.ended(); }));
  EXPECT_EQ(log.lines().back(), "complete");
}

TEST_F(UrlLoaderHttpTest, MissingBoardFileAndClosedPortAreErrors) {
  auto missing = makeLoader();
  EventLog missingLog(*missing);
  missing->load(UrlRequest(url("/nothing.png")));
  ASSERT_TRUE(pump([&] { return missingLog.ended(); }));
  EXPECT_EQ(missingLog.lines().back(), "ioError status 404");

  // The address is built while the server runs, because it contains the port that the stop then
  // closes.
  const std::string address = url("/x");
  server().stop();
  auto refused = makeLoader();
  EventLog refusedLog(*refused);
  refused->load(UrlRequest(address));
  ASSERT_TRUE(pump([&] { return refusedLog.ended(); }));
  // "open" is still reported, as the address itself is acceptable; no httpStatus follows because
  // nobody answered.
  EXPECT_EQ(refusedLog.lines(), (std::vector<std::string>{"open", "ioError connect 0"}));
}

TEST_F(UrlLoaderHttpTest, CloseEndsTheLoadWithoutFurtherEvents) {
  writeFile(boardDir() / "slow.txt", "late");
  writeFile(boardDir() / "big.bin", std::string(100000, 'b'));
  server().setFault("/slow.txt", {.delayMs = 300});
  server().setFault("/big.bin", {.chunked = true});
  auto loader = makeLoader();
  EventLog log(*loader);
  loader->load(UrlRequest(url("/slow.txt")));
  // A second loader closes itself from its first progress event.
  auto selfClosing = makeLoader();
  EventLog selfLog(*selfClosing);
  // Added after selfLog, and closing the loader from inside its own event is the point of it: the
  // delivery under way must end there, with no further progress and no complete.
  selfClosing->addEventListener(
      events::kProgress, Value(Function::make1([&](const Value&) { selfClosing->close(); })));
  selfClosing->load(UrlRequest(url("/big.bin")));
  ASSERT_TRUE(pump([&] { return !log.lines().empty() && !selfLog.only("progress").empty(); }));
  // The reply is delayed by 300 ms, so only "open" can have come when close() is called.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"open"}));
  loader->close();
  EXPECT_FALSE(loader->loading());
  // Both closed loads must have left the Fetcher, not merely have gone quiet.
  EXPECT_EQ(rt().get<Fetcher>().activeCount(), 0u);
  // The condition is never true, so this simply runs for 400 ms, longer than the 300 ms delay: a
  // late reply would show up in the log.
  pump([] { return false; }, 400);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"open"}));
  EXPECT_EQ(selfLog.without("progress"), (std::vector<std::string>{"open", "httpStatus 200"}));
  EXPECT_EQ(selfLog.only("progress").size(), 1u) << "nothing after the close";
}

TEST_F(UrlLoaderHttpTest, ALoaderNobodyHoldsStillCompletes) {
  writeFile(boardDir() / "a.txt", "A");
  std::string got;
  {
    // The only local handle goes away at the end of this block, before the loop turns. The load
    // under way has to keep the loader alive, and the listener reaches it through the event's
    // target.
    auto loader = makeLoader();
    loader->addEventListener(events::kComplete, Value(Function::make1([&](const Value& e) {
                               got = e.get("target").get("data").toText();
                             })));
    loader->load(UrlRequest(url("/a.txt")));
  }
  ASSERT_TRUE(pump([&] { return !got.empty(); }));
  EXPECT_EQ(got, "A");
}

TEST_F(UrlLoaderHttpTest, UnhandledIoErrorIsTracedWithoutTheQuery) {
  auto loader = makeLoader();
  bool done = false;
  // Only complete is listened to. A listener for ioError would count as handling it, and nothing
  // would be traced.
  loader->addEventListener(events::kComplete,
                           Value(Function::make1([&](const Value&) { done = true; })));
  loader->load(UrlRequest(url("/missing.xml?secure_key=abc123")));
  // With no event to wait for, the end of the load is seen from the Fetcher having nothing active.
  ASSERT_TRUE(pump([&] { return rt().get<Fetcher>().activeCount() == 0; }));
  EXPECT_FALSE(done);
  // The trace names the address up to the "?", so values passed in the query do not end up in the
  // output.
  EXPECT_EQ(traces(),
            (std::vector<std::string>{"URLLoader: unhandled ioError: HTTP status 404 from " +
                                      url("/missing.xml")}));
}

TEST_F(UrlLoaderHttpTest, CompletesOnTheRealClockLoop) {
  writeFile(boardDir() / "real.txt", "frames go on");
  RuntimeSettings settings = RuntimeSettings::forTests(dir() / "real");
  settings.virtualClock = false;
  // Made before the loader starts: the loader is not told which runtime to use, and it is this
  // runtime's loop that has to carry the load.
  Runtime realTime(settings);
  auto loader = makeLoader();
  EventLog log(*loader);
  loader->load(UrlRequest(url("/real.txt")));
  const double started = realTime.clock().now();
  // run() goes on while its condition holds, the reverse of pump(), which stops once it does. The
  // 3000 ms limit keeps a lost load from hanging the test.
  realTime.loop().run([&] { return !log.ended() && realTime.clock().now() - started < 3000; });
  EXPECT_EQ(log.lines().back(), "complete");
  EXPECT_EQ(loader->data().toText(), "frames go on");
}
