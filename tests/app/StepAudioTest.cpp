// A page's commentary in the real guide, on the virtual clock: play, pause and resume,
// seeking by the head, the end, the time codes choosing the page's picture and the
// viewer's; a commentary that cannot be loaded.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObject.h"
#include "platform/sound/Sound.h"
#include "support/StepSession.h"

using orv::ORVCore;
using orv::ORVStep;
using platform::Value;

namespace {

class StepAudioTest : public app_test::StepSession {
 protected:
  // remparts s1 p1: time codes 0:00 p1, 0:08 p2, 0:15 p1.
  void openCommentary() {
    startGuide();
    installCircuit("remparts");
    openStep("remparts", "s1", 1);
    ASSERT_TRUE(step().dataContain.audio);
    ASSERT_GT(step().audioLength(), 16000);
  }
  platform::DisplayObject* barPart(const char* name) {
    return orv::clipAt(step().pageAudio, {name});
  }
  platform::DisplayObject* panelPart(const char* name) {
    return orv::clipAt(step().pictureAudio, {name});
  }
  static std::string timeOf(const Value& control) {
    return fieldText(orv::clipValueAt(control, {"_Text"}));
  }
  bool playing(const Value& control) {
    return orv::clipAt(control, {"_ButtonPlay", "_Pause"})->visible() &&
           !orv::clipAt(control, {"_ButtonPlay", "_Play"})->visible();
  }
  void tapPlay() { tapClip(orv::clipValueAt(step().pageAudio, {"_ButtonPlay", "_Play"})); }
  void tapPause() { tapClip(orv::clipValueAt(step().pageAudio, {"_ButtonPlay", "_Pause"})); }
  // The head of the bar dragged to that fraction of its line, and released.
  void dragHeadTo(double fraction) {
    auto* line = barPart("_Line");
    auto* head = barPart("_ButtonHead");
    auto* bar = display(step().pageAudio);
    const double s = bar->scaleX();
    const double y = bar->y() + head->y() * s;
    const double to = (line->x() + line->width() * fraction) * s;
    guide().host().drag(guide().host().frame() + 1, px(head->x() * s, y), px(to, y), 6);
    guide().run(9);
  }
};

TEST_F(StepAudioTest, TimeTextsAndTimeCodeMoments) {
  EXPECT_EQ(ORVStep::timeText(65432), "01:05");
  EXPECT_EQ(ORVStep::timeText(100 * 60000), "100:00");
  EXPECT_EQ(ORVStep::timeText(999), "00:00");
  EXPECT_EQ(ORVStep::timeText(-5), "00:00");
  const std::vector<std::pair<std::string, double>> moments = {
      {"0:08", 8000}, {"1:05", 65000}, {":07", 7000}, {"2:", 120000}, {"", 0}, {"x:y", 0}};
  for (const auto& [value, ms] : moments) EXPECT_EQ(ORVStep::timeCodeMs(value), ms) << value;
}

TEST_F(StepAudioTest, PlayPauseResumeAndTheEnd) {
  openCommentary();
  auto& s = step();
  EXPECT_EQ(timeOf(s.pageAudio), "00:00");
  EXPECT_FALSE(playing(s.pageAudio));
  tapPlay();
  EXPECT_TRUE(playing(s.pageAudio));
  EXPECT_TRUE(playing(s.pictureAudio)) << "the viewer's panel shows the same";
  guide().run(60);
  const double at = s.audioPosition();
  EXPECT_NEAR(at, 2000, 150);
  EXPECT_EQ(timeOf(s.pageAudio), "00:02");
  EXPECT_EQ(timeOf(s.pictureAudio), "00:02");
  EXPECT_GT(barPart("_ButtonHead")->x(), barPart("_Line")->x());
  EXPECT_DOUBLE_EQ(panelPart("_ButtonHead")->x() - panelPart("_Line")->x(),
                   panelPart("_Line")->width() * at / s.audioLength());
  tapPause();
  EXPECT_FALSE(playing(s.pageAudio));
  const double paused = s.actualAudioPosition;
  EXPECT_NEAR(paused, at, 150);
  guide().run(30);
  EXPECT_DOUBLE_EQ(s.audioPosition(), paused) << "paused";
  tapPlay();
  guide().run(1);
  EXPECT_GE(s.audioPosition(), paused);
  EXPECT_LT(s.audioPosition(), paused + 200) << "resumed where it was paused";

  // Near the end: it stops by itself, the heads slide home, the next play starts at 0.
  s.pauseAudio(Value(), true);
  s.playAudio(Value(), s.audioLength() - 300, true);
  guide().run(25);
  EXPECT_FALSE(s.actualAudioChannel);
  EXPECT_FALSE(playing(s.pageAudio));
  EXPECT_EQ(timeOf(s.pageAudio), "00:00");
  guide().run(12);
  EXPECT_DOUBLE_EQ(barPart("_ButtonHead")->x(), barPart("_Line")->x());
  EXPECT_DOUBLE_EQ(panelPart("_ButtonHead")->x(), panelPart("_Line")->x());
  EXPECT_TRUE(s.dataAudioHead.dragActive);
  tapPlay();
  guide().run(1);
  EXPECT_LT(s.audioPosition(), 200);
}

TEST_F(StepAudioTest, ATapOnTheButtonRightAfterTheEndPlaysFromTheStart) {
  openCommentary();
  auto& s = step();
  // Sought near the end, and played to it.
  dragHeadTo(0.99);
  ASSERT_TRUE(s.actualAudioChannel);
  const auto channel = s.actualAudioChannel;
  ASSERT_TRUE(guide().runUntil([&] { return !channel->playing(); }, 300));
  guide().run(1);
  EXPECT_FALSE(playing(s.pageAudio)) << "the play button is back once the sound has ended";
  EXPECT_EQ(timeOf(s.pageAudio), "00:00");
  // The button's place tapped at once: the commentary again, from its start.
  tapClip(orv::clipValueAt(s.pageAudio, {"_ButtonPlay"}));
  guide().run(1);
  EXPECT_TRUE(playing(s.pageAudio));
  EXPECT_LT(s.audioPosition(), 200);
}

TEST_F(StepAudioTest, TheHeadSeeksAndAlwaysEndsPlaying) {
  openCommentary();
  auto& s = step();
  // From the ready state: the middle of the line plays from half the length.
  dragHeadTo(0.5);
  ASSERT_TRUE(s.actualAudioChannel);
  EXPECT_NEAR(s.audioPosition(), s.audioLength() / 2, 400);
  EXPECT_NEAR(panelPart("_ButtonHead")->x() - panelPart("_Line")->x(),
              panelPart("_Line")->width() / 2, panelPart("_Line")->width() * 0.03);
  EXPECT_EQ(timeOf(s.pictureAudio), timeOf(s.pageAudio));
  // Paused, then dragged further: plays from there.
  tapPause();
  dragHeadTo(0.8);
  ASSERT_TRUE(s.actualAudioChannel);
  EXPECT_NEAR(s.audioPosition(), s.audioLength() * 0.8, 400);
}

TEST_F(StepAudioTest, TimeCodesChooseThePictureWhilePlaying) {
  openCommentary();
  auto& s = step();
  s.playAudio(Value(), 0, true);
  guide().run(30);
  EXPECT_EQ(s.actualVignette, 0) << "the code at 0:00 is never applied";
  EXPECT_EQ(s.actualTimeAudio, "");
  // Past 0:08: the second picture.
  s.pauseAudio(Value(), true);
  s.playAudio(Value(), 7800, true);
  guide().run(12);
  EXPECT_EQ(s.actualTimeAudio, "p2");
  EXPECT_EQ(s.actualVignette, 1);
  // Paused: nothing is applied; back to 0:05 the picture stays.
  s.pauseAudio(Value(), true);
  s.actualTimeAudio = "p1";
  guide().run(5);
  EXPECT_EQ(s.actualVignette, 1);
  s.playAudio(Value(), 5000, true);
  guide().run(5);
  EXPECT_EQ(s.actualVignette, 1);
  EXPECT_EQ(s.actualTimeAudio, "");

  // A code past the sound's end is never chosen.
  kaLIpe::writeMember(
      s.listTimeCode, "late",
      Value(platform::makeRecord(
          {{"Parametres", Value(platform::makeRecord({{"value", "59:00"}, {"image", "p2"}}))}})));
  s.pauseAudio(Value(), true);
  s.playAudio(Value(), s.audioLength() - 200, true);
  guide().run(4);
  EXPECT_EQ(s.actualTimeAudio, "p1") << "0:15, the last inside the sound";
}

TEST_F(StepAudioTest, TheViewerFollowsTheTimeCodes) {
  openCommentary();
  auto& s = step();
  openViewer();
  EXPECT_EQ(display(s.pictureAudio)->parent(), orv::clipAt(ORVCore::windowPicture(), {"_Audio"}));
  // The panel's play button drives the one commentary.
  tapClip(orv::clipValueAt(s.pictureAudio, {"_ButtonPlay", "_Play"}));
  EXPECT_TRUE(playing(s.pageAudio));
  s.pauseAudio(Value(), true);
  s.playAudio(Value(), 7900, true);
  ASSERT_TRUE(guide().runUntil([&] { return s.actualVignette == 1 && !core().isLocked(); }, 60));
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  EXPECT_EQ(kaLIpe::textOf(kaLIpe::readMember(s.actualImage, "id")), "p2");
  EXPECT_TRUE(s.isPictureShown());
}

TEST_F(StepAudioTest, InTheViewerATapOnPlayRightAfterTheEndPlaysTheCommentaryAgain) {
  openCommentary();
  auto& s = step();
  openViewer();
  // Played from the panel to its end, its time codes bringing their pictures meanwhile;
  // the picture tapped now and then, which keeps the header and the panels.
  tapClip(orv::clipValueAt(s.pictureAudio, {"_ButtonPlay", "_Play"}));
  ASSERT_TRUE(s.actualAudioChannel);
  const auto channel = s.actualAudioChannel;
  while (channel->playing() && s.audioPosition() < s.audioLength() - 2000) {
    guide().run(90);
    if (!core().isLocked()) tapDesign(stageWidth() / 2, stageHeight() / 3);
  }
  ASSERT_TRUE(guide().runUntil([&] { return !channel->playing(); }, 300));
  guide().run(1);
  ASSERT_TRUE(s.isPictureShown());
  ASSERT_TRUE(orv::ORVHeader::isOpen());
  EXPECT_FALSE(playing(s.pictureAudio)) << "the play button is back once the sound has ended";
  EXPECT_EQ(timeOf(s.pictureAudio), "00:00");
  // The button tapped at once: the commentary again, from its start.
  tapClip(orv::clipValueAt(s.pictureAudio, {"_ButtonPlay"}));
  guide().run(1);
  EXPECT_TRUE(s.isPictureShown());
  EXPECT_TRUE(playing(s.pictureAudio));
  ASSERT_TRUE(s.actualAudioChannel);
  EXPECT_LT(s.audioPosition(), 200);
}

TEST_F(StepAudioTest, TheCommentaryGoesOnWhileThePictureIsShownFullScreen) {
  openCommentary();
  auto& s = step();
  tapPlay();
  guide().run(90);
  const double before = s.audioPosition();
  ASSERT_NEAR(before, 3000, 200);
  // The page's picture opened in the viewer by two taps: the commentary is not interrupted.
  openViewer();
  EXPECT_TRUE(s.actualAudioChannel);
  EXPECT_TRUE(playing(s.pictureAudio));
  EXPECT_GT(s.audioPosition(), before);
  guide().run(30);
  EXPECT_GT(s.audioPosition(), before + 900);
  EXPECT_EQ(timeOf(s.pictureAudio), ORVStep::timeText(s.audioPosition()));
  EXPECT_NE(timeOf(s.pictureAudio), "00:00");
  // Closed again: still playing on the page.
  orv::ORVHeader::downReturn(Value(), true);
  guide().run(5);
  EXPECT_TRUE(playing(s.pageAudio));
  EXPECT_GT(s.audioPosition(), before + 1000);
}

TEST_F(StepAudioTest, ACommentaryThatCannotBeLoadedLeavesThePageFinished) {
  startGuide();
  installCircuit("remparts");
  removeStored("ways/remparts/audio/remparts_s1_p1_fr.mp3");
  openStep("remparts", "s1", 1);
  auto& s = step();
  EXPECT_FALSE(s.dataContain.audio);
  EXPECT_FALSE(display(s.pageAudio)->parent()) << "no bar";
  EXPECT_FALSE(core().isLocked());
  s.playAudio(Value(), -1, true);
  EXPECT_FALSE(s.actualAudioChannel);
}

}  // namespace
