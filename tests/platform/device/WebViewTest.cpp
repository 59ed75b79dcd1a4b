/*
 * Drives the headless web view as both the program and the page would. Loads and script calls are
 * recorded at once, while their events wait for the next loop step; navigations by the page ask
 * the owner first. The last test covers disposal and a host that supports no views.
 */
#include <gtest/gtest.h>

#include "platform/device/HeadlessWebView.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

class WebViewTest : public RuntimeTest {
 protected:
  HeadlessWebViewHost& host() { return static_cast<HeadlessWebViewHost&>(WebViewHost::current()); }
  // Records "locationChange <address>" and "complete" lines of a view.
  void listen(WebView& view) {
    view.addEventListener(events::kLocationChange, Value(Function::make1([this](const Value& e) {
                            log.push_back("locationChange " + e.get("location").toText());
                          })));
    view.addEventListener(
        events::kComplete,
        Value(Function::make1([this](const Value&) { log.push_back("complete"); })));
  }
  std::vector<std::string> log;
};

TEST_F(WebViewTest, RecordsLoadsAndScriptCalls) {
  auto view = host().create(Rect{0, 120, 640, 800});
  ASSERT_TRUE(view);
  listen(*view);
  view->loadUrl("http://127.0.0.1/map.html?googlemap=1&setMap=43.6|1.4|12|roadmap|1");
  // A javascript: address counts as a script call: it is recorded without its prefix and changes
  // neither the loads nor the location.
  view->loadUrl("javascript:setMap( \"1.5\" , \"43\" , \"12\" );");
  EXPECT_TRUE(log.empty()) << "events come on a later turn";
  loop().stepFrame();
  auto& shown = *host().shown();
  EXPECT_EQ(shown.viewPort(), (Rect{0, 120, 640, 800}));
  EXPECT_EQ(shown.loads(),
            (std::vector<std::string>{
                "http://127.0.0.1/map.html?googlemap=1&setMap=43.6|1.4|12|roadmap|1"}));
  EXPECT_EQ(shown.scripts(), (std::vector<std::string>{"setMap( \"1.5\" , \"43\" , \"12\" );"}));
  EXPECT_EQ(view->location(), shown.loads()[0]);
  // One pair of events for two calls shows that the script call sends none.
  EXPECT_EQ(log, (std::vector<std::string>{"locationChange " + shown.loads()[0], "complete"}));
}

TEST_F(WebViewTest, OwnerCancelsNavigationsThePageStarts) {
  auto view = std::static_pointer_cast<HeadlessWebView>(host().create(Rect{}));
  view->loadUrl("http://127.0.0.1/map.html");
  std::vector<std::string> asked;
  // The function is kept in a Value because removing the listener later needs the same one.
  Value cancel(Function::make1([&](const Value& e) {
    asked.push_back(e.get("location").toText());
    e.callMethod("preventDefault");
  }));
  view->addEventListener(events::kLocationChanging, cancel);
  const std::string call = "http://127.0.0.1/json:%7B%22call%22:%22close%22%7D";
  // Plays a navigation started by the page. The owner is asked during the call, with no loop step,
  // and preventDefault turns the answer to false and leaves the location as it was.
  EXPECT_FALSE(view->injectNavigation(call));
  EXPECT_EQ(asked, (std::vector<std::string>{call}));
  EXPECT_EQ(view->location(), "http://127.0.0.1/map.html");
  view->removeEventListener(events::kLocationChanging, cancel);
  EXPECT_TRUE(view->injectNavigation("http://127.0.0.1/video.html?id=7"));
  EXPECT_EQ(view->location(), "http://127.0.0.1/video.html?id=7");
  EXPECT_EQ(view->loads().size(), 1u) << "a page's own navigation is not a load by the program";
}

TEST_F(WebViewTest, ADisposedViewDoesNothingMore) {
  auto first = std::static_pointer_cast<HeadlessWebView>(host().create(Rect{}));
  listen(*first);
  first->loadUrl("http://127.0.0.1/a.html");
  // The load of a.html is already recorded, but its events are still waiting, and disposal must
  // drop them.
  first->dispose();
  first->loadUrl("http://127.0.0.1/b.html");
  EXPECT_FALSE(first->injectNavigation("http://127.0.0.1/c.html"));
  loop().stepFrame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(first->loads(), (std::vector<std::string>{"http://127.0.0.1/a.html"}));
  EXPECT_EQ(host().shown(), nullptr);
  auto second = host().create(Rect{});
  EXPECT_EQ(host().shown(), second);
  // The host still lists the disposed view, while shown() answers the new one.
  EXPECT_EQ(host().views().size(), 2u);

  // Puts a host without web view support in place of the current one, so callers must expect
  // create() to answer null.
  rt().add<WebViewHost>(std::make_shared<HeadlessWebViewHost>(false));
  EXPECT_FALSE(WebViewHost::current().isSupported());
  EXPECT_EQ(WebViewHost::current().create(Rect{}), nullptr);
}
