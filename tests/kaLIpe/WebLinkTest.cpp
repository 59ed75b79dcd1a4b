// The storage and link service: stored keys across restarts, write failures, and which
// links reach the system browser.
#include <cerrno>

#include "ToolkitTest.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessHostPage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::WebLink;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

// Gives each test a storage and link service together with a browser that records the links it is
// asked to open.
class WebLinkTest : public testing_support::RuntimeTest {
 protected:
  WebLinkTest() { start(); }
  // Kept apart from the constructor so that restartProgram() can build the same pair again on the
  // new runtime.
  void start() {
    web = WebLink::create();
    browser = std::make_shared<platform::HeadlessBrowser>();
    rt().add<platform::Browser>(browser);
  }
  // The program stops and starts again on the same folders.
  void restartProgram() {
    // The order matters: the service and the browser are let go before restart(), and start()
    // comes last because it registers the new browser with the runtime then in place.
    web.reset();
    browser.reset();
    restart();
    start();
  }
  std::shared_ptr<WebLink> web;
  std::shared_ptr<platform::HeadlessBrowser> browser;
};

TEST_F(WebLinkTest, StoredValuesReadBackAfterARestart) {
  struct Case {
    const char* key;
    Value value;
    std::string read;
  };
  // The cases cover what a store can easily lose: `false` and empty text, which must not read as
  // missing, accents and blanks in the key itself, and lists nested in records.
  const std::vector<Case> cases = {
      {"isFirstOpen", false, "false"},
      {"actualLanguage", "fr", "\"fr\""},
      {"empty", "", "\"\""},
      {"count", 3.5, "3.5"},
      {"accents et blancs", "été à Noël", "\"été à Noël\""},
      {"dataConsultation",
       Value(makeRecord({{"way1", Value(makeRecord({{"s1", true}}))},
                         {"list", Value(makeList({1, Value(makeList({"a", "b"}))}))}})),
       "{way1: {s1: true}, list: [1, [\"a\", \"b\"]]}"},
  };
  // All keys are written before the first is read, so a key that overwrote another would show.
  for (const auto& c : cases)
    EXPECT_TRUE(web->callMethod("setShareVar", {c.key, c.value}).toBool());
  // The first pass reads in the run that wrote the values; the restart at its end makes the second
  // pass read what was kept on disk.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run ? "after the restart" : "in the same run");
    for (const auto& c : cases)
      EXPECT_EQ(describe(web->callMethod("getShareVar", {c.key})), c.read) << c.key;
    // A key that was never written reads as null, which stays distinct from the stored `false` and
    // "".
    EXPECT_TRUE(web->GetShareVar("neverWritten").isNull());
    restartProgram();
  }
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(WebLinkTest, ReadsAreCopiesAndNullRemovesTheKey) {
  web->SetShareVar("listBookmark", Value(makeList({Value(makeRecord({{"way", "w1"}}))})));
  Value read = web->GetShareVar("listBookmark");
  // The value read is changed at two depths, a new item in the list and a field of the record
  // inside it, so a shallow copy would fail the next check.
  read.ptr<platform::List>()->push(Value("more"));
  read.get(0).set("way", "changed");
  EXPECT_EQ(describe(web->GetShareVar("listBookmark")), "[{way: \"w1\"}]");
  EXPECT_NE(web->GetShareVar("listBookmark").object(), read.object());

  EXPECT_TRUE(web->SetShareVar("listBookmark", Value::null()));
  // Asking the store itself shows that null removes the key; reading alone could not tell a
  // removed key from a stored null.
  EXPECT_FALSE(rt().get<platform::KeyValueStore>().contains("listBookmark"));
  EXPECT_TRUE(web->GetShareVar("listBookmark").isNull());
  // Removing a key that holds nothing is no failure.
  EXPECT_TRUE(web->SetShareVar("listBookmark", Value::null()));
  restartProgram();
  EXPECT_TRUE(web->GetShareVar("listBookmark").isNull());
}

