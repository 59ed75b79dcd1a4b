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

#include "platform/value/Record.h"

namespace kaLIpe {
class PaperTools;
}

namespace orv {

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
