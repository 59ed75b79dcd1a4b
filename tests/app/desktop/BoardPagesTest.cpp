// The demo board's own pages as the guide's window shows them (WebKitGTK), at the addresses
// its configuration gives per language: the advert names the tours that language offers,
// under a banner drawn in that language; the high-score page names the circuit by its title
// from the query values the guide adds. Skipped, with the reason, where no display can be
// opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BoardServer.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/device/WebView.h"
#include "platform/net/UrlCodec.h"
#include "platform/value/Function.h"
#include "platform/xml/XmlParser.h"
#include "support/TestRuntime.h"

using platform::Value;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (auto end = text.find(at); end != std::string::npos; end = text.find(at, start)) {
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

class BoardPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!platform::DesktopShell::openDisplay(&why))
      GTEST_SKIP() << "desktop tests need a display (tools/test.sh runs them under xvfb-run): "
                   << why;
    board::BoardServerOptions o;
    o.boardDir = GUIDE_DEMO_BOARD_DIR;
    server_ = std::make_unique<board::BoardServer>(o);
    std::string error;
    ASSERT_TRUE(server_->start(&error)) << error;
    platform::RuntimeSettings s = platform::RuntimeSettings::forTests(temp_.path());
    fs::create_directories(s.packageDir);
    fs::create_directories(s.storageDir);
    platform::DesktopShell::Options options;
    options.window.size = {375, 667};
    options.audioSink = "null";
    shell_ = std::make_unique<platform::DesktopShell>(options, s);
  }
  void TearDown() override {
    if (view_) view_->dispose();
    view_.reset();
    shell_.reset();
    if (server_) server_->stop();
  }

  // A value of the board's configuration for a language ("valuesFR", "valuesUK"), with the
  // address it is served on.
  std::string configured(const std::string& entry, const std::string& field) {
    std::ifstream in(fs::path(GUIDE_DEMO_BOARD_DIR) / "config.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    auto parsed = platform::XmlParser::parse(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error.describe();
    if (!parsed.ok()) return "";
    for (const auto& e : parsed.root->elementChildren())
      if (e->name() == entry) {
        std::string value(e->attributeValue(field).value_or(""));
        const std::string mark = "{board}";
        if (value.rfind(mark, 0) == 0) value = server_->address() + value.substr(mark.size());
        return value;
      }
    ADD_FAILURE() << "no " << entry << " in the configuration";
    return "";
  }

  // The page at that address in a web view over the window, up once it has loaded.
  void open(const std::string& address) {
    reports_.clear();
    loaded_ = false;
    if (view_) view_->dispose();
    view_ = platform::WebViewHost::current().create(platform::Rect{0, 60, 375, 560});
    ASSERT_TRUE(view_);
    view_->addEventListener(platform::events::kLocationChanging,
                            Value(platform::Function::make1([this](const Value& e) {
                              const std::string url = e.get("location").toText();
                              const auto at = url.rfind("/report:");
                              if (at == std::string::npos) return;
                              reports_.push_back(platform::percentDecode(url.substr(at + 8)));
                              e.callMethod("preventDefault");
                            })));
    view_->addEventListener(
        platform::events::kComplete,
        Value(platform::Function::make1([this](const Value&) { loaded_ = true; })));
    view_->loadUrl(address);
    ASSERT_TRUE(shell_->runUntil([&] { return loaded_; }, 20000)) << address;
  }

  // What the page shows, asked again until `done` holds of it (the page reads the board's
  // configuration after it has loaded): the script's value, texts joined by "|".
  std::vector<std::string> shown(const std::string& expression,
                                 const std::function<bool(const std::vector<std::string>&)>& done) {
    std::vector<std::string> last;
    for (int attempt = 0; attempt < 50; ++attempt) {
      const std::size_t before = reports_.size();
      view_->loadUrl(
          "javascript:location.href = location.origin + '/report:' + "
          "encodeURIComponent(" +
          expression + ");");
      if (!shell_->runUntil([&] { return reports_.size() > before; }, 5000)) break;
      last = split(reports_.back(), '|');
      if (done(last)) break;
      shell_->runUntil([] { return false; }, 100);
    }
    return last;
  }

  std::unique_ptr<platform::DesktopShell> shell_;

 private:
  testing_support::TempDir temp_;
  std::unique_ptr<board::BoardServer> server_;
  std::shared_ptr<platform::WebView> view_;
  std::vector<std::string> reports_;
  bool loaded_ = false;
};

}  // namespace

TEST_F(BoardPagesTest, TheAdvertNamesTheToursOfItsLanguageUnderABannerOfThatLanguage) {
  struct Case {
    const char* values;
    std::vector<std::string> tours;
    const char* banner;
  };
  const Case cases[] = {
      {"valuesFR", {"Les remparts", "La vieille ville", "Au fil de la Vaudrelle"}, "advert_fr.jpg"},
      {"valuesUK", {"The ramparts", "The old town"}, "advert_uk.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    open(configured(c.values, "advert"));
    const auto tours = shown(
        "Array.prototype.map.call(document.querySelectorAll('#tours strong'), "
        "function (e) { return e.textContent; }).join('|')",
        [&](const std::vector<std::string>& t) { return t.size() == c.tours.size(); });
    EXPECT_EQ(tours, c.tours);
    // The banner in the page's language, loaded.
    const auto banner = shown(
        "[document.getElementById('banner').src.split('/').pop(), "
        "document.getElementById('banner').naturalWidth].join('|')",
        [](const std::vector<std::string>& b) { return b.size() == 2 && b[1] != "0"; });
    ASSERT_EQ(banner.size(), 2u);
    EXPECT_EQ(banner[0], c.banner);
    EXPECT_EQ(banner[1], "1200");
  }
}

TEST_F(BoardPagesTest, TheHighScorePageNamesTheCircuitByItsTitleInTheLanguage) {
  struct Case {
    const char* values;
    std::string way;
    std::string shown;
  };
  const Case cases[] = {
      {"valuesFR", "vieilleville", "La vieille ville"},
      {"valuesUK", "vieilleville", "The old town"},
      // A circuit not offered in English keeps its own title; one the board does not list
      // shows its id.
      {"valuesUK", "rives", "Au fil de la Vaudrelle"},
      {"valuesFR", "ailleurs", "ailleurs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + " " + c.way);
    // The values the guide adds to the configured address, in its order.
    open(configured(c.values, "scoreURL") +
         "&id=marie%40test.fr0&name=Marie&location=Lyon&mail=marie%40test.fr&score=3&time=32"
         "&way=" +
         c.way);
    const auto rows = shown(
        "Array.prototype.map.call(document.querySelectorAll('#game td'), "
        "function (e) { return e.textContent; }).join('|')",
        [](const std::vector<std::string>& r) { return r.size() == 10 && !r[9].empty(); });
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[1], "Marie");
    EXPECT_EQ(rows[3], "Lyon") << "the rows: name, place, points, time, circuit";
    EXPECT_EQ(rows[9], c.shown);
  }
}