TEST_F(WebLinkTest, AStoreThatCannotBeWrittenIsReportedAndKeepsItsValue) {
  web->SetShareVar("listUserScoreSave", Value(makeList({"score1"})));
  traces();
  // The hook is asked at each step of the file writing. A non-zero errno makes that step fail,
  // here as a full disk would, and 0 lets it go on.
  rt().get<platform::KeyValueStore>().setFaultHook(
      [](platform::AtomicFile::Step step, const std::filesystem::path&) {
        return step == platform::AtomicFile::Step::Write ? ENOSPC : 0;
      });
  EXPECT_FALSE(web->SetShareVar("listUserScoreSave", Value(makeList({"score1", "score2"}))));
  auto lines = traces();
  ASSERT_FALSE(lines.empty());
  // The store reports first, in a line of its own. Only its beginning is compared (rfind from
  // position 0 is a prefix test), so whatever follows the key is free to vary.
  EXPECT_EQ(lines.front().rfind("KeyValueStore: cannot write \"listUserScoreSave\"", 0), 0u)
      << lines.front();
  // With the store's line removed, the rest must be exactly the service's own report.
  lines.erase(lines.begin());
  EXPECT_EQ(lines, errorBlock("WebLink", "SetShareVar",
                              {"La valeur de la clé «listUserScoreSave» n'a pas pu être "
                               "enregistrée : la valeur enregistrée auparavant reste."},
                              "WebLink"));
  // The hook is taken away before the restart, so the reading that follows depends only on what
  // the failed write left behind: the list with "score1" alone.
  rt().get<platform::KeyValueStore>().setFaultHook({});
  restartProgram();
  EXPECT_EQ(describe(web->GetShareVar("listUserScoreSave")), "[\"score1\"]");
}

