/*
 * Checks ORVCore's helpers for text markup, weekly refresh, day and frame counts, and the request
 * to update the application. The week tests run in a fixed time zone, which their fixture sets and
 * puts back. The update tests replace the system's alert and browser with headless ones, write a
 * configuration into the shared default data, then press the alert's button and step the loop to
 * see what was opened and shown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Clock.h"
#include "platform/device/Browser.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/value/Date.h"
#include "platform/value/List.h"
#include "support/TestRuntime.h"

using orv::ORVCore;
using platform::Value;

namespace {

class MarkupTest : public testing_support::RuntimeTest {};

TEST_F(MarkupTest, BracketTagsBecomeStyledSpans) {
  struct Case {
    std::string text;
    std::string html;
  };
  // Italic text gets both the class and a real i element. A link's address is prefixed with
  // "event:" and keeps the kind of quotes it was written with. The ligature œ is written out as oe
  // even where there is no tag.
  const std::vector<Case> cases = {
      {"[b]mot[/b][br/]", "<span class='bold'>mot</span><br/>"},
      {"[t]Titre[/t][st]Sous[/st]",
       "<span class='title'>Titre</span><span class='subtitle'>Sous</span>"},
      {"[i]penché[/i]", "<span class='italic'><i>penché</i></span>"},
      {"[a href='http://x.fr/a']lien[/a]",
       "<span class='link'><a href='event:http://x.fr/a'>lien</a></span>"},
      {"[a href=\"page.html\"]lien[/a]",
       "<span class='link'><a href=\"event:page.html\">lien</a></span>"},
      {"[p]un[/p] [font color='#ff0000']x[/font]", "<p>un</p> <font color='#ff0000'>x</font>"},
      {"Le cœur de l'œuvre", "Le coeur de l'oeuvre"},
      {"sans balise", "sans balise"},
  };
  for (const Case& c : cases) EXPECT_EQ(ORVCore::htmlText(c.text), c.html) << c.text;
}

TEST_F(MarkupTest, RemovalKeepsSubtitlesAndTheTailOfLinks) {
  // Only the opening "[a" of a link is removed, so the rest of the tag, " href='u']", stays in the
  // text. Subtitle and paragraph tags are not touched.
  EXPECT_EQ(ORVCore::htmlRemove("[t]T[/t] [st]S[/st] [b]B[/b] [i]I[/i] [a href='u']L[/a][br/]"),
            "T [st]S[/st] B I  href='u']L");
  EXPECT_EQ(ORVCore::htmlRemove("[p]reste[/p]"), "[p]reste[/p]");
}

TEST_F(MarkupTest, StylesBecomeTheClassesOfANewSheet) {
  auto field = std::make_shared<platform::TextField>();
  ORVCore::htmlApply(
      Value(field),
      Value(platform::makeRecord({{"title", Value(platform::makeRecord({{"fontSize", 30}}))},
                                  {"link", Value(platform::makeRecord({{"color", "#0000FF"}}))}})));
  auto sheet = Value(field).get("styleSheet").as<platform::StyleSheet>();
  ASSERT_TRUE(sheet);
  // Each key of the record becomes a class name with a dot before it. The names come back sorted,
  // so ".link" is first although "title" was given first.
  EXPECT_EQ(sheet->styleNames(), (std::vector<std::string>{".link", ".title"}));
  EXPECT_EQ(sheet->getStyle(".title")->at("fontSize").toNumber(), 30);
  field->setHtmlText(ORVCore::htmlText("[t]Haut[/t] [a href='u']ici[/a]"));
  EXPECT_EQ(field->text(), "Haut ici");
}

// Week positions are local: the moments are built in the local time of a fixed zone.
class WeekTest : public testing_support::RuntimeTest {
 protected:
  // Fixes the zone to central European time, one hour ahead of UTC in winter. The old value is
  // copied into a string, because the text getenv points to may change with setenv. tzset makes
  // the C library take up the new zone.
  WeekTest() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  // The environment belongs to the whole process, so the former zone is put back for the tests
  // that follow.
  ~WeekTest() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // January 2026: the 4th is a Sunday.
  static Value at(int day, int hour) {
    // Months count from 0, so 0 is January.
    return Value(
        std::make_shared<platform::Date>(platform::localDateToEpochMs(2026, 0, day, hour)));
  }

 private:
  // Empty when TZ was not set at all, in which case it is unset again and not set to an empty
  // text.
  std::optional<std::string> saved_;
};

TEST_F(WeekTest, RefreshPointBetweenTwoMoments) {
  // Day 1 is Sunday, so the refresh point is Sunday at 10 h.
  const Value sundayAt10 = Value(platform::makeRecord({{"day", 1}, {"hour", 10}}));
  struct Case {
    const char* name;
    Value start, end;
    bool refreshed;
  };
  // Saturday the 3rd to Monday the 5th passes Sunday the 4th at 10 h, so it refreshes; Sunday 11 h
  // to Saturday starts after the point and ends before the next. The table also fixes the long
  // spans: Monday to the next Monday gives no refresh, eight days do. Start and end both exactly
  // on the point give none.
  const std::vector<Case> cases = {
      {"Saturday to the next Monday", at(3, 12), at(5, 12), true},
      {"within one Monday", at(5, 8), at(5, 9), false},
      {"Monday to the next Monday, seven days", at(5, 8), at(12, 9), false},
      {"Monday to the Tuesday after, eight days", at(5, 8), at(13, 9), true},
      {"Sunday 9 h to Sunday 11 h", at(4, 9), at(4, 11), true},
      {"Sunday 11 h to Saturday", at(4, 11), at(10, 20), false},
      {"exactly at the refresh point", at(4, 10), at(4, 10), false},
      {"Friday to Saturday", at(9, 8), at(10, 8), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ORVCore::hasRefreshByWeek(c.start, c.end, sundayAt10), c.refreshed) << c.name;
  // Milliseconds serve as well as dates.
  EXPECT_TRUE(ORVCore::hasRefreshByWeek(Value(at(3, 12).ptr<platform::Date>()->time()),
                                        Value(at(5, 12).ptr<platform::Date>()->time()),
                                        sundayAt10));
}

TEST_F(WeekTest, DayCountsAndFrameCounts) {
  const double hour = 3600000;
  struct Case {
    double from, to, days;
  };
  // Started days count whole: 25 hours are 2 days and a single millisecond is 1. An end before the
  // start gives a negative count.
  const std::vector<Case> cases = {
      {0, 25 * hour, 2}, {0, 24 * hour, 1}, {0, 1, 1}, {0, 0, 0}, {48 * hour, 0, -2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ORVCore::getNumberOfDay(c.from, c.to), c.days) << c.from << " " << c.to;

  EXPECT_EQ(ORVCore::byFps(10), 10);
  EXPECT_EQ(ORVCore::byFps(0), 0);
  // Counts are meant for 30 frames a second: 10 become 10 * 24 / 30 = 8 at 24 and 20 at 60. One
  // frame at 24 would be 0.8 and stays 1.
  ORVCore::actualFps() = 24;
  EXPECT_EQ(ORVCore::byFps(10), 8);
  EXPECT_EQ(ORVCore::byFps(1), 1);
  ORVCore::actualFps() = 60;
  EXPECT_EQ(ORVCore::byFps(10), 20);
}

class UpdateTest : public testing_support::RuntimeTest {
 protected:
  // The headless alert and browser already exist here, since members are initialised before the
  // constructor's body even when declared below it.
  UpdateTest() {
    rt().add<platform::NativeAlert>(alerts);
    rt().add<platform::Browser>(browser);
    orv::Constants::WEB() = kaLIpe::WebLink::create();
  }
  // Writes the default data the update alert reads. An undefined alertUpload leaves the key out
  // altogether, which is how the built-in wording gets tested.
  void configuration(const Value& alertUpload) {
    auto texts = platform::makeRecord();
    if (!alertUpload.isUndefined()) texts->put("alertUpload", alertUpload);
    ORVCore::dataDefault() = Value(platform::makeRecord({
        {"values",
         Value(platform::makeRecord({{"pathUploadiOS", "https://store.example/orvalis"}}))},
        {"textFR", Value(texts)},
    }));
  }
  std::shared_ptr<platform::HeadlessNativeAlert> alerts =
      std::make_shared<platform::HeadlessNativeAlert>();
  std::shared_ptr<platform::HeadlessBrowser> browser =
      std::make_shared<platform::HeadlessBrowser>();
};

TEST_F(UpdateTest, OnlyAnOlderApplicationIsAskedToUpdate) {
  struct Case {
    Value wanted, own;
    bool update;
  };
  // Version parts compare as numbers: "1.10" is newer than "1.9.9", and "1.2" older than "1.10".
  // Numbers and surrounding spaces are accepted, so " 3 " equals 3. An undefined version on either
  // side asks for the update, while an empty wanted version does not.
  const std::vector<Case> cases = {
      {"", "1.0.0", false},      {"1.0.0", "1.0.0", false}, {"1.0.1", "1.0.0", true},
      {"1", "1.0", false},       {2, "2", false},           {"1.0", "1.0.0", false},
      {Value(), "1.0.0", true},  {"1.0.0", Value(), true},  {Value::null(), Value(), true},
      {" 3 ", 3, false},         {"v2", "v2", false},       {"v3", "v2", true},
      {"1.0.0", "1.0.1", false}, {"1.2", "1.10", false},    {"1.10", "1.9.9", true},
      {0, "1.0.0", false},       {"2.0.0", 1.5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ORVCore::needsUpdate(c.wanted, c.own), c.update)
        << c.wanted.toText() << " / " << c.own.toText();
}

TEST_F(UpdateTest, EveryPressOpensTheStoreAndBringsTheAlertBack) {
  struct Case {
    Value alertUpload;
    std::vector<std::string> buttons;
    std::string title, message;
  };
  // The alert's texts come as a list or as one text split at " , ": title, message, then one entry
  // for each button. Without them the built-in title, message and single Ok are used.
  const std::vector<Case> cases = {
      {Value(platform::makeList({"Mise à jour", "Une nouvelle version existe", "Installer"})),
       {"Installer"},
       "Mise à jour",
       "Une nouvelle version existe"},
      {"Mise à jour , Nouvelle version , Oui , Plus tard",
       {"Oui", "Plus tard"},
       "Mise à jour",
       "Nouvelle version"},
      {Value(), {"Ok"}, "Upload", "..."},
  };
  for (const Case& c : cases) {
    configuration(c.alertUpload);
    // Each case starts with a fresh alert object, so its count starts at 0; the browser is kept,
    // so its openings are counted from where they stood.
    const std::size_t before = 0;
    const std::size_t opened = browser->opened().size();
    ORVCore::uploadAlert();
    for (int press = 1; press <= 3; ++press) {
      ASSERT_EQ(alerts->shown().size(), before + press) << c.title;
      const auto& shown = alerts->shown().back();
      EXPECT_EQ(shown.title, c.title);
      EXPECT_EQ(shown.message, c.message);
      EXPECT_EQ(shown.buttons, c.buttons);
      ASSERT_TRUE(alerts->press("0"));
      loop().stepFrame();
      EXPECT_EQ(browser->opened().size(), opened + press);
      EXPECT_EQ(browser->opened().back(), "https://store.example/orvalis");
    }
    // The loop has no way out: one alert stays open.
    EXPECT_EQ(alerts->openCount(), 1u);
    // The alert left open must not count in the next case. The member and the runtime's entry are
    // replaced together, otherwise the test would watch an object the code no longer uses.
    alerts = std::make_shared<platform::HeadlessNativeAlert>();
    rt().add<platform::NativeAlert>(alerts);
  }
}

TEST_F(UpdateTest, AStorePageThatIsNoWebAddressIsNotOpened) {
  for (const char* address :
       {"mailto:store@example.org", "file:///etc/passwd", "javascript:x()", ""}) {
    configuration(Value());
    // Overwrites only the store's address in the configuration just written; the rest stays as in
    // the test above.
    ORVCore::dataDefault().get("values").set("pathUploadiOS", Value(address));
    const std::size_t opened = browser->opened().size();
    ORVCore::uploadAlert();
    ASSERT_TRUE(alerts->press("0"));
    loop().stepFrame();
    EXPECT_EQ(browser->opened().size(), opened) << address;
    EXPECT_EQ(alerts->openCount(), 1u) << "the alert comes back all the same";
    alerts = std::make_shared<platform::HeadlessNativeAlert>();
    rt().add<platform::NativeAlert>(alerts);
  }
}

}  // namespace
