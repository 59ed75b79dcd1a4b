#pragma once
// The application's device services, as one static class: start-up of the device layers,
// the connectivity state, native alerts, orientation, mail, storage paths and removals
// (Tools_Device.cpp, Tools_Storage.cpp); downloads into the storage folder, extraction of
// packages and the package queue (Tools_Download.cpp, Tools_Queue.cpp); the social-network
// client (Tools_Social.cpp).
//
// Callbacks are plain functions, each optional. The state lives with the runtime.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Record.h"

namespace orv {

class Tools {
 public:
  using Callback = std::function<void()>;
  using IdCallback = std::function<void(const std::string& id)>;
  using ProgressCallback = std::function<void(const std::string& id, double percent)>;
  // Receives the alert answer {index: "0"} or {index: "1"}.
  using AlertCallback = std::function<void(const platform::Value& answer)>;
  using ConnectionCallback = std::function<void(bool connected)>;

  // The object whose trace functions the class writes through: t(text, label) and
  // tr(label, type). Without t, lines go to the runtime's debug output.
  struct TraceRoot {
    std::function<void(const std::string& text, const std::string& label)> t;
    std::function<void(const std::string& label, const std::string& type)> tr;
  };

  // ---- Start-up and device services ----
  // Connectivity monitor (the runtime's, or one probing the settings' address), push
  // client, social network, rating prompt, screen kept awake.
  static void create(TraceRoot root = {});
  // False until the monitor's first report.
  static bool hasInternet();
  // The social network is supported here and the device is online.
  static bool isConnect();
  static std::string actualOrientation();
  // Only records the text.
  static void setActualOrientation(const std::string& orientation);
  static void callbackConnectionChange(ConnectionCallback callback);
  // Reads the monitor into the connected flag and reports it to the callback.
  static void checkInternet();
  static void showAlert(const std::string& message, const std::string& title = "Error",
                        const std::string& button = "OK", AlertCallback callback = {},
                        const std::string& button2 = "");
  static void vibrate() {}
  // "" is "any"; changes the stage's aspect ratio when it differs from the current one.
  static void setOrientation(const std::string& orientation = "");
  static void sendMail(const std::string& mail, const std::string& object = "",
                       const std::string& contain = "");
  // The rating prompt is off: log lines only.
  static void rateboxShow(const std::string& title, const std::string& message,
                          const std::string& buttonValid = "", const std::string& buttonCancel = "",
                          const std::string& noMore = "");

  // ---- Storage ----
  // "" for "", a package path ("ORV...") unchanged, else the storage folder's address + path.
  static std::string pathFromStorage(const std::string& path = "");
  // Moves the file or folder at path in the storage folder to the trash; false (traced)
  // when it is still there afterwards.
  static bool fileRemove(const std::string& path = "");

  // ---- Downloads and the package queue ----
  // The queue's settings record, holding `removeAllAtError`.
  static std::shared_ptr<platform::Record> fileZipQueueParam();
  // Waiting entries, plus 1 while one runs.
  static int fileQueueNumber();
  static void fileZipQueueAdd(const std::string& url, const std::string& pathTarget = "",
                              const std::string& id = "load", IdCallback callbackLoad = {},
                              ProgressCallback callbackProgress = {},
                              IdCallback callbackError = {});
  static void fileZipQueueRemove(int numero = 0);
  static void fileZipQueueRemoveById(const std::string& id);
  static void fileZipQueueChange(bool state);
  static void fileZipQueueDownload(int numero = 0);
  // GET url (fresh `time` query, "pragma: no-cache") into the storage file pathTarget.
  static void fileDownloadFromServer(const std::string& url, const std::string& pathTarget = "",
                                     const std::string& id = "load", IdCallback callbackLoad = {},
                                     ProgressCallback callbackProgress = {},
                                     IdCallback callbackError = {});
  // Extracts the stored archive pathZip into the storage folder pathTarget. One at a time:
  // false (and the error callback) while another runs.
  static bool fileZipExtract(const std::string& pathZip, const std::string& pathTarget,
                             const std::string& id = "load", IdCallback callbackLoad = {},
                             ProgressCallback callbackProgress = {}, IdCallback callbackError = {});
  // Downloads url to pathTarget/zipFile.zip (0-90 %), extracts it (90-100 %), removes it.
  static void fileZipDownloadAndExtract(const std::string& url, const std::string& pathTarget = "",
                                        const std::string& id = "load",
                                        IdCallback callbackLoad = {},
                                        ProgressCallback callbackProgress = {},
                                        IdCallback callbackError = {});

  // Packages that a run cut short installed without recording them: their folders
  // ("ways/" + id), each to be recorded as downloaded and current, then handed to
  // fileZipRecorded, which drops what is left of the attempt.
  static std::vector<std::string> fileZipInstalled();
  static void fileZipRecorded(const std::string& pathTarget);

  // ---- Social network ----
  static bool isFacebookConnect();
  static const std::shared_ptr<platform::Record>& facebookUser();
  static void facebookConnect();
  static void facebookAuthenticate(Callback callbackSuccess = {}, Callback callbackFail = {},
                                   Callback callbackCancel = {});
  static void facebookLogout();
  static void facebookGetUser(bool getAvatar = false, Callback callbackSuccess = {},
                              Callback callbackCancel = {});
  static void facebookFeed(const std::string& title, const std::string& caption,
                           const std::string& message = "", const std::string& description = "",
                           const std::string& url = "", const std::string& image = "",
                           Callback callbackSuccess = {}, Callback callbackFail = {},
                           Callback callbackCancel = {});
  static void facebookPhoto(const std::shared_ptr<platform::Object>& photo,
                            const std::string& message = "", Callback callbackSuccess = {},
                            Callback callbackCancel = {});
  static void facebookInvite(const std::string& title, const std::string& message = "",
                             Callback callbackSuccess = {}, Callback callbackCancel = {});

  // Log lines of the class, through the trace root.
  static void t(const std::string& text);
  static void tr();
  // Failures: always to the runtime's trace, whatever the trace root.
  static void tError(const std::string& text);

 private:
  // Connected to the network: supported, online and initialised.
  static bool socialReady();
};

}  // namespace orv
