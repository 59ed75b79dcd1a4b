/*
 * Plays a reader's session on the step screen: it starts the guide in French, installs and opens
 * circuits, opens steps and sends gestures, then reads back texts and clips. Some helpers call the
 * guide's own entry points and others send input through the host; both then run frames, because
 * the guide moves on only as frames pass. Gesture points are given in design units and turned into
 * stage pixels by px, while tapClip and tapLink work from the place of what is on the stage. The
 * contest helpers build on these, from the profile form to a whole quiz.
 */
#include "support/StepSession.h"

#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/text/TextField.h"
#include "platform/value/List.h"

namespace app_test {

using orv::ORVCore;
using platform::Value;

void StepSession::startGuide(int width, int height) {
  // The language and the flag are stored before start, so that the guide opens in French and not
  // as on a first opening.
  rt().get<platform::KeyValueStore>().write("actualLanguage", Value("fr"));
  rt().get<platform::KeyValueStore>().write("isFirstOpen", Value(false));
  start(width, height);
  ASSERT_TRUE(runUntilStarted());
  // The first opening of home may show the board's advert: closed, the bars back.
  guide().run(20);
  if (ORVCore::webview().target) {
    ORVCore::callWebview_close(Value());
    guide().run(20);
  }
}

void StepSession::installCircuit(const std::string& id) {
  bool done = false, failed = false;
  // The failure callback sets done as well, so the loop below ends on either outcome and the two
  // checks after it tell a timeout from a failed download.
  orv::Tools::fileZipQueueAdd(
      url("/ways/" + id + "_fr.zip"), "ways/" + id, id, [&](const std::string&) { done = true; },
      {}, [&](const std::string&) { failed = done = true; });
  // The extraction runs on threads of its own: frames, and the loop's posts meanwhile.
  for (int frame = 0; frame < 3000 && !done; ++frame) {
    guide().run(1);
    // Skipped once the callback has run in the frame above; otherwise it gives the extraction
    // threads real time and handles what they post.
    if (!done) loop().pumpUntil([&] { return done; }, 5);
  }
  ASSERT_TRUE(done) << id;
  ASSERT_FALSE(failed) << id;
  // Needs the list to be there already, so the guide must have been started. The shared variable
  // is then written again so that it holds the new id.
  ORVCore::listWayDownloaded().as<platform::List>()->push(Value(id));
  ORVCore::Web()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
}

void StepSession::openCircuit(const std::string& id) {
  auto home = std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
  auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
  ASSERT_TRUE(home && way);
  // Checked before applyWay, so an id unknown to the home screen fails with its name.
  ASSERT_TRUE(home->listWayById->at(id).isObject()) << id;
  way->applyWay(home->listWayById->at(id));
  // The scene's name is not enough by itself: the opening must be over too, or the next gesture
  // could fall into the transition.
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "way" && !core().openingUnderWay; }, 300))
      << id;
  guide().run(15);
}

void StepSession::tapStep(const std::string& stepId) {
  auto way = std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
  ASSERT_TRUE(way);
  // Looks for the line whose data carries the id and hands it to openStep, with no touch sent; the
  // first match wins, and an id without a line is a failure.
  for (const Value& line : way->listStep)
    if (orv::screen::attribute(line.get("data"), "id") == stepId) {
      way->openStep(line);
      guide().run(2);
      return;
    }
  ADD_FAILURE() << "no line " << stepId;
}

std::vector<std::string> StepSession::answerAlerts() {
  std::vector<std::string> messages;
  while (guide().alerts().openCount() > 0) {
    // The message is read before the press, while the alert is still on top. The two frames after
    // it let a following alert come up, which the loop then answers too.
    messages.push_back(guide().alerts().top()->message);
    guide().alerts().press("0");
    guide().run(2);
  }
  return messages;
}

void StepSession::openStep(const std::string& way, const std::string& stepId, int page) {
  // The page number marks the page asked until it is opened.
  step().actualNumero = 0;
  orv::ORVInterfaces::openPageByTarget(way, stepId, page, false);
  // The page, way and step must all match, and the screen must also be active, shown, done with
  // its loads and unlocked, so that a tap sent right after this meets a screen ready for it.
  ASSERT_TRUE(guide().runUntil(
      [&] {
        auto& s = step();
        return s.actualNumero == page && kaLIpe::textOf(s.actualWay.get("id")) == way &&
               kaLIpe::textOf(s.actualStepData.get("id")) == stepId &&
               core().actualSceneName() == "step" && s.isActive && s.isPageShown() &&
               s.numberLoad == 0 && !core().openingUnderWay && !core().isLocked();
      },
      300))
      << way << " " << stepId;
  guide().run(2);
}

orv::ORVStep& StepSession::step() {
  // The cast is not followed by a null check: the step scene must exist before this is called.
  return *std::dynamic_pointer_cast<orv::ORVStep>(ORVCore::sceneStep());
}

