/*
 * Loads a small map page from the package folder into the desktop's web view and checks how page
 * and program talk and which addresses are let through. The page calls back by navigating to an
 * address that holds a JSON record; open() listens for such navigations, decodes the record into
 * calls and cancels the navigation while cancel is set. The tests then load further addresses or
 * scripts, run the shell, and compare calls, completes, the view's location and the captured
 * traces.
 */
#include <gtk/gtk.h>

#include <fstream>

#include "ShellTest.h"
#include "platform/desktop/DesktopWebView.h"
#include "platform/net/UrlCodec.h"
#include "platform/value/Function.h"

using namespace platform;
using desktop_test::ShellTest;

namespace {

// The map page's call-back: a navigation to ".../json:" and the escaped call record.
const char* kPage = R"(<!doctype html>
<html><body><p>map</p><script>
function call(name, args) {
  var text = JSON.stringify({call: name, arguments: args});
  text = text.replace(/ /g, "%20").replace(/"/g, "%22").replace(/{/g, "%7B")
             .replace(/}/g, "%7D").replace(/\[/g, "%5B").replace(/\]/g, "%5D");
  window.location.href = "http://127.0.0.1/map/json:" + text;
}
function answer(text) { call("answer", text); }
function probe(address) {
  return fetch(address).then(function (r) { return r.text(); })
                       .then(function (t) { return "read " + t.trim(); },
                             function () { return "refused"; });
}
Promise.all([probe("data.txt"), probe("file:///etc/hostname"),
             probe("guide://app/etc/hostname")])
  .then(function (r) { call("report", r.join(" | ")); });
</script></body></html>)";

}  // namespace

// Holds what the listeners of open() gather: the decoded records or plain navigations in the order
// they came, and the number of completed loads.
class WebViewDesktopTest : public ShellTest {
 protected:
  // The call records of intercepted navigations; every navigation is cancelled.
  std::shared_ptr<WebView> open() {
    const auto folder = rt().settings().packageDir / "ORV" / "map";
    std::filesystem::create_directories(folder);
    // The unnamed stream is closed at the end of the statement, so the page is whole on disk
    // before it is loaded.
    std::ofstream(folder / "map.html") << kPage;
    std::ofstream(folder / "data.txt") << "local text\n";
    auto view = WebViewHost::current().create(Rect{0, 40, 375, 500});
    EXPECT_TRUE(view);
    view->addEventListener(events::kLocationChanging, Value(Function::make1([this](const Value& e) {
                             const std::string url = e.get("location").toText();
                             // The record begins 6 characters past the slash, the length of
                             // "/json:", and is percent-decoded: "/json:%7B%7D" gives "{}". An
                             // address without that marker is kept whole behind "navigation ".
                             const std::size_t at = url.rfind("/json:");
                             calls.push_back(at == std::string::npos
                                                 ? "navigation " + url
                                                 : percentDecode(url.substr(at + 6)));
                             // Cancelling keeps the page in place, so it can call back again. With
                             // cancel off, the view's own refusal is what is left to stop a
                             // navigation.
                             if (cancel) e.callMethod("preventDefault");
                           })));
    view->addEventListener(events::kComplete,
                           Value(Function::make1([this](const Value&) { ++completes; })));
    // Loaded after both listeners are in place, so that neither the first call-back nor the
    // completion is missed.
    view->loadUrl("ORV/map/map.html");
    return view;
  }
  std::vector<std::string> calls;
  int completes = 0;
  bool cancel = true;
};

