/*
 * Drives the main loop from outside, the way a window system would, instead of letting the test
 * helpers step it. msUntilDue() says how long the caller may sleep and runTurn() does what is due
 * and says whether anything ran. Sources of input and output are polled in turns, and they decide
 * whether closing has to wait.
 */
#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {
// Its answers are set by hand. poll() counts its calls and returns false, so a source alone does
// not make a turn count as having run something.
struct FakeSource : IoSource {
  bool working = false;
  bool mustFinish = false;
  int polls = 0;
  bool poll() override {
    ++polls;
    return false;
  }
  bool busy() const override { return working; }
  void wait(double) override {}
  bool finishesBeforeExit() const override { return mustFinish; }
};
}  // namespace

class LoopDrivenTest : public RuntimeTest {};

// A window system's loop asks how long it may sleep, then runs one turn at a time.
TEST_F(LoopDrivenTest, TurnsRunWhatIsDueAndSayHowLongToSleep) {
  std::vector<std::string> log;
  loop().setTimeout(10, [&] { log.push_back("timer"); });
  loop().post([&] { log.push_back("posted"); });
  struct Step {
    double advance;
    double untilDue;  // before the turn
    bool ran;
    std::vector<std::string> log;
    std::uint64_t frames;
  };
  // At 30 frames a second the first frame is due at 33.3 ms. Posted work is due at once, hence the
  // wait of 0; then the timer is 10 ms away. After it has run at 10 ms, 23.3 ms remain until the
  // frame.
  const Step steps[] = {
      {0, 0, true, {"posted"}, 0},
      {0, 10, false, {"posted"}, 0},
      {10, 0, true, {"posted", "timer"}, 0},
      {0, 1000.0 / 30 - 10, false, {"posted", "timer"}, 0},
      {1000.0 / 30 - 10, 0, true, {"posted", "timer"}, 1},
      {0, 1000.0 / 30, false, {"posted", "timer"}, 1},
  };
  for (const Step& s : steps) {
    rt().virtualClock()->advance(s.advance);
    EXPECT_NEAR(loop().msUntilDue(), s.untilDue, 1e-9) << "at " << rt().clock().now();
    EXPECT_EQ(loop().runTurn(), s.ran) << "at " << rt().clock().now();
    EXPECT_EQ(log, s.log);
    EXPECT_EQ(loop().frameCount(), s.frames);
  }
}

TEST_F(LoopDrivenTest, OnlyBusySourcesThatMustFinishHoldAClosingBack) {
  FakeSource download, extraction;
  extraction.mustFinish = true;
  loop().addSource(&download);
  loop().addSource(&extraction);
  EXPECT_FALSE(loop().sourcesBusy());
  download.working = true;
  EXPECT_TRUE(loop().sourcesBusy());
  // A busy download may be abandoned on exit, while the extraction, once busy, must be allowed to
  // end.
  EXPECT_FALSE(loop().hasWorkToFinish());
  extraction.working = true;
  EXPECT_TRUE(loop().hasWorkToFinish());
  EXPECT_FALSE(loop().runTurn()) << "nothing due: the sources are polled";
  EXPECT_EQ(download.polls, 1);
  // The loop was given plain pointers to local objects, and it outlives this test body, so they
  // are taken out before they are destroyed.
  loop().removeSource(&download);
  loop().removeSource(&extraction);
}