platform::DisplayObject* StepSession::display(const Value& clip) {
  return kaLIpe::displayOf(clip);
}

double StepSession::stageWidth() {
  return ORVCore::screen()->at("stageWidth").toNumber();
}

double StepSession::stageHeight() {
  return ORVCore::screen()->at("stageHeight").toNumber();
}

platform::Point StepSession::px(double x, double y) {
  const double ratio = ORVCore::screen()->at("ratio").toNumber();
  // With a ratio of 0.5, the design point (640, 200) is the stage point (320, 100).
  return {x * ratio, y * ratio};
}

std::string StepSession::fieldText(const Value& clip) {
  auto* field = dynamic_cast<platform::TextField*>(display(clip));
  // The clip may be the text field itself or hold it under "_Text"; with neither, the answer is an
  // empty string, the same as for an empty field.
  if (!field) field = dynamic_cast<platform::TextField*>(orv::clipAt(clip, {"_Text"}));
  return field ? field->text() : "";
}

std::string StepSession::pageText() {
  return fieldText(orv::clipValueAt(step().pageText, {"_Text"}));
}

std::string StepSession::footerCounter() {
  return fieldText(orv::clipValueAt(orv::ORVFooter::listButtonByName()->at("_page"), {"_Text"}));
}

void StepSession::tapDesign(double x, double y) {
  guide().host().tap(guide().host().frame() + 1, px(x, y));
  guide().run(2);
}

void StepSession::tapClip(const Value& clip) {
  auto* d = display(clip);
  // A clip that is off the stage has no place to tap, so it fails here instead of sending a tap to
  // a meaningless point.
  ASSERT_TRUE(d && d->stage());
  const platform::Rect r = d->getBounds(nullptr);
  guide().host().tap(guide().host().frame() + 1, {r.x + r.width / 2, r.y + r.height / 2});
  guide().run(2);
}

void StepSession::tapLink() {
  auto* field =
      dynamic_cast<platform::TextField*>(orv::clipAt(step().pageText, {"_Text", "_Text"}));
  ASSERT_TRUE(field);
  auto& box = field->box();
  // Tries points 4 units apart, row by row from the top, starting 2 units inside the box, and taps
  // the first one that lies on a character with an address.
  for (double y = 2; y < box.height(); y += 4)
    for (double x = 2; x < box.width(); x += 4) {
      const int at = box.charIndexAtPoint(x, y);
      // A negative index means no character at that point; an empty url means plain text.
      if (at < 0 || box.content().formatAt(at, box.defaultFormat()).url.empty()) continue;
      // The point found is local to the field, while the host taps in stage coordinates.
      const platform::Point point = field->localToGlobal({x, y});
      guide().host().tap(guide().host().frame() + 1, point);
      guide().run(2);
      return;
    }
  ADD_FAILURE() << "no link in the page text";
}

void StepSession::swipe(double fromX, double toX, double y) {
  // A negative y asks for the default, three quarters of the way down: 900 on a stage 1200 design
  // units high.
  if (y < 0) y = stageHeight() * 0.75;
  guide().host().drag(guide().host().frame() + 1, px(fromX, y), px(toX, y), 5);
  guide().run(8);
}

void StepSession::dragAndHold(double fromX, double toX, int frames) {
  const double y = stageHeight() * 0.75;
  guide().host().drag(guide().host().frame() + 1, px(fromX, y), px(toX, y), frames);
  // The drag begins on the next frame, so running just its own length stops before the finger is
  // lifted. The two frames noted below are what release() runs to finish it.
  guide().run(frames);
  heldFrames_ = 2;
}

void StepSession::release() {
  // With no drag held this runs zero frames, and a second release() does the same.
  guide().run(heldFrames_);
  heldFrames_ = 0;
}

void StepSession::removeStored(const std::string& path) {
  ASSERT_TRUE(std::filesystem::remove(orv::Tools::pathFromStorage(path))) << path;
}

// ---- The picture viewer ----

void StepSession::openViewer(double y) {
  auto& s = step();
  // y counts from the top of the page's picture: with the picture at 90 and the default 100, both
  // taps land at 190.
  const double at = display(s.pageImage)->y() + y;
  tapDesign(320, at);
  // Keeps the two taps apart as separate touches, yet close enough to count as a double tap.
  guide().run(5);
  tapDesign(320, at);
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  guide().run(2);
}

platform::DisplayObject* StepSession::viewerHolder() {
  return orv::clipAt(ORVCore::windowPicture(), {"_Image"});
}

platform::DisplayObject* StepSession::viewerPicture() {
  auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(viewerHolder());
  return holder ? holder->getChildByName("image").get() : nullptr;
}

// ---- The contest ----

Value StepSession::form() {
  return orv::ORVStep::logSub();
}