TEST_F(WebViewDesktopTest, LocalPageCallsBackThroughJsonAddresses) {
  auto view = open();
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); })) << "no call-back from the page";
  // The page reads its own folder through the program's scheme, and no other file.
  EXPECT_EQ(calls[0], R"({"call":"report","arguments":"read local text | refused | refused"})");
  // Still one: the cancelled navigation to the JSON address counts as no load.
  EXPECT_EQ(completes, 1);
  // Over its rectangle of the window; a new rectangle moves it.
  auto allocation = [&] {
    GtkWidget* w = std::static_pointer_cast<DesktopWebView>(view)->widget();
    int x = -1, y = -1;
    // Turns the widget's top left corner into coordinates of the toplevel window, the ones in
    // which the view's rectangle is compared.
    gtk_widget_translate_coordinates(w, gtk_widget_get_toplevel(w), 0, 0, &x, &y);
    return Rect{static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(gtk_widget_get_allocated_width(w)),
                static_cast<double>(gtk_widget_get_allocated_height(w))};
  };
  EXPECT_EQ(allocation(), (Rect{0, 40, 375, 500}));
  view->setViewPort(Rect{20, 100, 300, 200});
  // GTK gives the widget its new place in a later layout pass, so the rectangle is waited for.
  EXPECT_TRUE(runUntil(
      [&] {
        return allocation() == Rect{20, 100, 300, 200};
      },
      2000))
      << allocation().x << "," << allocation().y << " " << allocation().width << "x"
      << allocation().height;
  // The path given was relative; the location shows it under the program's scheme with the package
  // path kept at its end.
  EXPECT_EQ(view->location().rfind("guide://app/", 0), 0u) << view->location();
  EXPECT_NE(view->location().find("/ORV/map/map.html"), std::string::npos);
  // A script call runs in the page, which answers through its call-back.
  view->loadUrl("javascript:answer( \"42\" );");
  // The first record is the page's report, so the answer to the script is the second.
  ASSERT_TRUE(runUntil([&] { return calls.size() >= 2; }));
  EXPECT_EQ(calls[1], R"({"call":"answer","arguments":"42"})");
  EXPECT_EQ(view->location().rfind("guide://app/", 0), 0u) << "cancelled: the page stays";
}

TEST_F(WebViewDesktopTest, RefusesEveryOtherSchemeAndFilesOutsideItsFolders) {
  auto view = open();
  // The load must be complete before the location is noted, as the checks below compare against
  // it.
  ASSERT_TRUE(runUntil([&] { return completes == 1; }));
  const std::string page = view->location();
  traces();
  // The last address looks relative, but its first ".." undoes "ORV" and its second leaves the
  // folder the path starts from.
  for (const char* address : {"file:///etc/hostname", "/etc/hostname", "data:text/html,<p>x</p>",
                              "ftp://127.0.0.1/x", "ORV/../../x.html"})
    view->loadUrl(address);
  // A refused load gives no event to wait for, so some time is let pass in which a load that went
  // ahead would change the location.
  settle(300);
  EXPECT_EQ(view->location(), page);
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "WebView: refused to load file:///etc/hostname: a file outside the "
                          "application folders",
                          "WebView: refused to load /etc/hostname: a file outside the "
                          "application folders",
                          "WebView: refused to load data:text/html,<p>x</p>: not a loadable "
                          "address",
                          "WebView: refused to load ftp://127.0.0.1/x: not a loadable address",
                          "WebView: refused to load ORV/../../x.html: a path climbing out of "
                          "its folder",
                      }));
  // A navigation the page starts that nobody cancels still goes nowhere but the web.
  cancel = false;
  // Drops the page's report, so that the records checked below are the plain navigations of the
  // script.
  calls.clear();
  // (WebKit stops a page's own way to a local file before asking.)
  view->loadUrl(
      "javascript:window.location.href = 'file:///etc/hostname';"
      "setTimeout(function () { window.location.href = 'ftp://127.0.0.1/x'; }, 100);");
  // The file address may not be reported at all, so the wait is for the ftp one, which the script
  // sets 100 ms later.
  ASSERT_TRUE(
      runUntil([&] { return !calls.empty() && calls.back().find("ftp:") != std::string::npos; }));
  settle(200);
  const auto refusals = traces();
  ASSERT_FALSE(refusals.empty());
  // The ftp address comes last; whatever was traced before it is left open.
  EXPECT_EQ(refusals.back(), "WebView: refused ftp://127.0.0.1/x");
  for (const auto& c : calls) EXPECT_EQ(c.rfind("navigation ", 0), 0u) << c;
  EXPECT_EQ(view->location(), page);
  view->dispose();
  EXPECT_TRUE(view->disposed());
  view->loadUrl("ORV/map/map.html");  // a disposed view does nothing more
  settle(100);
  // Still the count from the first load: the load asked for after dispose() did not complete.
  EXPECT_EQ(completes, 1);
}
