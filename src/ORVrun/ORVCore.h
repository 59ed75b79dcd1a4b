#pragma once
// The application core. This is the start of the class: the shared state and the small
// static services that the screens and the core's own parts use (text markup, frame-count
// scaling, day and week counts, the forced-update alert, the picture copy, section
// centring, traces). The life cycle, loading chain, scenes, windows, web view, input and
// configuration merge complete it.
//
// Static state lives with the runtime, so each run starts afresh.

#include <memory>
#include <string>
#include <vector>

#include "platform/value/Record.h"

namespace kaLIpe {
class PaperTools;
}

namespace orv {

class InputRegistry;
struct MouseRecord;

class ORVCore {
 public:
  // ---- Shared state ----
  // Screen metrics: stageWidth, stageHeight (design units), ratio, widthInit, heightInit,
  // dpWide, inchesWide. Null until built.
  static std::shared_ptr<platform::Record>& screen();
  // Frames per second of every duration (30).
  static double& actualFps();
  // The current language code ("fr" at start).
  static std::string& actualLanguage();
  // The default configuration (a record).
  static platform::Value& dataDefault();
  // The XML service.
  static std::shared_ptr<kaLIpe::PaperTools>& Paper();
  // The outer clip of the shell.
  static platform::Value& sceneInit();
  // The log text of the traces (stays "": the traces write nothing).
  static std::string& valueTrace();
  static const std::string& valueTraceJump();

  // The screen is more than 4 inches wide.
  static bool isPad();
  // The current language's texts of the configuration, or the French ones.
  static platform::Value textByLanguage();

  // ---- Core flags (CoreFlags.h) ----
  bool& isPaused();
  bool& isLocked();
  bool& isWindowLocked();
  bool& isOpening();
  bool& sectionEnable();
  // The current scene's name ("home" at start).
  std::string& actualSceneName();
  static bool& isOpenAndActivated();

  // ---- Input registries and the frame loop (ORVCore_Input.cpp) ----
  // Entries by id; registering an id again replaces its entry. `element` is a condition
  // {target, state}: the entry runs only while that member of target is set.
  void addGlobalLoop(const std::string& id, const platform::Value& call,
                     const std::string& scene = "global", bool active = true,
                     const platform::Value& element = platform::Value());
  void addGlobalDown(const std::string& id, const platform::Value& call,
                     const std::string& scene = "global", bool active = true,
                     const platform::Value& element = platform::Value());
  void addGlobalUp(const std::string& id, const platform::Value& call,
                   const std::string& scene = "global", bool active = true,
                   const platform::Value& element = platform::Value());
  void addGlobalMove(const std::string& id, const platform::Value& call,
                     const std::string& scene = "global", bool active = true,
                     const platform::Value& element = platform::Value());
  // Touch handlers receive the touch record {x, y, id} as their first argument.
  void addGlobalTouchBegin(const std::string& id, const platform::Value& call,
                           const std::string& scene = "global", bool active = true);
  void addGlobalTouchMove(const std::string& id, const platform::Value& call,
                          const std::string& scene = "global", bool active = true);
  void addGlobalTouchEnd(const std::string& id, const platform::Value& call,
                         const std::string& scene = "global", bool active = true);
  // An id without an entry is an error and changes nothing.
  void setGlobalLoop(const std::string& id, bool active = true);
  void setGlobalDown(const std::string& id, bool active = true);
  void setGlobalUp(const std::string& id, bool active = true);
  void setGlobalMove(const std::string& id, bool active = true);
  void setGlobalTouchBegin(const std::string& id, bool active = true);
  void setGlobalTouchMove(const std::string& id, bool active = true);
  void setGlobalTouchEnd(const std::string& id, bool active = true);
  // Maps id to nothing; silent when there is no entry (the touch ones trace an error).
  void removeGlobalLoop(const std::string& id);
  void removeGlobalDown(const std::string& id);
  void removeGlobalUp(const std::string& id);
  void removeGlobalMove(const std::string& id);
  void removeGlobalTouchBegin(const std::string& id);
  void removeGlobalTouchMove(const std::string& id);
  void removeGlobalTouchEnd(const std::string& id);
  // Kept for the window manager; there is no swipe navigation, so they change nothing.
  void enableSwip(bool state = true);
  void swapSwip();

