#pragma once
// Sessions on the step screen of the real guide: circuits downloaded from the demo board
// as the home screen does it, steps opened from anywhere, and the gestures of a reader
// (taps on clips and links, swipes, long drags) in design units.

#include <memory>
#include <string>

#include "ORVrun/scenes/ORVStep.h"
#include "platform/display/Point.h"
#include "support/GuideTest.h"

namespace platform {
class DisplayObject;
}
namespace qzz {
class QUIZMain;
}

namespace app_test {

class StepSession : public GuideTest {
 protected:
  // The guide started in French at that size, up to its first scene.
  void startGuide(int width = 375, int height = 667);
  // The circuit's French package downloaded, extracted and listed as downloaded.
  void installCircuit(const std::string& id);
  // The circuit opened on the circuit screen as the home screen opens it.
  void openCircuit(const std::string& id);
  // The step's line of the circuit screen tapped (its page 1 through the contest's gate).
  void tapStep(const std::string& step);
  // Answers every alert open with its first button; answers the messages answered.
  std::vector<std::string> answerAlerts();
  // Page `page` of the step opened in place, up to the end of its build and of the slide.
  void openStep(const std::string& way, const std::string& step, int page = 1);
  orv::ORVStep& step();

  static platform::DisplayObject* display(const platform::Value& clip);
  static double stageWidth();
  static double stageHeight();
  // The stage point (pixels) of a point in design units.
  static platform::Point px(double x, double y);
  static std::string fieldText(const platform::Value& clip);
  // The page text's plain text; the footer page button's counter.
  std::string pageText();
  std::string footerCounter();

  void tapDesign(double x, double y);
  void tapClip(const platform::Value& clip);
  // A tap on the first link of the page text.
  void tapLink();
  // A drag from x to x on the horizontal line y (design units, the text's middle by
  // default), lifted, and the frames after it.
  void swipe(double fromX, double toX, double y = -1);
  // A slow drag, still held when this answers; release() lets it go.
  void dragAndHold(double fromX, double toX, int frames);
  void release();

  void removeStored(const std::string& path);

  // ---- The picture viewer ----
  // Two quick taps on the page's picture area (y below its top), until the viewer shows
  // the picture and input is free.
  void openViewer(double y = 100);
  // The viewer's picture holder and the picture in it.
  static platform::DisplayObject* viewerHolder();
  static platform::DisplayObject* viewerPicture();

  // ---- The contest ----
  // The new-profile form and one of its inputs; the frame its back shows.
  static platform::Value form();
  static platform::Value input(const char* name);
  static std::string backOf(const char* name);
  // The text typed into the input, after a tap on it.
  void type(const char* name, const std::string& text);
  // The profile windows open over the circuit screen.
  void overTheCircuitScreen();
  // The new-profile form, from the profile window.
  void openForm();
  // The fields given (none when empty) and the rules accepted, then the save button.
  void fillForm(const std::string& name, const std::string& mail, const std::string& confirm,
                bool accept);
  // A profile created through the form, and so logged in.
  void createProfile(const std::string& name, const std::string& mail);
  // The quiz of the page shown, or null.
  std::shared_ptr<qzz::QUIZMain> quiz();
  // The question shown answered (the right or a wrong answer), validated, its
  // explanation passed.
  void answerQuestion(bool right);
  // The contest quiz of s3 of the old town, started, then played to its end with right
  // answers, a second of the quiz's clock each.
  void playQuiz();

 private:
  int heldFrames_ = 0;
};

}  // namespace app_test
