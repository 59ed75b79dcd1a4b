// The storage and link service: stored keys across restarts, write failures, and which
// links reach the system browser.
#include <cerrno>

#include "ToolkitTest.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/storage/KeyValueStore.h"

using namespace kaLIpe_test;
using kaLIpe::WebLink;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

class WebLinkTest : public testing_support::RuntimeTest {
 protected:
  WebLinkTest() { start(); }
  void start() {
    web = WebLink::create();
    browser = std::make_shared<platform::HeadlessBrowser>();
    rt().add<platform::Browser>(browser);
  }
  // The program stops and starts again on the same folders.
  void restartProgram() {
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
  for (const auto& c : cases)
    EXPECT_TRUE(web->callMethod("setShareVar", {c.key, c.value}).toBool());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run ? "after the restart" : "in the same run");
    for (const auto& c : cases)
      EXPECT_EQ(describe(web->callMethod("getShareVar", {c.key})), c.read) << c.key;
    EXPECT_TRUE(web->GetShareVar("neverWritten").isNull());
    restartProgram();
  }
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(WebLinkTest, ReadsAreCopiesAndNullRemovesTheKey) {
  web->SetShareVar("listBookmark", Value(makeList({Value(makeRecord({{"way", "w1"}}))})));
  Value read = web->GetShareVar("listBookmark");
  read.ptr<platform::List>()->push(Value("more"));
  read.get(0).set("way", "changed");
  EXPECT_EQ(describe(web->GetShareVar("listBookmark")), "[{way: \"w1\"}]");
  EXPECT_NE(web->GetShareVar("listBookmark").object(), read.object());

  EXPECT_TRUE(web->SetShareVar("listBookmark", Value::null()));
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
  rt().get<platform::KeyValueStore>().setFaultHook(
      [](platform::AtomicFile::Step step, const std::filesystem::path&) {
        return step == platform::AtomicFile::Step::Write ? ENOSPC : 0;
      });
  EXPECT_FALSE(web->SetShareVar("listUserScoreSave", Value(makeList({"score1", "score2"}))));
  auto lines = traces();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("KeyValueStore: cannot write \"listUserScoreSave\"", 0), 0u)
      << lines.front();
  lines.erase(lines.begin());
  EXPECT_EQ(lines, errorBlock("WebLink", "SetShareVar",
                              {"La valeur de la clé «listUserScoreSave» n'a pas pu être "
                               "enregistrée : la valeur enregistrée auparavant reste."},
                              "WebLink"));
  rt().get<platform::KeyValueStore>().setFaultHook({});
  restartProgram();
  EXPECT_EQ(describe(web->GetShareVar("listUserScoreSave")), "[\"score1\"]");
}

TEST_F(WebLinkTest, OnlyWebAndMailLinksOpenAndAMissingSchemeIsAdded) {
  struct Case {
    const char* link;
    Value absolute;
    const char* opened;  // nullptr: refused
  };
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
      {"www.board.fr", false, nullptr},
      {"javascript:alert(1)", Value(), nullptr},
      {"file:///etc/passwd", Value(), nullptr},
      {"ftp://board.fr/x", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    browser = std::make_shared<platform::HeadlessBrowser>();
    rt().add<platform::Browser>(browser);
    platform::Args args{c.link, "_blank"};
    if (!c.absolute.isUndefined()) args.push_back(c.absolute);
    traces();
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
