#pragma once
// The step screen: one page of one step of a circuit at a time. A content page stacks,
// under the header, its picture area, its vignettes, its commentary bar, its text and its
// banner (each only when the page has it); a module page hosts the quiz. Pages turn by
// the footer's next-page action and by swipe, sliding out and in. The screen also builds
// the contents of the three contest windows (profile list, new-profile form, score).
//
// Files by theme: ORVStep.cpp (definition, style sheet, scene interface, frame loop),
// ORVStep_Pages.cpp (opening, building, stacking and cleaning a page, navigation),
// ORVStep_Pictures.cpp (vignettes, the picture area and its taps, links, the banner),
// ORVStep_Swipe.cpp (the page swipe), ORVStep_Module.cpp (the quiz, its callback record,
// the contest bookkeeping of a page), ORVStep_Windows.cpp (the contest window contents),
// ORVStep_Viewer.cpp (the picture viewer: opening, fit, markers, panels, closing,
// orientation), ORVStep_ViewerTouch.cpp (its touches, pan, pinch and swipe),
// ORVStep_Audio.cpp (the commentary and its two controls), ORVStep_TimeCode.cpp (time
// texts and time codes).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace platform {
class Sound;
class SoundChannel;
class StyleSheet;
}  // namespace platform

namespace orv {

class ORVStep : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVStep)
 public:
  using Value = platform::Value;

  ORVStep();
  ~ORVStep() override;

  std::string name() const override { return "step"; }
  std::string classSection() const override { return "SectionStep"; }

  // ---- The page shown (read by the footer actions, the core, the contest) ----
  // The circuit's way entry, the step record, its attributes and the page record.
  Value actualWay = Value::null();
  Value actualStep = Value::null();
  Value actualStepData = Value::null();
  Value actualStepPage = Value::null();
  // Page number (from 1), the step's page count, the last page change (-1, 0, 1).
  int actualNumero = 0;
  int numberNumero = 0;
  int actualDirection = 0;
  // The circuit's folder: its storage address and "ways/" + id + "/".
  std::string actualPath;
  std::string actualPathLocal;
  // Page loads still under way (vignette pictures, commentary).
  int numberLoad = 0;
  // The parts the page has.
  struct Contain {
    bool image = false, vignettes = false, audio = false, text = false, footer = false;
  };
  Contain dataContain;
  // The vignette clips in order, the selected one, and the picture shown (its attributes).
  std::vector<Value> listVignette;
  int actualVignette = 0;
  Value actualImage;
  // Presses on the picture area counted within a window of frames.
  struct TapCounter {
    int click = 0, time = 0, max = 30;
  };
  TapCounter dataImage;
  // The page swipe: a press started one, its x, the shift (-1, 0, 1), swipes allowed.
  struct Swipe {
    bool active = false;
    double x = 0;
    int shift = 0;
    bool dragActive = true;
  };
  Swipe dataShiftSwip;
  std::shared_ptr<platform::StyleSheet> sheetText;

  // ---- Display parts, made once at definition ----
  // The page and module holders, the picture area, vignette strip, commentary bar, text
  // and banner, and the section's `_Scene._Contain` that shows one holder.
  Value page, module, pageImage, pageVignette, pageAudio, pageText, pageFooter, contain;

  // ---- Pages ----
  // Shows page valuePage of step data; direction 0 builds it in place, 1 or -1 slides.
  // isOpenStep: a step is entered (pages counted, header title). dataWay: the circuit's
  // entry, or nothing for the circuit on the circuit screen.
  void openPage(const Value& data, int valuePage = 1, int direction = 0, bool isOpenStep = true,
                const Value& dataWay = Value());
  void nextPage();
  void prevPage();
  // Stacks the page parts again under the header's present height.
  void applyDesignByHeader();
  // A holder is in `contain`.
  bool isPageShown() const;

  // ---- The quiz of a module page (ORVStep_Module.cpp) ----
  // The page's module name to the module class.
  static const std::shared_ptr<platform::Record>& listModule();
  // The module callback record, for the program's life.
  Value dataCallbackModule;
  // The module shown, or null.
  Value actualModule = Value::null();
  // The two actions of the alert before the first question.
  struct Sendback {
    Value gameAlertStart, gameAlertCancel;
  };
  Sendback dataSendbackModule;
  // The header's score counts up: a scored quiz page is shown.
  static bool& isOnGameWithScore();
  // Fills the module callback record.
  void defineModule();
  void displayGameAlert(const Value& description, const Value& callbackStart,
                        const Value& callbackCancel);
  // The way score record of the circuit screen's circuit, made when missing; one play.
  static void applyUserParams();
  static void applyUserScore();

  // ---- Contest window contents (ORVStep_Windows.cpp) ----
  static Value& logProfil();
  static Value& logSub();
  static Value& score();
  // The open functions of the profile, form and score windows.
  void defineLogProfil();
  void defineLogSub();
  void defineScore();

  // ---- Picture viewer (ORVStep_Viewer.cpp, ORVStep_ViewerTouch.cpp) ----
  // The picture window's close function: the viewer reset (the step screen's, if any).
  static void hidePicture();
  // The viewer's close, run by the header's return while the picture window is open.
  void closeImage();
  // The picture at path (a storage address or a package path) shown full screen; a plan
  // with its markers, records {step, position "x,y" in the plan's pixels}.
  void openImage(const std::string& path, bool isPlan = false, const Value& listPosition = Value());
  // The video page of that id under the header.
  void openVideo(const std::string& id);
  // The address in the system browser.
  static void openUrl(const std::string& url);
  // The viewer shows a picture.
  bool isPictureShown() const { return hasPictureFullSize; }
  // One frame of the viewer: its tap window, pan, pinch and picture swipe (the circuit
  // screen runs it while a plan is shown over it).
  void loopPicture();
  // The header's inner face laid out for the stage width.
  static void applyPictureHeader();
  // The device turned (and the viewer closed): the stage size, the viewer or the video's
  // viewport, and the header, now and 30 frames later.
  void orientationChangePicture();
  // The header's automatic hiding: the panels slide out (false) and back (true).
  void displayPictureAudio(bool state);
  // The panels out of sight at once, as at the end of their hiding slide.
  void putPanelsAway();

  bool hasPictureFullSize = false;
  bool hasPictureScreenSize = true;
  bool hasPicturePlan = false;
  // The fingers down while a picture is shown, in the order they came (design units).
  struct Finger {
    int id = 0;
    double x = 0, y = 0, xInit = 0, yInit = 0, xMemo = 0, yMemo = 0;
  };
  int numberTouch = 0;
  std::vector<Finger> listTouch;
  // The fingers of pan and pinch (touch ids), -1 for none.
  int actualTouch1 = -1, actualTouch2 = -1;
  TapCounter dataImageFull;
  struct PictureMove {
    double xShift = 0, yShift = 0;
    bool active = false;
  };
  PictureMove dataPictureMove;
  struct PictureSize {
    double shift = 0, size = 1;
    double xShift = 0, yShift = 0, widthShift = 0, heightShift = 0;
    struct Center {
      double x = 0, y = 0, xPercent = 0, yPercent = 0;
    } center;
    bool active = false;
  };
  PictureSize dataPictureSize;
  Swipe dataShiftSwipPicture;
  // The audio layer's opacity for pictures that are not plans.
  double valueAlphaAudio = 1;
  // The viewer's panels (on the picture window's `_Audio` layer while shown).
  Value pictureAudio, pictureDescription;
  // The portrait stage size, remembered at the first orientation step.
  double memoStageWidth = 0, memoStageHeight = 0;

  // ---- Commentary and time codes (ORVStep_Audio.cpp, ORVStep_TimeCode.cpp) ----
  // Starts the commentary (a tap, or forced) at position ms, else where it was paused.
  void playAudio(const Value& event = Value(), double position = -1, bool force = false);
  void pauseAudio(const Value& event = Value(), bool force = false);
  // The end of the commentary: back to the start, heads sliding home.
  void stopAudio(const Value& event = Value());
  // The commentary's length in ms (0 without one) and its position now.
  double audioLength() const;
  double audioPosition() const;
  // "mm:ss" of a position in ms; the moment of a time code ("m:s") in ms.
  static std::string timeText(double ms);
  static double timeCodeMs(const std::string& value);

  std::shared_ptr<platform::Sound> actualAudio;
  std::shared_ptr<platform::SoundChannel> actualAudioChannel;
  double actualAudioPosition = 0;
  std::vector<double> memoAudioPosition;
  struct AudioHead {
    bool dragActive = true, active = false;
    double shift = 0;
  };
  AudioHead dataAudioHead, dataAudioPictureHead;
  // The page's time codes (its `timeCode` record), or nothing; the picture id of the last
  // one applied.
  Value listTimeCode;
  std::string actualTimeAudio;

  // ---- Scene interface ----
  void defineDesign() override;
  void defineValuesAfterLoad() override;
  void defineLoad() override;
  void defineUnload() override;
  void pause() override;
  void resume() override;
  void loopGlobal() override;

 protected:
  std::string traceLabel() const override { return "> STEP"; }
  // A trace under the screen's label when the condition holds (it writes nothing).
  void ti(const std::string& text, bool condition) const {
    if (condition) t(text);
  }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineOpen() override;

 private:
  std::weak_ptr<ORVStep> weakSelf();
  // A callback that runs on this screen while it lives (a member function or a lambda);
  // the event form gets the callback's first argument.
  Value step(std::function<void(ORVStep&)> operation, const std::string& name);
  Value stepWithEvent(std::function<void(ORVStep&, const Value&)> operation,
                      const std::string& name);

  // Definition (ORVStep.cpp).
  void defineParts();
  void buildStyleSheet();
  bool isModulePage() const;

  // Pages (ORVStep_Pages.cpp).
  void openPage_slideEnd();
  void openPage_slideInEnd();
  void applyPage();
  // One load of the page counted; the function answered ends it (later calls of a load of
  // a page left meanwhile count nothing).
  Value pageLoadEnd(const std::string& name);
  void applyPage_loadDone();
  void applyPage_endLoad();
  void applyPageElements();
  void cleanPage();
  void applyPageText();
  void applyBannerText();
  void applyPageButtons();
  void showModuleButtons(bool shown);

  // Pictures (ORVStep_Pictures.cpp).
  void loadVignettes();
  void loadVignette(const Value& vignette, const std::string& small);
  void placeVignettes();
  void selectVignette(int index);
  void displayImage(const Value& picture);
  void downImage(const Value& event);
  void loopImage();
  void downFooter(const Value& event);
  void downLink(const Value& event);

  // Swipe (ORVStep_Swipe.cpp).
  void downSwip();
  void upSwip();
  void loopSwip();

  // Module (ORVStep_Module.cpp).
  void applyModulePage();
  void createModule();
  void closeModule();
  void loopGameScore();
  void answerGameAlert(const Value& answer);
  // The header's contest zone for the page's circuit, as the circuit screen shows it.
  void applyContestZone();

  // Contest windows (ORVStep_Windows.cpp).
  void defineWindows();

  // Commentary (ORVStep_Audio.cpp, ORVStep_TimeCode.cpp).
  void defineAudioBar();
  void defineAudioEvents();
  void setTimeCodes(const Value& timeCodes);
  // Starts the page's commentary load; true when the page has one.
  bool loadAudio();
  void resetAudio();
  void cleanAudio();
  void loopAudio();
  void loopTimeCode();
  // Releases on the play and pause buttons.
  void upPlay(const Value& event);
  void upPause(const Value& event);
  // A press on the bar's head or the panel's, the pointer's x in design units.
  void downAudioHead(bool panel, double pointer);
  void upAudioHead();
  // Both controls: play or pause shown, heads at the position, the time texts.
  void showPlaying(bool playing);
  void placeHeads(double ms);
  void layoutAudioControl(const Value& control, double scale, bool withBack);

  // Viewer (ORVStep_Viewer.cpp, ORVStep_ViewerTouch.cpp).
  void defineViewerEvents();
  Value pictureImage() const;
  // The fit scale that the layout keeps on the picture (its scaleInit, beside xInit and
  // yInit); 1 for a picture not laid out.
  static double fitScale(const Value& picture);
  void applyPicture();
  void applyPictureSize();
  void checkPlanPosition();
  void checkPicturePosition();
  void buildMarkers(const Value& listPosition);
  void downMarker(const std::string& stepId);
  // The page's current picture in the viewer; false when it has no full file.
  bool openFullImage();
  void openNeighbour(int direction);
  void openNeighbour_slideEnd(int direction);
  void orientationStep();
  void touchBegin(const Value& event);
  void touchMove(const Value& event);
  void touchEnd(const Value& event);
  Finger* finger(int id);
  void loopImageFull();
  void loopPictureMove();
  void loopPictureSize();
  void loopPictureSwip();
  void applyTestTouch();
  void downPictureSwip();
  void upPictureSwip();

  Value holderShown_ = Value::null();
  // The viewer's picture loads (only the last one arrives) and whether one is under way.
  unsigned pictureLoad_ = 0;
  bool pictureLoading_ = false;
  bool slideUnderWay_ = false;
  // Counts page openings; a slide-out that ends after a newer opening, or after the screen
  // was left, builds nothing.
  unsigned pageOpening_ = 0;
  // Counts page builds, so a load of a page already left is not counted on the next.
  unsigned pageBuild_ = 0;
};

}  // namespace orv