TEST_F(WebLinkTest, OnlyWebAndMailLinksOpenAndAMissingSchemeIsAdded) {
  // An undefined `absolute` means that the argument is left out of the call, not passed as
  // undefined.
  struct Case {
    const char* link;
    Value absolute;
    const char* opened;  // nullptr: refused
  };
  // Schemes match in either case and are passed on as written. In "localhost:8080/a" the part
  // before the colon is not taken for a scheme, and "//cdn.board.fr/a" only gains "http:". With a
  // scheme present `absolute` changes nothing: `false` neither stops an http link nor lets a
  // javascript one through.
  const std::vector<Case> cases = {
      {"https://www.board.fr/page", Value(), "https://www.board.fr/page"},
      {"http://board.fr", Value(), "http://board.fr"},
      {"HTTPS://board.fr", Value(), "HTTPS://board.fr"},
      {"www.board.fr/circuits", Value(), "http://www.board.fr/circuits"},
      // The scheme is looked for at the start only.
      {"board.fr/go?to=http://other.fr", Value(), "http://board.fr/go?to=http://other.fr"},
      {"localhost:8080/a", Value(), "http://localhost:8080/a"},
      {"//cdn.board.fr/a", Value(), "http://cdn.board.fr/a"},
      {"mailto:contact@board.fr", Value(), "mailto:contact@board.fr"},
      {"http://board.fr/a", false, "http://board.fr/a"},
      {"javascript:alert(1)", Value(), nullptr},
      {"javascript:alert(1)", false, nullptr},
      {"file:///etc/passwd", Value(), nullptr},
      {"ftp://board.fr/x", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // A new browser for each case, so that opened() holds this link alone and is empty when the
    // link is refused.
    browser = std::make_shared<platform::HeadlessBrowser>();
    rt().add<platform::Browser>(browser);
    platform::Args args{c.link, "_blank"};
    if (!c.absolute.isUndefined()) args.push_back(c.absolute);
    traces();
    // openURL is the name scripts call; the work is done by GetURL, which is the name found in the
    // reports.
    const bool answer = web->callMethod("openURL", args).toBool();
    if (c.opened) {
      EXPECT_TRUE(answer);
      EXPECT_EQ(browser->opened(), std::vector<std::string>{c.opened});
      EXPECT_EQ(traces(), std::vector<std::string>{});
    } else {
      EXPECT_FALSE(answer);
      EXPECT_TRUE(browser->opened().empty());
      // A refused link is shown as it was given.
      EXPECT_EQ(traces(), errorBlock("WebLink", "GetURL",
                                     {"Le lien «" + std::string(c.link) +
                                      "» n'a pas été ouvert : seuls les liens http, https et "
                                      "mailto s'ouvrent."},
                                     "WebLink"));
    }
  }
}

// Without its scheme and with `absolute` false, a link is a relative address of the
// program: it goes unchanged to the hosting page, never to the system browser.
TEST_F(WebLinkTest, ARelativeLinkGoesUnchangedToTheHostingPage) {
  // This local hides the fixture's member of the same name. Registering it is what puts it in the
  // path of the links.
  auto browser = std::make_shared<platform::HeadlessBrowser>();
  rt().add<platform::Browser>(browser);
  auto page = std::make_shared<platform::HeadlessHostPage>();
  rt().add<platform::HostPage>(page);
  traces();
  // The answer is false although the page was handed the link: it tells whether the link was
  // opened, not whether it was passed on.
  EXPECT_FALSE(web->callMethod("openURL", {"www.a.fr", "_blank", false}).toBool());
  ASSERT_EQ(page->navigations().size(), 1u);
  EXPECT_EQ(page->navigations()[0].url, "www.a.fr");
  EXPECT_EQ(page->navigations()[0].target, "_blank");
  EXPECT_TRUE(browser->opened().empty());
  // The headless page stands for a program without a page: nothing received it.
  EXPECT_EQ(traces(), errorBlock("WebLink", "GetURL",
                                 {"Le lien relatif «www.a.fr» n'a pas été ouvert : aucune page "
                                  "n'héberge le programme."},
                                 "WebLink"));
}

// ---- page-script bridge, for a program without a page ----

class PageScriptTest : public WebLinkTest {
 protected:
  // The base constructor has already run, so `web` exists. The scene name set here is the one
  // movieCall() expects in the scripts.
  PageScriptTest() {
    page = std::make_shared<platform::HeadlessHostPage>();
    rt().add<platform::HostPage>(page);
    web->SceneName = "Main";
  }
  // The scripts sent, without "javascript:"; every one went to the page itself.
  std::vector<std::string> scripts() {
    // Holds the scripts sent since the current page was created, so tests either install a new
    // page or look at back().
    std::vector<std::string> out;
    for (const auto& n : page->navigations()) {
      EXPECT_EQ(n.target, "_self");
      EXPECT_EQ(n.url.rfind("javascript:", 0), 0u) << n.url;
      // 11 is the length of "javascript:". A failed EXPECT above does not stop the loop, so an
      // address with another beginning would still be cut here.
      out.push_back(n.url.substr(11));
    }
    return out;
  }
  // Writes a call as `label(arguments)`, for example `sent("ok")`, or `done()` when the page
  // passes nothing.
  Value recorder(const std::string& label) {
    return Value(platform::Function::make([this, label](const platform::Args& a) {
      std::string line = label + "(";
      for (std::size_t i = 0; i < a.size(); ++i) line += (i ? ", " : "") + describe(a[i]);
      calls.push_back(line + ")");
      return Value();
    }));
  }
  // Builds the script text by which the page calls back into the program: it finds the movie by
  // its scene name, one way for Microsoft browsers and another for the rest, and calls `callback`
  // on it. `argument` is script, not a value, so it goes in without quotes; an empty one gives
  // "()".
  const std::string movieCall(const std::string& callback, const std::string& argument) {
    return "(navigator.appName.indexOf(\"Microsoft\") != -1 ? window[\"Main\"] : "
           "document[\"Main\"])[\"" +
           callback + "\"](" + argument + ");";
  }

  std::shared_ptr<platform::HeadlessHostPage> page;
  std::vector<std::string> calls;
};

TEST_F(PageScriptTest, CallsOfPageFunctionsWriteEveryValueSafely) {
  struct Case {
    Value function;
    Value arguments;
    std::string script;
  };
  // With nothing given, the call is an alert of "!". A single value counts as a list of one. Text
  // that reads as a number, such as "4.5", loses its quotes, but empty text keeps them. "%"
  // becomes "\x25" because a javascript: address is percent-decoded before it runs: "%27" would
  // otherwise turn into a quote.
  const std::vector<Case> cases = {
      {Value(), Value(), "alert( \"!\" );"},
      {"alert", 3, "alert( 3 );"},
      {"app.show",
       Value(makeList(
           {3, "4.5", "x\"); evil(); //", "back\\slash", "50%27", "a\nb", "", Value::null()})),
       "app.show( 3 , 4.5 , \"x\\\"); evil(); //\" , \"back\\\\slash\" , \"50\\x2527\" , \"a\\nb\" "
       ", "
       "\"\" , null );"},
  };
  for (const auto& c : cases) {
    // A page for each case, so that exactly one script is expected.
    page = std::make_shared<platform::HeadlessHostPage>();
    rt().add<platform::HostPage>(page);
    platform::Args args;
    if (!c.function.isUndefined()) args.push_back(c.function);
    if (!c.arguments.isUndefined()) args.push_back(c.arguments);
    web->callMethod("JSLaunch", args);
    EXPECT_EQ(scripts(), std::vector<std::string>{c.script});
  }
  // A function name is a path of names, never code.
  page = std::make_shared<platform::HeadlessHostPage>();
  rt().add<platform::HostPage>(page);
  traces();
  // Nothing is sent when the name is refused; the report is the only effect.
  web->JSLaunch("alert(document.cookie);x");
  EXPECT_TRUE(page->navigations().empty());
  EXPECT_EQ(traces(), errorBlock("WebLink", "JSLaunch",
                                 {"La fonction «alert(document.cookie);x» ne peut pas être "
                                  "appelée dans la page."},
                                 "WebLink"));
}

TEST_F(PageScriptTest, AMailReachesThePageWithTokensAndEscapedQuotes) {
  web->Link_PHPwivETo = "http://board.fr/mail.php";
  web->JSMail("contact@board.fr", "Un été", "L'équipe vous répond' + alert(1) + '",
              Value(makeRecord({{"FromNom", "Zoé"}, {"Html", true}})), recorder("sent"));
  // In the subject and the message "é" becomes "-e1-" and a quote is escaped, so that the text
  // stays within its literal; the sender's name keeps its accent. Options left out are written as
  // null, and LienPhp comes from Link_PHPwivETo. The page answers through a function defined in
  // the same script, which forwards to JSSendRetour.
  const std::string expected =
      "Mail('contact@board.fr', 'Un -e1-t-e1-', 'L\\'-e1-quipe vous r-e1-pond\\' + alert(1) + "
      "\\'', {FromNom: 'Zoé', FromMail: null, Reply: null, LienPhp: 'http://board.fr/mail.php', "
      "Html: true}, this, 'JSSendRetourFonction');function JSSendRetourFonction(kaLIpeAnswer){ " +
      movieCall("JSSendRetour", "kaLIpeAnswer") + " }";
  EXPECT_EQ(scripts(), std::vector<std::string>{expected});
  // Sending launches nothing by itself: the callback waits for the page's answer.
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(page->callBack("JSSendRetour", {"ok"}));
  EXPECT_EQ(calls, std::vector<std::string>{"sent(\"ok\")"});
}

TEST_F(PageScriptTest, ReportsReachTheLastRegisteredCallbackOnly) {
  // Both calls send their script, but they share the callback name JSGetRetour, so the second
  // recorder takes the place of the first.
  web->JSGet(recorder("first"));
  web->JSGet(recorder("second"));
  ASSERT_EQ(scripts().size(), 2u);
  EXPECT_EQ(scripts()[1],
            "var kaLIpeGet = GetGet(), kaLIpeText = \"\"; for (var kaLIpeKey in kaLIpeGet) "
            "kaLIpeText += kaLIpeKey + \"=\" + kaLIpeGet[kaLIpeKey] + \"&\"; " +
                movieCall("JSGetRetour", "kaLIpeText"));
  // The registration outlives its first report: both answers reach "second".
  page->callBack("JSGetRetour", {"way=12&lang=fr"});
  page->callBack("JSGetRetour", {"way=13"});
  ASSERT_EQ(calls.size(), 2u);
  // Only the beginning is compared, up to the name "way" taken from the page's "way=12&lang=fr".
  EXPECT_EQ(calls[0].rfind("second({way: ", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1].rfind("second({way: ", 0), 0u) << calls[1];

  calls.clear();
  web->JSGetUrlRoot(recorder("root"));
  EXPECT_EQ(scripts().back(), movieCall("JSGetUrlRetour", "document.location.href"));
  page->callBack("JSGetUrlRetour", {"https://www.board.fr/guide/index.html"});
  page->callBack("JSGetUrlRetour", {"http://board.fr/guide"});
  EXPECT_EQ(calls, (std::vector<std::string>{"root(\"https://www\")", "root(\"http://\")"}));
}

TEST_F(PageScriptTest, SentCodeReportsAfterItRanAndAControlNeedsAProgressService) {
  // The pieces of a list are joined with nothing between them, "start(" + "1);" giving
  // "start(1);". The call back to the program is put after them, so it runs once the code has.
  web->JSSend(Value(makeList({"start(", "1);"})), recorder("done"),
              Value(makeRecord({{"fonctionEnd", recorder("end")}})));
  EXPECT_EQ(scripts(), std::vector<std::string>{"start(1);" + movieCall("JSSendRetour", "")});
  page->callBack("JSSendRetour");
  // One report from the page launches both elements, the callback first and then "fonctionEnd".
  EXPECT_EQ(calls, (std::vector<std::string>{"done()", "end()"}));

  traces();
  // No callback is given, so no call back is added to the script. The missing progress service is
  // reported, but the code is sent all the same.
  web->JSSend("go();", Value(), Value(makeRecord({{"loadControl", "splash"}})));
  EXPECT_EQ(scripts().back(), "go();");
  EXPECT_EQ(traces(),
            errorBlock("WebLink", "JSSend",
                       {"Un LoadControl a été demandé pour le lancement de go();",
                        "Cependant, aucun lien vers un WebLink n'a été donné à l'initialisation "
                        "du WebLink",
                        "Si vous souhaité opérer des LoadControl, vous devez donner le LoadProcess "
                        "comme",
                        "second argument à l'initialisation du WebLink : ",
                        "Exemple : var WebLink_Instance = new WebLink( this, new LoadProcess( "
                        "this ) );"},
                       "WebLink"));
}

TEST_F(PageScriptTest, DomainsLaunchParametersAndFocus) {
  web->callMethod("allowDomain", {"http://www.board.fr", "cdn.fr"});
  EXPECT_EQ(page->allowedDomains(),
            (std::vector<std::string>{"board.fr", "http://board.fr", "www.board.fr",
                                      "http://www.board.fr", "cdn.fr", "http://cdn.fr",
                                      "www.cdn.fr", "http://www.cdn.fr"}));
  page->setLaunchParameter("lang", "en");
  EXPECT_EQ(describe(web->callMethod("getLaunchVar", {"lang"})), "\"en\"");
  EXPECT_TRUE(web->GetLaunchVar("none").isNull());
  // The quotes in the name are escaped in the script, so the whole name stays one string literal
  // used as a key of `window`. The tab index is set before the focus is asked for.
  web->getFocus("Main\"]; evil(); x[\"");
  EXPECT_EQ(scripts(),
            std::vector<std::string>{
                "var kaLIpeMovie = navigator.appName.indexOf(\"Microsoft\") != -1 ? "
                "window[\"Main\\\"]; evil(); x[\\\"\"] : "
                "document.body.getElementsByTagName(\"object\")[0]; kaLIpeMovie.tabIndex = 0; "
                "kaLIpeMovie.focus();"});
}
