/*
 * Opens, replaces and closes the core's web view on a headless device and checks its rectangle,
 * the addresses it loads, the scripts sent to it and the callbacks run on closing. An empty
 * address given to openWebview closes the view. In the other direction a page calls the program by
 * navigating to an address that carries JSON, which the tests imitate with injectNavigation; the
 * core cancels that navigation and runs the call if it is one a page may make. Refusals are
 * checked through the traces, whose exact text is part of what is expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreHostFixture.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/value/Function.h"

using app_test::CoreHostTest;
using orv::ORVCore;
using platform::Value;

namespace {

// Adds to the host fixture the current view, callbacks that leave a word in `calls`, and the
// addresses by which a page calls the program.
class CoreWebviewTest : public CoreHostTest {
 protected:
  // Null when no view is open. A test that keeps the pointer can still ask a replaced or closed
  // view whether it was disposed.
  std::shared_ptr<platform::HeadlessWebView> shown() { return views->shown(); }
  Value note(const std::string& word) {
    return Value(platform::Function::make0([this, word] { calls.push_back(word); }));
  }
  // A call of the page: "json:" and the object, escaped as the page escapes it.
  static std::string pageCall(std::string json) {
    std::string out;
    // Only these six characters are escaped and the rest passes unchanged: {"call": "close"}
    // becomes %7B%22call%22:%20%22close%22%7D.
    for (char c : json) {
      switch (c) {
        case ' ':
          out += "%20";
          break;
        case '"':
          out += "%22";
          break;
        case '{':
          out += "%7B";
          break;
        case '}':
          out += "%7D";
          break;
        case '[':
          out += "%5B";
          break;
        case ']':
          out += "%5D";
          break;
        default:
          out += c;
      }
    }
    // The host is that of the map page the tests open.
    return "https://maps.example/app/json:" + out;
  }
  std::vector<std::string> calls;
};

// Sizes are given in design units and the view port is in pixels, so everything is multiplied by
// the ratio 2.
TEST_F(CoreWebviewTest, TheViewCoversItsRectangleInPixels) {
  struct Case {
    const char* name;
    double width, height, x, y;
    bool buttonClose;
    platform::Rect expected;
  };
  // A width or height of -1 takes the full screen, 384 x 2 = 768 and 667 x 2 = 1334, but a y of -1
  // is an ordinary position and gives -2. The close bar takes 30 x 2 = 60 units off the top: y is
  // (50 + 60) x 2 = 220 and the height (500 - 60) x 2 = 880.
  const std::vector<Case> cases = {
      {"the whole screen", -1, -1, 0, -1, false, {0, -2, 768, 1334}},
      {"a rectangle", 300, 200, 10, 80, false, {20, 160, 600, 400}},
      // The close bar's back: 30 units, scaled 2, at ratio 2.
      {"under the close bar", -1, 500, 0, 50, true, {0, 220, 768, 880}},
  };
  auto bar = kaLIpe::displayOf(Value(orv::ORVHeader::webview()).get("header"));
  for (const Case& c : cases) {
    ORVCore::openWebview("https://board.example/page.html", c.width, c.height, c.x, c.y, true, true,
                         Value(), c.buttonClose);
    ASSERT_TRUE(shown()) << c.name;
    const auto& r = shown()->viewPort();
    EXPECT_EQ(r.x, c.expected.x) << c.name;
    EXPECT_EQ(r.y, c.expected.y) << c.name;
    EXPECT_EQ(r.width, c.expected.width) << c.name;
    EXPECT_EQ(r.height, c.expected.height) << c.name;
    EXPECT_EQ(shown()->loads(), std::vector<std::string>{"https://board.example/page.html"});
    // The bar is on display exactly when it has a parent.
    EXPECT_EQ(bar->parent() != nullptr, c.buttonClose) << c.name;
    // Closing also takes the bar off, so each case starts without one.
    ORVCore::openWebview("");
    EXPECT_FALSE(bar->parent()) << c.name;
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(CoreWebviewTest, OpeningAgainReplacesTheViewUnlessNotForced) {
  // The last argument is the callback run when this view closes; the one before it says whether an
  // open view must give way to a new one.
  ORVCore::openWebview("https://a.example/", -1, -1, 0, -1, true, true, note("a closed"));
  auto first = shown();
  ORVCore::openWebview("https://b.example/", -1, -1, 0, -1, true, true, note("b closed"));
  EXPECT_TRUE(first->disposed());
  EXPECT_EQ(calls, std::vector<std::string>{"a closed"});
  auto second = shown();
  // Not forced: the same view loads the next address, keeping its rectangle.
  ORVCore::openWebview("https://c.example/", 10, 10, 0, 0, true, false, note("c closed"));
  // The view is kept with its width of 768 although 10 was asked for. Only the address and the
  // callback change, so "b closed" never runs.
  EXPECT_EQ(shown(), second);
  EXPECT_EQ(second->viewPort().width, 768);
  EXPECT_EQ(second->loads(),
            (std::vector<std::string>{"https://b.example/", "https://c.example/"}));
  // Set by hand to show that closing clears it.
  ORVCore::webview().googleMap = true;
  ORVCore::openWebview("");
  EXPECT_EQ(calls, (std::vector<std::string>{"a closed", "c closed"})) << "the last one kept";
  EXPECT_FALSE(ORVCore::webview().googleMap);
  EXPECT_FALSE(shown());
  // Closing a closed view: the flags and the orientation, no callback.
  ORVCore::webview().video = true;
  orv::Tools::setOrientation("any");  // as the picture viewer leaves it
  ORVCore::openWebview("");
  EXPECT_FALSE(ORVCore::webview().video);
  // Closing puts the orientation back to portrait even when there was no view to close.
  EXPECT_EQ(platform::Stage::current().aspectRatio(), "portrait");
  EXPECT_EQ(calls.size(), 2u);
}

// Opening a web view first closes the current window and forgets it, so the two are not open
// together.
TEST_F(CoreWebviewTest, OpeningAViewClosesTheOpenWindow) {
  auto window = clip("WindowScore");
  Value(window).set("isOpen", true);
  Value(window).set("States", Value(core->statesSceneDefault));
  core->actualWindow = Value(window);
  ORVCore::openWebview("https://a.example/");
  EXPECT_FALSE(Value(window).get("isOpen").toBool());
  EXPECT_TRUE(core->actualWindow.isNull());
}

// Values are appended with "&" when the link already has a query and with "?" when it has none.
// Names and values keep the record's order, and an empty value still leaves its name, as in
// "mail=".
TEST_F(CoreWebviewTest, ValuesGoInTheAddressEncoded) {
  struct Case {
    const char* name;
    std::string link;
    Value values;
    std::string address;
  };
  const std::vector<Case> cases = {
      {"a query already", "https://s.example/score.php?lang=fr",
       Value(platform::makeRecord({{"a", 1}})), "https://s.example/score.php?lang=fr&a=1"},
      {"no query yet", "https://s.example/score.php", Value(platform::makeRecord({{"a", 1}})),
       "https://s.example/score.php?a=1"},
      {"values that would change the query", "https://s.example/score.php",
       Value(platform::makeRecord({{"name", "Ann & Bob=1"}, {"way", "w1#top"}, {"mail", ""}})),
       "https://s.example/score.php?name=Ann%20%26%20Bob%3D1&way=w1%23top&mail="},
  };
  for (const Case& c : cases) {
    ORVCore::openWebviewWithValues(c.link, c.values);
    ASSERT_TRUE(shown()) << c.name;
    EXPECT_EQ(shown()->loads().back(), c.address) << c.name;
  }
}

// A call becomes one line of script in which every argument is a quoted text, numbers and booleans
// included.
TEST_F(CoreWebviewTest, ScriptCallsCarryTheirArgumentsAsEscapedTexts) {
  ORVCore::sendWebview("setMap", {1.5, 43, 12});  // no view: nothing
  ORVCore::openWebview("https://maps.example/map.html");
  struct Case {
    std::string call;
    std::vector<Value> arguments;
    std::string script;  // "" when refused
  };
  // Without arguments the function still receives one empty text. Quotes, backslashes, line breaks
  // and percent signs are escaped, so an argument cannot end its own text and go on as script. The
  // name is not escaped but checked: "alert(1);x" and an empty name are refused.
  const std::vector<Case> cases = {
      {"setMap", {1.5, 43, 12}, "setMap( \"1.5\" , \"43\" , \"12\" );"},
      {"showUser", {}, "showUser( \"\" );"},
      {"addMark",
       {"a\"); alert(document.cookie); (\"", true},
       "addMark( \"a\\\"); alert(document.cookie); (\\\"\" , \"true\" );"},
      {"removeMark",
       {"line\nbreak", "back\\slash", "100%"},
       "removeMark( \"line\\nbreak\" , \"back\\\\slash\" , \"100\\x25\" );"},
      {"alert(1);x", {}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    // Counting the scripts before each call shows that a refused one sends nothing at all, not
    // even an altered script.
    const auto before = shown()->scripts().size();
    ORVCore::sendWebview(c.call, c.arguments);
    if (c.script.empty()) {
      EXPECT_EQ(shown()->scripts().size(), before) << c.call;
    } else {
      ASSERT_EQ(shown()->scripts().size(), before + 1) << c.call;
      EXPECT_EQ(shown()->scripts().back(), c.script) << c.call;
    }
  }
  // Two traces in all, so the call made while no view was open left none.
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "ORVCore.sendWebview: \"alert(1);x\" is not a function of the page",
                          "ORVCore.sendWebview: \"\" is not a function of the page"}));
}

// The map's position and marks travel in its address, and the video page then replaces the map and
// its state.
TEST_F(CoreWebviewTest, MapAndVideoPages) {
  ORVCore::openWebGoogleMap(
      -33.86, 151.2, 12, "roadmap",
      Value(platform::makeList(
          {Value(platform::makeList({"ID", "w1"})),
           Value(platform::makeList({"imageFolder", "https://img.example/marks/"})),
           Value(platform::makeList(
               {"addMark", "", "", "", "m1.png", "1", "", "downMark,w1-s1", "s1"}))})),
      -1, 500, 0, 40, note("map closed"));
  ASSERT_TRUE(shown());
  EXPECT_TRUE(ORVCore::webview().googleMap);
  EXPECT_TRUE(ORVCore::webview().listener);
  // The first text of each list is the parameter's name and the others are joined with "|". Each
  // is encoded before joining, so the bars stay as separators while "downMark,w1-s1" becomes
  // downMark%2Cw1-s1. Empty texts keep their place, which gives the three bars before m1.png.
  EXPECT_EQ(shown()->loads().back(),
            "https://maps.example/map.html?googlemap=1&setMap=-33.86|151.2|12|roadmap|1&ID=w1"
            "&imageFolder=https%3A%2F%2Fimg.example%2Fmarks%2F&addMark=|||m1.png|1||"
            "downMark%2Cw1-s1|s1");
  // The id is encoded too, so its "&x=1" stays part of the id and does not become a second
  // parameter.
  ORVCore::openWebVideo("v 9&x=1");
  EXPECT_EQ(calls, std::vector<std::string>{"map closed"});
  EXPECT_FALSE(ORVCore::webview().googleMap);
  EXPECT_TRUE(ORVCore::webview().video);
  // The video view is opened without the listener, so it takes no calls from its page.
  EXPECT_FALSE(ORVCore::webview().listener);
  EXPECT_EQ(shown()->loads().back(), "https://video.example/video.html?id=v%209%26x%3D1");
  // The video page navigates freely.
  EXPECT_TRUE(shown()->injectNavigation("https://video.example/next.html"));
}

// In a view opened with interception every navigation of the page is cancelled. Plain addresses
// are dropped silently, a broken or unknown call leaves a trace, and "close" is the one case here
// that acts.
TEST_F(CoreWebviewTest, NavigationsOfThePageAreCancelledAndOnlyItsCallsRun) {
  struct Case {
    const char* name;
    std::string address;
    bool closes;
    std::vector<std::string> traces;
  };
  // Being a function of the core does not make a name callable: "openWebview" is refused in the
  // same way as a made-up one.
  const std::vector<Case> cases = {
      {"a link", "https://elsewhere.example/page.html", false, {}},
      {"another scheme", "file:///etc/passwd", false, {}},
      {"a script address", "javascript:alert(1)", false, {}},
      {"a mail address", "mailto:someone@example.org", false, {}},
      {"not json", "https://maps.example/app/close", false, {}},
      {"broken json",
       pageCall("{\"call\": \"close\""),
       false,
       {"ORVCore.callWebview: the page's call is no JSON object"}},
      {"json of no object",
       pageCall("[\"close\"]"),
       false,
       {"ORVCore.callWebview: the page's call is no JSON object"}},
      {"an unknown call",
       pageCall("{\"call\": \"deleteAll\"}"),
       false,
       {"ORVCore.callWebview: the page asked for \"deleteAll\", which is no call of a page"}},
      {"a call of the program that is not the page's",
       pageCall("{\"call\": \"openWebview\", \"arguments\": \"evil.example\"}"),
       false,
       {"ORVCore.callWebview: the page asked for \"openWebview\", which is no call of a page"}},
      {"close", pageCall("{\"call\": \"close\"}"), true, {}},
  };
  for (const Case& c : cases) {
    ORVCore::openWebview("https://maps.example/map.html", -1, -1, 0, -1, true, true,
                         note("closed"));
    auto view = shown();
    // Opening this view may have closed the previous case's view and run its callback; that word
    // must not count for this case.
    calls.clear();
    // The home screen offers the first start's downloads once its page has closed.
    orv::ORVHome::isFirstOpen() = true;
    // Alerts pile up over the cases, so only the difference is checked.
    const auto alertsBefore = alerts->shown().size();
    // False means that the view did not follow the address.
    EXPECT_FALSE(view->injectNavigation(c.address)) << c.name << ": cancelled";
    // A frame runs before the checks, so whatever the call left for the next frame is counted as
    // well.
    loop().stepFrame();
    EXPECT_EQ(view->location(), "https://maps.example/map.html") << c.name;
    EXPECT_EQ(view->disposed(), c.closes) << c.name;
    EXPECT_EQ(calls, c.closes ? std::vector<std::string>{"closed"} : std::vector<std::string>{})
        << c.name;
    // The home screen follows a page that closed itself.
    EXPECT_EQ(alerts->shown().size() - alertsBefore, c.closes ? 1u : 0u) << c.name;
    // The first start's flag is used up only when the page closes itself; in the other cases it
    // stays set.
    EXPECT_EQ(orv::ORVHome::isFirstOpen(), !c.closes) << c.name;
    EXPECT_EQ(traces(), c.traces) << c.name;
  }
}

// What counts is where the view is when the call comes, not the address of the call, which is on
// the opened host in both halves of this test.
TEST_F(CoreWebviewTest, CallsComeOnlyFromThePageThatWasOpened) {
  ORVCore::openWebview("https://maps.example/map.html");
  auto view = shown();
  // The view ended up on another site (a redirection of the page): its calls are refused.
  view->loadUrl("https://evil.example/trap.html");
  // The refused call is still cancelled, so the view does not navigate to it either.
  EXPECT_FALSE(view->injectNavigation(pageCall("{\"call\": \"close\"}")));
  EXPECT_FALSE(view->disposed());
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "ORVCore.callWebview: a call from a page that was not opened here is "
                          "refused"});
  // A view opened without interception hands nothing to the program.
  ORVCore::openWebview("https://maps.example/map.html", -1, -1, 0, -1, false);
  // Without interception the same address is an ordinary navigation: it goes through and closes
  // nothing.
  EXPECT_TRUE(shown()->injectNavigation(pageCall("{\"call\": \"close\"}")));
  EXPECT_FALSE(shown()->disposed());
}

// A mark's argument is a circuit id and a step id joined by a dash. As the circuit id holds a dash
// itself, "w-1-s2" must divide into w-1 and s2 and not at the first dash.
TEST_F(CoreWebviewTest, AStepMarkOpensItsPage) {
  // A downloaded circuit w-1 (an id with a dash) with steps s1 and s2, on the circuit screen.
  ORVCore::dataDefault() = Value(platform::makeRecord(
      {{"way1", Value(platform::makeRecord({{"id", "w-1"}, {"title", "Vieille ville"}}))}}));
  ORVCore::listWayDownloaded() = Value(platform::makeList({"w-1"}));
  way->actualWay = ORVCore::dataDefault().get("way1");
  auto stepEntry = [](const char* id) {
    // The least a step needs here: its id and a first page.
    return Value(platform::makeRecord(
        {{"Parametres", Value(platform::makeRecord({{"id", id}}))},
         {"page1", Value(platform::makeRecord({{"Parametres", Value(platform::makeRecord())}}))}}));
  };
  way->dataWay =
      Value(platform::makeRecord({{"step1", stepEntry("s1")}, {"step2", stepEntry("s2")}}));
  auto mark = [&](const std::string& arguments) {
    // Each mark gets a newly opened view, as the one before may have been closed by its call.
    ORVCore::openWebview("https://maps.example/map.html");
    shown()->injectNavigation(
        pageCall("{\"call\": \"downMark\", \"arguments\": \"" + arguments + "\"}"));
    // True when the call closed the view.
    return shown() == nullptr;
  };
  struct Case {
    const char* name;
    std::string scene;
    bool contest;
    std::string heldStep;
    std::string arguments;
    bool closes;
    std::vector<std::string> opened;
  };
  // The step already held is opened again from the circuit screen, but on the step screen only the
  // view closes. In contest mode the mark does nothing and the map stays. An argument with markup
  // matches no step: the view closes and no page opens.
  const std::vector<Case> cases = {
      {"from the circuit screen",
       "way",
       false,
       "",
       "w-1-s2",
       true,
       {"ORVStep.openPage w-1 s2 page 1 direction 1"}},
      {"the step already shown, on the step screen", "step", false, "s2", "w-1-s2", true, {}},
      {"the step already shown, from the circuit screen",
       "way",
       false,
       "s2",
       "w-1-s2",
       true,
       {"ORVStep.openPage w-1 s2 page 1 direction 1"}},
      {"another step from the step screen",
       "step",
       false,
       "s2",
       "w-1-s1",
       true,
       {"ORVStep.openPage w-1 s1 page 1 direction 1"}},
      {"in contest mode", "way", true, "", "w-1-s1", false, {}},
      {"quotes and markup stay data",
       "way",
       false,
       "",
       "w-1-s1\\\"><img src=x onerror=alert(1)>",
       true,
       {}},
  };
  for (const Case& c : cases) {
    core->actualSceneName() = c.scene;
    // Contest mode is set in two places, the circuit's score and the shared variable; both are
    // written for every case so that none inherits the previous one's.
    Value(way->actualWay).set("score", c.contest ? 1 : 0);
    orv::Constants::WEB()->SetShareVar("isScoreSave", c.contest);
    step->actualStep = stepEntry(c.heldStep.c_str());
    // Both results are thrown away. This empties what earlier steps left and marks the step's
    // direction as unread, so an opening reported below belongs to this case.
    least();
    traces();
    EXPECT_EQ(mark(c.arguments), c.closes) << c.name;
    auto opened = least();
    // Other operations may be noted as well; only the lines that start with the page opening are
    // compared.
    std::erase_if(opened, [](const std::string& l) { return l.rfind("ORVStep.openPage", 0) != 0; });
    EXPECT_EQ(opened, c.opened) << c.name;
  }
}

// A page may send anything: what the traces quote of it is bounded.
TEST_F(CoreWebviewTest, TracesQuoteAPageCallWithinBounds) {
  // One mebibyte, far more than a trace may quote.
  const std::string huge(1 << 20, 'x');
  // The long text sits in turn in the call's name, in the whole argument, after the dash and
  // before it, as each may be quoted by a different trace.
  for (const std::string& call :
       {"{\"call\": \"" + huge + "\"}", "{\"call\": \"downMark\", \"arguments\": \"" + huge + "\"}",
        "{\"call\": \"downMark\", \"arguments\": \"w-" + huge + "\"}",
        "{\"call\": \"downMark\", \"arguments\": \"" + huge + "-s1\"}"}) {
    ORVCore::openWebview("https://maps.example/map.html");
    // Drops what the opening traced, leaving only the lines the call causes.
    traces();
    shown()->injectNavigation(pageCall(call));
    const auto lines = traces();
    EXPECT_FALSE(lines.empty());
    // The limit covers the whole line, the program's own words included. A failure prints just the
    // first 200 characters, to keep the report readable.
    for (const std::string& line : lines) EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
  }
}

// Latitude and longitude are joined by a dash that also serves as a minus sign, so the reader has
// to tell the separator from a sign.
TEST_F(CoreWebviewTest, PositionsReadWithTheirSigns) {
  struct Case {
    std::string text;
    bool ok;
    double lat, lng;
  };
  // The first dash after a complete number separates, and a second one right behind it is the
  // longitude's sign. A leading dash is the latitude's sign, so "-48.8566" has no separator and is
  // refused. In "1e-3-2" the first dash belongs to the exponent, which gives 0.001 and 2. Spaces
  // around the numbers are allowed.
  const std::vector<Case> cases = {
      {"48.8566-2.3522", true, 48.8566, 2.3522},
      {"-33.8688-151.2093", true, -33.8688, 151.2093},
      {"48.8566--2.3522", true, 48.8566, -2.3522},
      {"-22.9068--43.1729", true, -22.9068, -43.1729},
      {" 45.5 - 4.25 ", true, 45.5, 4.25},
      {"1e-3-2", true, 0.001, 2},
      {"48.8566", false, 0, 0},
      {"-48.8566", false, 0, 0},
      {"a-b", false, 0, 0},
      {"", false, 0, 0},
      {"48.8-", false, 0, 0},
  };
  for (const Case& c : cases) {
    double lat = 0, lng = 0;
    EXPECT_EQ(ORVCore::readPosition(c.text, lat, lng), c.ok) << c.text;
    // For a refused text only the result is checked; what the two numbers hold then is left open.
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(lat, c.lat) << c.text;
    EXPECT_DOUBLE_EQ(lng, c.lng) << c.text;
  }
}

}  // namespace
