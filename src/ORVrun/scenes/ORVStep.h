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
// ORVStep_Least.cpp (the commentary and picture viewer hooks, until they come).

#include <memory>
#include <string>
#include <vector>

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace platform {
class StyleSheet;
}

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

  // ---- Commentary and picture viewer (ORVStep_Least.cpp until they come) ----
  // The picture window's close function; the viewer's close, run by the header's return
  // while the picture window is open.
  static void hidePicture();
  void closeImage();
  // A picture (storage address) shown full screen; the video page of that id under the
  // header.
  void openImage(const std::string& path);
  void openVideo(const std::string& id);
  // The viewer shows a picture.
  bool isPictureShown() const;
  // The page's time codes (its `timeCode` record), or nothing.
  Value listTimeCode;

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
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineOpen() override;

 private:
  std::weak_ptr<ORVStep> weakSelf();
  // A callback that runs on this screen while it lives.
  Value step(void (ORVStep::*operation)(), const std::string& name);
  Value stepWithEvent(void (ORVStep::*operation)(const Value&), const std::string& name);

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

  // Contest windows (ORVStep_Windows.cpp).
  void defineWindows();

  // Commentary and viewer (ORVStep_Least.cpp until they come).
  void defineAudioBar();
  void defineAudioEvents();
  void setTimeCodes(const Value& timeCodes);
  // Starts the page's commentary load; true when the page has one.
  bool loadAudio();
  void resetAudio();
  void cleanAudio();
  void loopAudio();
  void loopPicture();
  void downPictureSwip();
  void upPictureSwip();

  Value holderShown_ = Value::null();
  bool slideUnderWay_ = false;
  // Counts page builds, so a load of a page already left is not counted on the next.
  unsigned pageBuild_ = 0;
};

}  // namespace orv
