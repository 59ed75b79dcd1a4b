#pragma once
// The service for what lies outside the program's own display: the local key-value
// storage (one store per key, written at once), the opening of links in the system
// browser, and the bridge to the script of a web page that hosts the program (which a
// program without a page sends to nobody: its scripts are built and never answered).
//
// Construction: `WebLink::create(link, load)`.

#include <functional>
#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

class WebLink : public MiscTools {
  PLATFORM_OBJECT(WebLink)
 public:
  static std::shared_ptr<WebLink> create(const Value& link = Value::null(),
                                         const Value& load = Value::null());
  WebLink();
  ~WebLink() override;

  // ---- Local storage (WebLink_Storage.cpp) ----
  // Stores a copy of the value under the key, on the disk before answering; nothing (null)
  // removes the key. False, with an error trace, when the store could not be written.
  bool SetShareVar(const Value& key, const Value& value = Value::null());
  // A new copy of the stored value; null when the key holds nothing.
  Value GetShareVar(const Value& key);

  // ---- Links (WebLink_Links.cpp) ----
  // Opens an http, https or mailto link in the system browser; with `absolute`, a link
  // without a scheme gets "http://" in front. False (traced) for any other link.
  bool GetURL(const Value& link, const Value& target = "_blank", const Value& absolute = true);
  void AllowDomain(const Args& domains);
  Value GetLaunchVar(const Value& name);

  // ---- Page-script bridge (WebLink_PageScript.cpp) ----
  void getFocus(const Value& name);
  void JSSend(const Value& code, const Value& callback = Value::null(),
              const Value& options = Value::null());
  void JSLaunch(const Value& function = "alert", const Value& arguments = Value::null());
  void JSGet(const Value& callback);
  void JSGetUrl(const Value& callback);
  void JSGetUrlRoot(const Value& callback);
  void JSMail(const Value& contact, const Value& subject, const Value& body,
              const Value& options = Value::null(), const Value& callback = Value::null());
  std::string JSPrecom_Return(const Value& name, const Value& argument = "");

  // ---- Fields ----
  std::string SceneName;
  Value Load = Value::null();
  std::string Link_PHPwivETo;
  // Accented letters and their tokens in mails sent through the page: [letter, token].
  ListPtr StandardCharacterList;

 private:
  static void registerStorageOperations(OperationTable<WebLink>& t);
  static void registerLinkOperations(OperationTable<WebLink>& t);
  static void registerPageScriptOperations(OperationTable<WebLink>& t);
  static ListPtr standardCharacterTable();

  // Registers the page's report under a callback name: the page's arguments go in front
  // of the launch element's own.
  void listenToPage(const std::string& name, std::function<void(WebLink&, const Args&)> report);
  // Sends a script to the page by navigation.
  void sendScript(const std::string& script);
  std::weak_ptr<WebLink> weakSelf();
};

}  // namespace kaLIpe
