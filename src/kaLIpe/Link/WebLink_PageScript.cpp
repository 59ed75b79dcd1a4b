// The page-script bridge: scripts sent to the hosting page by navigation, and the page's
// reports through named callbacks. Without a page nothing answers.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/LoadControlRequest.h"
#include "kaLIpe/Link/PageScriptText.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HostPage.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// Runs scripts in the hosting page by navigating to a "javascript:" address, which returns nothing
// by itself. To get an answer, a method first registers a named callback through listenToPage,
// then sends a script whose last step calls that name back on the program's element, as written by
// JSPrecom_Return. Registration has to come before sending, or the page could call a name that
// does not exist yet. JSLaunch, getFocus and JSMail go through JSSend, while the JSGet family
// registers its own callbacks.
Value argumentsOf(const Args& a) {
  return Value(platform::makeList(std::vector<Value>(a.begin(), a.end())));
}

// A list of pieces is joined with nothing between them: "a();" and "b();" give "a();b();". Each
// piece must therefore end its own statement.
std::string scriptOf(const Value& code) {
  if (!code.ptr<List>()) return textOf(code);
  std::string out;
  for (const Value& piece : itemsOf(code)) out += textOf(piece);
  return out;
}

}  // namespace

void WebLink::registerPageScriptOperations(OperationTable<WebLink>& t) {
  t.named({"getFocus"}, 1, 1, [](WebLink& w, const Args& a) {
    w.getFocus(arg(a, 0));
    return Value();
  });
  t.named({"JSSend"}, 1, 3, [](WebLink& w, const Args& a) {
    w.JSSend(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, Value::null()));
    return Value();
  });
  t.named({"JSLaunch"}, 0, 2, [](WebLink& w, const Args& a) {
    w.JSLaunch(opt(a, 0, "alert"), opt(a, 1, Value::null()));
    return Value();
  });
  t.named({"JSGet"}, 1, 1, [](WebLink& w, const Args& a) {
    w.JSGet(arg(a, 0));
    return Value();
  });
  t.named({"JSGetUrl"}, 1, 1, [](WebLink& w, const Args& a) {
    w.JSGetUrl(arg(a, 0));
    return Value();
  });
  t.named({"JSGetUrlRoot"}, 1, 1, [](WebLink& w, const Args& a) {
    w.JSGetUrlRoot(arg(a, 0));
    return Value();
  });
  t.named({"JSMail"}, 3, 5, [](WebLink& w, const Args& a) {
    w.JSMail(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, Value::null()), opt(a, 4, Value::null()));
    return Value();
  });
  t.named({"JSPrecom_Return"}, 1, 2, [](WebLink& w, const Args& a) {
    return Value(w.JSPrecom_Return(arg(a, 0), opt(a, 1, "")));
  });
}

// The object must already be owned by a shared_ptr: shared_from_this throws otherwise, so this
// cannot be called from a constructor.
std::weak_ptr<WebLink> WebLink::weakSelf() {
  return std::static_pointer_cast<WebLink>(shared_from_this());
}

// The callback stays registered with the page, so it holds the object weakly; a call that comes
// after the object's end does nothing.
void WebLink::listenToPage(const std::string& name,
                           std::function<void(WebLink&, const Args&)> report) {
  std::weak_ptr<WebLink> self = weakSelf();
  platform::HostPage::current().addCallback(name, [self, report](const Args& a) {
    if (auto web = self.lock()) report(*web, a);
  });
}

void WebLink::sendScript(const std::string& script) {
  platform::HostPage::current().navigate("javascript:" + script, "_self");
}

// Writes the JavaScript call that reports to a callback. The name and SceneName are quoted as
// literals, but the argument is inserted as code, so that an expression such as
// "document.location.href" is evaluated in the page. Text meant as a string must be quoted by the
// caller.
std::string WebLink::JSPrecom_Return(const Value& name, const Value& argument) {
  const std::string scene = pageScript::literal(SceneName);
  return "(navigator.appName.indexOf(\"Microsoft\") != -1 ? window[" + scene + "] : document[" +
         scene + "])[" + pageScript::literal(textOf(name)) + "](" + textOf(argument) + ");";
}

void WebLink::JSSend(const Value& code, const Value& callback, const Value& options) {
  Value fonctionEnd = readMember(options, "fonctionEnd");
  std::string script = scriptOf(code);
  // As in PHPSend, an updater returned by the load control replaces fonctionEnd.
  if (const Value control = readMember(options, "loadControl"); !control.isEmpty()) {
    const LoadControlRequest request{"WebLink",   "JSSend", "WebLink",
                                     "lancement", script,   "WebLink"};
    const Value updater = request.ask(
        *this, Load, {control, "Load", "instant", readMember(options, "loadControlParametres")});
    if (!updater.isNothing()) fonctionEnd = updater;
  }
  // Without a callback the script is sent alone: no answer is awaited and fonctionEnd is not
  // launched.
  if (!callback.isEmpty()) {
    listenToPage("JSSendRetour", [callback, fonctionEnd](WebLink& web, const Args& a) {
      web.Launch(callback, argumentsOf(a));
      if (!fonctionEnd.isEmpty()) web.Launch(fonctionEnd);
    });
    // An asynchronous script calls JSSendRetourFonction itself when its answer is ready, so only
    // the function is defined here. Otherwise the call back is appended and runs, without an
    // argument, as soon as the script ends.
    if (readMember(options, "asynchrone").toBool())
      script += "function JSSendRetourFonction(kaLIpeAnswer){ " +
                JSPrecom_Return("JSSendRetour", "kaLIpeAnswer") + " }";
    else
      script += JSPrecom_Return("JSSendRetour");
  }
  sendScript(script);
}

