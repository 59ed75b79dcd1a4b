#pragma once
// The client of the application's own web server: the default configuration, the score
// and newsletter uploads with their check field (MD5 of the fields and a salt shared with
// the server), kept in local storage while the device is offline; a generic request with
// its reply reader, a form post, and the hooks a hosting module could drive.
// All static; the state lives with the runtime. Endpoints and salts are settings.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/value/Record.h"

namespace orv {

class ORVBridge {
 public:
  // Receives the completion or the I/O error event of a request.
  using EventCallback = std::function<void(const platform::Value& event)>;
  // Receives the configuration record, a reply, or the failure.
  using ValueCallback = std::function<void(const platform::Value& value)>;
  using Hook = std::function<void()>;
  using VolumeHook = std::function<void(double volume)>;

  static constexpr const char* valueRelease = "Vespil";

  // ---- State ----
  // Sources of the default configuration: local, localTest, server, demo.
  static const std::shared_ptr<platform::Record>& defaultPathList();
  // The source in use ("server").
  static std::string& defaultPath();
  // The data path given by a hosting module ("" otherwise).
  static std::string& pathRoot();
  // Action name to action code of the generic request.
  static const std::shared_ptr<platform::Record>& actionCom();
  // Per request type, the functions awaiting its reply by name ("success", "fail").
  static std::map<std::string, std::map<std::string, ValueCallback>>& actionCallback();

  // ---- Configuration (ORVBridge_Default.cpp) ----
  // One attempt when numberTry - 1 is still positive; callback gets the document read as a
  // flattened XML object, callbackError the failure (an event, or nothing).
  static void getDefault(ValueCallback callback, ValueCallback callbackError = {},
                         int numberTry = 3);

  // ---- Uploads (ORVBridge_Uploads.cpp) ----
  // With a name: sent when online (then the kept newsletter address), else queued. Without
  // one: sends the queued scores when online; each leaves the queue once the board has
  // answered it.
  static void sendScore(const std::string& id = "", const std::string& name = "",
                        const std::string& mail = "", double score = 0,
                        const std::string& chrono = "", const std::string& city = "",
                        const std::string& country = "", const std::string& way = "",
                        const std::string& step = "", double nbStep = 0);
  // With an address: sent when online, else kept (replacing a kept one). Without one:
  // sends the kept address when online.
  static void sendMail(const std::string& mail = "");
  // One score request; `answered` runs once the board has answered it, `failed` when it
  // did not (no answer, or an error status).
  static void uploadScore(const std::string& id, const std::string& name, const std::string& mail,
                          double score, const std::string& chrono, const std::string& city,
                          const std::string& country, const std::string& way,
                          const std::string& step, double nbStep, EventCallback answered = {},
                          EventCallback failed = {});
  // The check field of a score upload.
  static std::string scoreKey(const std::string& id, const std::string& way,
                              const std::string& name, const std::string& mail,
                              const std::string& city, const std::string& country, double score,
                              const std::string& chrono, const std::string& step, double nbStep);

  // ---- Requests (ORVBridge.cpp, ORVBridge_Generic.cpp) ----
  // A GET of link with the non-empty fields of values (0 kept; records and lists as JSON)
  // in its query; answers the address with its variables, for traces.
  static std::string loadRequest(const std::string& link,
                                 const platform::Value& values = platform::Value(),
                                 EventCallback success = {}, EventCallback fail = {},
                                 bool emergencyBreak = false);
  static std::string setAndLoadRequest(const std::string& action, EventCallback success = {},
                                       EventCallback fail = {},
                                       const platform::Value& value = platform::Value(),
                                       const std::string& mail = "", bool emergencyBreak = false);
  // The generic reply reader of the request type.
  static void callback(const platform::Value& event, const std::string& type,
                       const std::string& answer = "success");
  // A POST of the values as form fields.
  static void requestPHP(const std::string& path, const platform::Value& values,
                         EventCallback callbackSuccess = {}, EventCallback callbackFail = {});

  // ---- Hosting-module hooks (ORVBridge_Hooks.cpp) ----
  static Hook& callInit();
  static Hook& callHelp();
  static Hook& callPause();
  static Hook& callResume();
  static Hook& callHome();
  static Hook& callDestroy();
  static VolumeHook& callSetMusic();
  static VolumeHook& callSetVolume();
  static void moduleIsInit(const platform::Value& param);
  static void attachedToModule(Hook init);
  static void eventHelp();
  static void eventSetVolume(const platform::Value& param);
  static void eventSetVolumeOn();
  static void eventSetVolumeOff();
  static void eventPause();
  static void eventResume();
  static void eventHome();
  static void eventDestroy();

  static void t(const std::string& text);
  // Failures, to the runtime's trace.
  static void tError(const std::string& text);
};

}  // namespace orv