  InputRegistry& listFunctionLoop();
  InputRegistry& listFunctionDownScene();
  InputRegistry& listFunctionUpScene();
  InputRegistry& listFunctionMoveScene();
  InputRegistry& listFunctionTouchBegin();
  InputRegistry& listFunctionTouchMove();
  InputRegistry& listFunctionTouchEnd();

  // The pointer in design units, and the touches down.
  static MouseRecord& mouse();
  // Touch id (text) to {x, y, id}, or to nothing once ended.
  static std::shared_ptr<platform::Record>& listTouch();
  static int& numberTouch();
  static std::vector<std::string>& listAllTouch();

  // Stage handlers (the stage's events: pointer and touch events carry stageX, stageY).
  void loopGlobal(const platform::Value& event = platform::Value());
  void downSceneGlobal(const platform::Value& event);
  void upSceneGlobal(const platform::Value& event);
  void moveSceneGlobal(const platform::Value& event);
  void wheelSceneGlobal(const platform::Value& event);
  void touchBeginGlobal(const platform::Value& event);
  void touchMoveGlobal(const platform::Value& event);
  void touchEndGlobal(const platform::Value& event);
  // Listens to the stage of Constants: frame, pointer, wheel and, with nativeTouch, the
  // touch events. The pointer stands in for one touch (the wheel for a second) until the
  // first real touch event. The toolkit of Constants registers the frame and pointer
  // listeners. removeStageListeners undoes it.
  void addStageListeners(bool nativeTouch = true);
  void removeStageListeners();

  // A core failure: to the runtime's trace and the root's log.
  static void traceFailure(const std::string& operation, const std::string& text);

  // ---- Text markup (ORVCore_HelpersText.cpp) ----
  static std::string htmlText(const std::string& text);
  static std::string htmlRemove(const std::string& text);
  // A new style sheet on the field, with one class "." + name per entry of the record.
  static void htmlApply(const platform::Value& field, const platform::Value& styles);

  // ---- Time (ORVCore_HelpersTime.cpp) ----
  // A frame count written for 30 frames per second, at the current rate.
  static int byFps(double frames);
  // Whole days from time1 to time2 (milliseconds), a part of a day counting as one.
  static double getNumberOfDay(double time1, double time2);
  // Whether the weekly refresh {day (1 Sunday .. 7 Saturday), hour} lies between the two
  // moments (dates or milliseconds), in local time.
  static bool hasRefreshByWeek(const platform::Value& startDate, const platform::Value& endDate,
                               const platform::Value& refreshDate);

  // ---- Version and paths (ORVCore_HelpersVersion.cpp) ----
  // The configuration requires another version than the data file's: its versionUpload is
  // not "" and differs, numbers compared as numbers ("1.0" is "1"), other values as texts.
  // A missing versionUpload differs from any version.
  static bool needsUpdate(const platform::Value& versionUpload, const platform::Value& version);
  // Shows the forced-update alert, whose answer is goUpload.
  static void uploadAlert();
  // Opens the store page and shows the update alert again.
  static void goUpload(const platform::Value& answer = platform::Value());
  static std::string byLanguage(const std::string& path);
  static platform::Value getClass(const platform::Value& object);

  // ---- Display (ORVCore_HelpersDisplay.cpp) ----
  // A smoothed copy of clip (its child `image` holding a loaded picture), the picture fitted
  // to size {width, height} by its limiting side, added to target as its `image`.
  static void addCloneBitmap(const platform::Value& clip, const platform::Value& target,
                             const platform::Value& size);
  // Centres the section's `_Scene` on the stage when the section has a `_Screen`.
  static void checkAndDefine(const platform::Value& section);

  // ---- Traces and tests (ORVCore_HelpersTrace.cpp) ----
  static void t(const std::string& text);
  static void ti(const std::string& text, bool condition);
  static void tr();
  static void tError(const std::string& operation, const std::string& text);
  // Takes the shell's test layer `_Tests` off the display.
  static void defineTest();
  static void startTest() {}
  static void downTestAction() {}
  static void addTestButton() {}
};

}  // namespace orv
