#pragma once
// The application's root: it owns the shell's outer clip `ORVScene`, keeps a toolkit
// object of its own for its start countdown, builds the start record and starts the core
// on the 11th frame event after the outer clip reached the stage. It also holds the trace
// functions through which every application class writes its log lines with a label of
// its own; they write nothing (tr and tError only call t).

#include <memory>
#include <string>

#include "insert/Tools.h"
#include "kaLIpe/Global/WeakValue.h"
#include "platform/display/MovieClip.h"

namespace kaLIpe {
class MiscTools;
}

namespace orv {

class ORVCore;

class ORVRoot : public platform::MovieClip {
  PLATFORM_OBJECT(ORVRoot)
 public:
  // Builds the outer clip and the root's toolkit object on the document object, and
  // listens for the clip reaching the stage. Answers null (traced) when the shell has no
  // `ORVScene` class.
  static std::shared_ptr<ORVRoot> create(const platform::Value& document);
  ORVRoot();
  ~ORVRoot() override;

  // The handler of the outer clip's arrival on the stage: the start record, the core, and
  // the core's init deferred by 10 frames.
  void init(const platform::Value& event = platform::Value());
  // The start record: {directLaunch, modulePath, callback, scene, root, stage, master}.
  platform::Value startRecord();
  // The start record's callback: the core's start.
  void start();
  void pause();
  void resume();
  void destroy();
  // The size of the outer clip's `_Screen` (the shell's reference size).
  double width() const;
  double height() const;

  // ---- Fields ----
  static platform::Value& actualScene();
  static std::string& prevLog();
  static constexpr bool isTest = true;
  static bool& isDevice();
  static constexpr bool hasDeepTest = false;
  static constexpr bool hasComTest = false;
  static constexpr bool hasComInTest = false;
  static constexpr bool hasDebugClick = false;
  static constexpr bool hasReleaseData = false;

  std::shared_ptr<platform::MovieClip> scene;
  // The document object, which owns the root: held weakly.
  kaLIpe::WeakValue actualRoot;

  // ---- Traces (ORVRoot_Trace.cpp) ----
  static void t(const std::string& text, const std::string& label = "");
  static void ti(const std::string& text, bool condition);
  static void tr(const std::string& label = "", const std::string& type = "");
  static void tError(const std::string& functionName, const std::string& text,
                     const std::string& label = "");
  // These functions as the trace root of the device services.
  static Tools::TraceRoot traceRoot();

  // ---- Storage and memory ----
  static platform::Value getShareVar(const std::string& key);
  static void setShareVar(const std::string& key, const platform::Value& value);
  static std::string getMemory();
  static void getPrevLog() {}

 private:
  std::shared_ptr<ORVCore> core_;
  std::shared_ptr<kaLIpe::MiscTools> misc_;
  bool initialised_ = false;
};

}  // namespace orv