void WebLink::JSLaunch(const Value& function, const Value& arguments) {
  const std::string name = textOf(function);
  // The name is written into the script as code, not as a quoted literal, so only a function path
  // is accepted. Otherwise the error is traced and nothing is sent.
  if (!pageScript::isFunctionPath(name)) {
    TraceError("WebLink", "JSLaunch",
               Value("La fonction «" + name + "» ne peut pas être appelée dans la page."));
    return;
  }
  // A missing value means no arguments, and a single value is wrapped into a list. Two arguments a
  // and b after the name f give "f( a , b );".
  std::vector<Value> given =
      arguments.isNothing() ? std::vector<Value>{} : itemsOf(CapsuleArray(arguments));
  // An alert without arguments shows "!" instead of an empty box.
  if (name == "alert" && given.empty()) given.push_back("!");
  std::vector<std::string> written;
  for (const Value& a : given) written.push_back(pageScript::argument(a));
  JSSend(name + "( " + utf8::join(written, " , ") + " );");
}

void WebLink::getFocus(const Value& name) {
  const std::string movie = pageScript::literal(textOf(name));
  JSSend("var kaLIpeMovie = navigator.appName.indexOf(\"Microsoft\") != -1 ? window[" + movie +
         "] : document.body.getElementsByTagName(\"object\")[0]; kaLIpeMovie.tabIndex = 0; "
         "kaLIpeMovie.focus();");
}

// Relies on a function GetGet defined by the page. Its entries come back as one text, so a=1 and
// b=2 arrive as "a=1&b=2&", which GetToObject turns into an object for the callback.
void WebLink::JSGet(const Value& callback) {
  listenToPage("JSGetRetour", [callback](WebLink& web, const Args& a) {
    web.Launch(callback, Value(platform::makeList({Value(web.GetToObject(arg(a, 0)))})));
  });
  sendScript(
      "var kaLIpeGet = GetGet(), kaLIpeText = \"\"; for (var kaLIpeKey in kaLIpeGet) kaLIpeText "
      "+= kaLIpeKey + \"=\" + kaLIpeGet[kaLIpeKey] + \"&\"; " +
      JSPrecom_Return("JSGetRetour", "kaLIpeText"));
}

void WebLink::JSGetUrl(const Value& callback) {
  listenToPage("JSGetUrlRetour", [callback](WebLink& web, const Args& a) {
    web.Launch(callback, Value(platform::makeList({arg(a, 0)})));
  });
  sendScript(JSPrecom_Return("JSGetUrlRetour", "document.location.href"));
}

void WebLink::JSGetUrlRoot(const Value& callback) {
  std::weak_ptr<WebLink> self = weakSelf();
  JSGetUrl(Value(platform::Function::make([self, callback](const Args& a) {
    const std::string address = textOf(arg(a, 0));
    // Keeps the scheme and its two slashes, then adds "www" if those letters occur anywhere in the
    // address. The host name is not part of the result.
    std::string root = address.substr(0, address.find("//")) + "//";
    if (address.find("www") != std::string::npos) root += "www";
    if (auto web = self.lock()) web->Launch(callback, Value(platform::makeList({Value(root)})));
    return Value();
  })));
}

void WebLink::JSMail(const Value& contact, const Value& subject, const Value& body,
                     const Value& options, const Value& callback) {
  // The callback as a launch record of its own, marked as answered later.
  RecordPtr launch = isPlainRecord(callback) ? callback.as<Record>()->shallowCopy()
                                             : platform::makeRecord({{"Fonction", callback}});
  // An empty function is replaced by one that does nothing, so the launch record has something to
  // call when the page answers.
  if (launch->at("Fonction").isEmpty())
    launch->put("Fonction", Value(platform::Function::make([](const Args&) { return Value(); })));
  launch->put("Asynchrone", true);

  auto tokens = [this](const Value& text) {
    std::string out = textOf(text);
    // Applies the pairs of StandardCharacterList in order and skips those with fewer than two
    // items. Only subject and body go through it, before they are quoted; the contact is just
    // quoted.
    for (const Value& pair : itemsOf(Value(StandardCharacterList))) {
      const auto letters = itemsOf(pair);
      if (letters.size() >= 2) out = utf8::replaceAll(out, textOf(letters[0]), textOf(letters[1]));
    }
    return out;
  };
  auto quoted = [](const std::string& text) { return pageScript::literal(text, '\''); };
  auto optional = [&](const char* key) {
    // A missing option becomes the bare word null in the script, not the quoted text 'null'.
    const Value v = readMember(options, key);
    return v.isNothing() ? std::string("null") : quoted(textOf(v));
  };
  const Value link = readMember(options, "LienPhp");
  const std::string settings =
      "{FromNom: " + optional("FromNom") + ", FromMail: " + optional("FromMail") +
      ", Reply: " + optional("Reply") +
      ", LienPhp: " + quoted(link.isNothing() ? Link_PHPwivETo : textOf(link)) +
      ", Html: " + (readMember(options, "Html").toBool() ? "true" : "false") + "}";
  // The page must define Mail. Its last argument is the name of the function to call when done,
  // which JSSend adds after this call because asynchrone is set. JavaScript hoists function
  // declarations, so the name already exists when Mail runs.
  JSSend("Mail(" + quoted(textOf(contact)) + ", " + quoted(tokens(subject)) + ", " +
             quoted(tokens(body)) + ", " + settings + ", this, " + quoted("JSSendRetourFonction") +
             ");",
         Value(launch), Value(platform::makeRecord({{"asynchrone", true}})));
}

}  // namespace kaLIpe