Value StepSession::input(const char* name) {
  return orv::clipValueAt(form(), {"_Inputs", name});
}

std::string StepSession::backOf(const char* name) {
  auto* back = dynamic_cast<platform::MovieClip*>(orv::clipAt(input(name), {"_Back"}));
  return back ? back->currentLabel() : "";
}

void StepSession::type(const char* name, const std::string& text) {
  // The tap gives the input the focus, without which the typed text would go elsewhere.
  tapClip(orv::clipValueAt(input(name), {"_Input"}));
  guide().host().type(guide().host().frame() + 1, text);
  guide().run(2);
}

void StepSession::overTheCircuitScreen() {
  // Already there, the screen is left as it is and no transition is started.
  if (core().actualSceneName() == "way") return;
  core().openScene("way");
  guide().run(25);
}

void StepSession::openForm() {
  overTheCircuitScreen();
  orv::ORVWay::openLog();
  guide().run(15);
  // The profile window must be open before its button is tapped, or the tap would hit what lies
  // beneath.
  ASSERT_TRUE(ORVCore::windowLogProfil().get("isOpen").toBool());
  tapClip(orv::clipValueAt(orv::ORVStep::logProfil(), {"_ButtonSub"}));
  guide().run(15);
  ASSERT_TRUE(ORVCore::windowLogSub().get("isOpen").toBool());
}

void StepSession::fillForm(const std::string& name, const std::string& mail,
                           const std::string& confirm, bool accept) {
  // An empty value leaves its input untouched, and the save button is tapped in all cases, so a
  // test can also send an incomplete form.
  if (!name.empty()) type("_Name", name);
  if (!mail.empty()) type("_Mail", mail);
  if (!confirm.empty()) type("_MailConfirm", confirm);
  if (accept) tapClip(orv::clipValueAt(form(), {"_Buttons", "_ButtonAccept"}));
  tapClip(orv::clipValueAt(form(), {"_Buttons", "_ButtonSave"}));
  guide().run(15);
}

void StepSession::createProfile(const std::string& name, const std::string& mail) {
  openForm();
  fillForm(name, mail, mail, true);
  // A refused form shows an alert, so none may be open. The alert's message is read just when the
  // check fails, when there is one to read.
  ASSERT_EQ(guide().alerts().openCount(), 0u) << guide().alerts().shown().back().message;
}

std::shared_ptr<qzz::QUIZMain> StepSession::quiz() {
  return step().actualModule.as<qzz::QUIZMain>();
}

void StepSession::answerQuestion(bool right) {
  ASSERT_TRUE(quiz()) << "no quiz on the page shown";
  auto engine = quiz()->capsQuiz();
  // The blocks are read once the question is active, so they belong to the question being
  // answered.
  ASSERT_TRUE(guide().runUntil([&] { return engine->questionActive(); }, 300));
  std::shared_ptr<platform::MovieClip> block;
  for (int i = 1; i <= 6 && !block; ++i) {
    auto candidate = qzz::clipNamed(quiz()->mcQUIZ().get(), "BLOC_REPONSE_" + std::to_string(i));
    // Keeps the first block whose flag equals the answer wanted: with right false, that is the
    // first wrong one. Numbers without a block are passed over.
    if (candidate && candidate->tryGet("goodAnswwer").toBool() == right) block = candidate;
  }
  ASSERT_TRUE(block) << "no " << (right ? "right" : "wrong") << " answer";
  tapClip(Value(block));
  tapClip(Value(quiz()->BLOC_VALIDER()));
  guide().run(5);
  // The phase is looked at after the validation has had its frames; without an explanation there
  // is nothing to pass.
  if (engine->gPhase == "explication") tapClip(Value(quiz()->BLOC_SUITE()));
  guide().run(5);
}

void StepSession::playQuiz() {
  openStep("vieilleville", "s3", 1);
  ASSERT_TRUE(guide().runUntil([&] { return guide().alerts().openCount() == 1; }, 300));
  guide().alerts().press("0");
  auto scoreShown = [] { return ORVCore::windowScore().get("isOpen").toBool(); };
  while (!scoreShown()) {
    auto engine = quiz()->capsQuiz();
    // Waits for whichever comes first: a question, the score window or an alert. They are then
    // handled in the order alert, score, question.
    ASSERT_TRUE(guide().runUntil(
        [&] {
          return engine->questionActive() || scoreShown() || guide().alerts().openCount() > 0;
        },
        600));
    if (guide().alerts().openCount() > 0) {
      guide().alerts().press("0");
      // Back to the wait, since answering the alert may bring a question, the score or another
      // alert.
      continue;
    }
    if (scoreShown()) break;
    // Lets the quiz's clock run on before the answer, so each question takes some time.
    guide().run(35);
    answerQuestion(true);
  }
  guide().run(15);
}

}  // namespace app_test
