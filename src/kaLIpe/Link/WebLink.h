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

  // ---- Server-script bridge (WebLink_Bridge.cpp) ----
  // Posts the fields as URL-encoded variables to link + "." + pageType (link "": the bridge
  // page) and launches `reply` with the reply text, then the options' `fonctionEnd`;
  // `error` without arguments when the request fails. A record in the place of pageType is
  // the options: `fonctionEnd`, `loadControl` and `loadControlParametres`, and `DBData`, a
  // database login {Hebergeur, Login, Mdp} posted with the fields and kept nowhere.
  void PHPSend(const Value& link, const Value& fields, const Value& reply = Value::null(),
               const Value& error = Value::null(), const Value& pageType = "php",
               const Value& options = Value::null());
  // Opens link + "." + pageType in the page's window `target`, posting the fields.
  void PHPGetURL(const Value& link, const Value& fields, const Value& target = "_self",
                 const Value& pageType = "php");
  // Opens a server page in a new window: with `get` its pairs as the query, with `header`
  // {Type, Appli} a request header, with `post` a POST of that data.
  void PHPEval(const Value& post = Value::null(), const Value& get = Value::null(),
               const Value& header = Value::null(), const Value& link = "bridge",
               const Value& pageType = "php");
  // The operations of the bridge page: each posts its operation and parameters; the server
  // runs its own code for them. The database ones take a last `options` record (`DBData`).
  void PHPUploadXML(const Value& name = "NouveauXml", const Value& folder = "",
                    const Value& content = "", const Value& reply = Value::null(),
                    const Value& error = Value::null());
  void PHPUploadXMLObject(const Value& object, const Value& name = "NouveauXml",
                          const Value& folder = "", const Value& reply = Value::null(),
                          const Value& error = Value::null());
  void PHPChangeXML(const Value& name, const Value& folder = "", const Value& changes = Value(),
                    const Value& reply = Value::null(), const Value& error = Value::null());
  // Loads the file, launches `before`, applies the changes with TotalChangeObject and
  // uploads the result.
  void PHPChangeXMLHere(const Value& name, const Value& folder = "", const Value& changes = Value(),
                        const Value& reply = Value::null(), const Value& error = Value::null(),
                        const Value& before = Value::null());
  // `reply` receives true, its own arguments, then the record of column to values.
  void PHPCheckDB(const Value& base, const Value& table, const Value& columns,
                  const Value& reply = Value::null(), const Value& error = Value::null(),
                  const Value& options = Value::null());
  void PHPInsertDB(const Value& base, const Value& table, const Value& rows,
                   const Value& reply = Value::null(), const Value& error = Value::null(),
                   const Value& options = Value::null());
  void PHPDeleteDB(const Value& base, const Value& table, const Value& conditions,
                   const Value& reply = Value::null(), const Value& error = Value::null(),
                   const Value& options = Value::null());
  void PHPUploadDB(const Value& base, const Value& table, const Value& updates,
                   const Value& reply = Value::null(), const Value& error = Value::null(),
                   const Value& options = Value::null());
  // The flat form of an XML object, from the level given.
  std::string PHPPrecom_XMLObject(const Value& object, const Value& level = 1);
  // Database values in tokens (DBCharacterList) and back.
  std::string DBTokens(const Value& value) const;
  std::string DBUntokens(const Value& text) const;
  // The column reply: column name to its values, tokens turned back.
  RecordPtr DBColumns(const Value& reply) const;

  // ---- Fields ----
  std::string SceneName;
  Value Load = Value::null();
  std::string Link_PHPwivETo;
  // Accented letters and their tokens in mails sent through the page: [letter, token].
  ListPtr StandardCharacterList;
  // The server framework's folder, the folder uploaded XML files go to, the folder of the
  // XML files that are changed.
  std::string Link_tAvO;
  std::string LinkFrom_tAvO;
  std::string Link_PHPwivEToRoot;
  // Characters that database values carry as tokens: [character, token].
  ListPtr DBCharacterList;

 private:
  static void registerStorageOperations(OperationTable<WebLink>& t);
  static void registerLinkOperations(OperationTable<WebLink>& t);
  static void registerPageScriptOperations(OperationTable<WebLink>& t);
  static void registerBridgeOperations(OperationTable<WebLink>& t);
  static ListPtr dbCharacterTable();
  // Posts an operation of the bridge page with its parameters.
  void sendOperation(const std::string& operation, RecordPtr parameters, const Value& reply,
                     const Value& error, const Value& options);
  static ListPtr standardCharacterTable();

  // Registers the page's report under a callback name: the page's arguments go in front
  // of the launch element's own.
  void listenToPage(const std::string& name, std::function<void(WebLink&, const Args&)> report);
  // Sends a script to the page by navigation.
  void sendScript(const std::string& script);
  std::weak_ptr<WebLink> weakSelf();
};

}  // namespace kaLIpe
