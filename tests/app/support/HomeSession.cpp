/*
 * Works the started guide from its home screen and prepares the board it loads from. Home lines
 * are found by circuit id and their parts are tapped at their place on the stage, with alerts and
 * the advert page answered through the headless hosts. The board helpers rewrite config.xml or a
 * package zip in the test's board folder, so they belong before the start or download that reads
 * them. For stalled replies, stallsOnTestClock installs a network client on a private clock, which
 * runWhileSilent then moves.
 */
#include "support/HomeSession.h"

#include <gtest/gtest.h>

#include "BoardAddress.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Clock.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/Fetcher.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipWriter.h"

#include <fstream>
#include <sstream>

namespace app_test {

using kaLIpe::readMember;
using orv::ORVCore;

void HomeSession::startHome(int width, int height, const std::string& language) {
  startIn(language, width, height);
}

std::shared_ptr<orv::ORVHome> HomeSession::home() {
  return std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
}

std::shared_ptr<orv::ORVWay> HomeSession::way() {
  return std::dynamic_pointer_cast<orv::ORVWay>(ORVCore::sceneWay());
}

platform::Value HomeSession::line(const std::string& id) {
  auto screen = home();
  // Without a home screen the line is an empty Value, which partOf passes on to its own lookups.
  return screen ? readMember(screen->listWayById->at(id), "clip") : Value();
}

platform::Value HomeSession::partOf(const std::string& id, const char* name) {
  return orv::clipValueAt(readMember(line(id), "line"), {name});
}

std::string HomeSession::frame(const Value& clip) {
  const auto* d = kaLIpe::clipOf(clip);
  return d ? d->currentLabel() : "";
}

std::string HomeSession::mark(const std::string& id) {
  const Value clip = partOf(id, "_PictoLoad");
  const auto* d = kaLIpe::clipOf(clip);
  // "none" means the part is no timeline clip or was not found, while "hidden" means it exists but
  // is not visible.
  if (!d) return "none";
  return d->visible() ? d->currentLabel() : "hidden";
}

bool HomeSession::runUntil(const std::function<bool()>& done, int maxFrames) {
  return guide().runUntil(done, maxFrames);
}

void HomeSession::tap(const Value& clip) {
  auto* d = kaLIpe::displayOf(clip);
  ASSERT_TRUE(d) << "nothing to tap";
  // The bounds are taken in stage coordinates, as the host expects: a clip at x 20 with width 30
  // is tapped at x 35.
  const platform::Rect r = d->getRect(&platform::Stage::current());
  guide().host().tap(guide().host().frame() + 1, {r.x + r.width / 2, r.y + r.height / 2});
  guide().run(4);
}

std::string HomeSession::alertText() const {
  // guide() is not const, so the cast lets this const method reach the alerts, which it only
  // reads.
  auto& alerts = const_cast<HomeSession*>(this)->guide().alerts();
  if (alerts.shown().empty()) return "";
  const auto& last = alerts.shown().back();
  return last.title + " | " + last.message;
}

bool HomeSession::answer(const std::string& index) {
  const bool pressed = guide().alerts().press(index);
  // The frames run whether or not the button was pressed; the result tells which it was.
  guide().run(3);
  return pressed;
}

std::size_t HomeSession::alertsShown() const {
  return const_cast<HomeSession*>(this)->guide().alerts().shown().size();
}

platform::HeadlessWebViewHost& HomeSession::views() {
  // Casting to a reference throws std::bad_cast when the current host is not the headless one.
  return dynamic_cast<platform::HeadlessWebViewHost&>(platform::WebViewHost::current());
}

bool HomeSession::closePage() {
  // The page may still be on its way (its opening waits for the board under load).
  runUntil([&] { return views().shown() != nullptr; }, 120);
  auto view = views().shown();
  if (!view) return false;
  const std::string base = view->loads().empty() ? "" : view->loads().front();
  // The query is cut first, so that a slash inside it cannot mislead rfind. For
  // "ads/page.html?a=b/c" this leaves "ads/page.html", and the navigation goes to "ads/" followed
  // by the encoded {"call":"close"}. With no slash at all, rfind's npos plus 1 is 0 and the folder
  // part is empty.
  const std::string page = base.substr(0, base.find('?'));
  view->injectNavigation(page.substr(0, page.rfind('/') + 1) + "json:%7B%22call%22:%22close%22%7D");
  guide().run(3);
  return !views().shown() || runUntil([&] { return !views().shown(); }, 30);
}

platform::Value HomeSession::stored(const std::string& key) {
  return rt().get<platform::KeyValueStore>().read(key);
}

bool HomeSession::storageHas(const std::string& path) {
  return rt().get<platform::FileStorage>().exists(path);
}

std::string HomeSession::storageRead(const std::string& path) {
  // A file that cannot be read gives the same "" as an empty one; storageHas tells whether it
  // exists.
  return rt().get<platform::FileStorage>().read(path).value_or("");
}

bool HomeSession::download(const std::string& id) {
  // Counted before the tap, so that an alert shown earlier is not taken for the download's own.
  const auto before = alertsShown();
  tap(partOf(id, "_PictoLoad"));
  if (alertsShown() == before) {
    ADD_FAILURE() << id << ": no alert after the tap on its mark (" << mark(id) << ")";
    return false;
  }
  if (!answer("0")) return false;
  const bool landed = runUntil([&] {
    // The same two conditions must hold together: loaded, and no longer in the list of downloaded
    // data. home() is dereferenced on every check, so the home scene has to stay in place.
    return readMember(home()->listWayById->at(id), "isLoad").toBool() &&
           !home()->listDataDownloaded->contains(id);
  });
  if (!landed) ADD_FAILURE() << id << ": not in (" << mark(id) << ", " << alertText() << ")";
  return landed;
}

namespace {
std::string readFile(const std::filesystem::path& file) {
  // Binary mode keeps line ends as they are. A file that cannot be opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

void HomeSession::editConfig(const std::function<void(std::string&)>& change) {
  std::string config = readFile(boardDir() / "config.xml");
  change(config);
  writeFile(boardDir() / "config.xml", config);
}

void HomeSession::setWayAttribute(const std::string& way, const std::string& name,
                                  const std::string& value) {
  editConfig([&](std::string& config) {
    const auto at = config.find("id=\"" + way + "\"");
    // This assertion leaves only the lambda; editConfig then writes the text back unchanged, with
    // the failure recorded.
    ASSERT_NE(at, std::string::npos) << way;
    const auto end = config.find("/>", at);
    // The leading tab makes the whole name match, not the tail of a longer one, and the comparison
    // with `end` keeps the change out of the next entry.
    const auto attribute = config.find("\t" + name + "=\"", at);
    if (attribute != std::string::npos && attribute < end) {
      // For an attribute holding "12", `open` is the index of the 1 and the closing quote lies 2
      // further on, so exactly those 2 characters are replaced.
      const auto open = config.find('"', attribute) + 1;
      config.replace(open, config.find('"', open) - open, value);
    } else {
      config.insert(end, "\n\t\t" + name + "=\"" + value + "\"");
    }
  });
}

void HomeSession::repackage(const std::string& file,
                            const std::function<void(std::string&)>& change,
                            const std::function<void(std::string&)>& entry) {
  const auto path = boardDir() / file;
  std::string why;
  auto archive = platform::ZipArchive::open(path, &why);
  ASSERT_TRUE(archive) << why;
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& item : archive->entries()) {
    auto bytes = archive->bytes(item);
    std::string content = bytes ? std::string(bytes->begin(), bytes->end()) : "";
    std::string name = item.name;
    // The description goes to `change` alone, so `entry` can neither rename nor drop it.
    if (name == "build/way.xml")
      change(content);
    else if (entry)
      entry(name);
    if (!name.empty()) entries.emplace_back(name, content);
  }
  // All contents are in memory by now, and the archive is let go before the writer opens the same
  // path.
  archive.reset();
  platform::ZipWriter writer(path);
  for (const auto& [name, content] : entries)
    if (!name.empty() && name.back() == '/')
      writer.addFolder(name);
    else
      writer.add(name, content);
  ASSERT_TRUE(writer.close(&why)) << why;
}

std::string HomeSession::packagedWay(const std::string& file) {
  std::string why;
  auto archive = platform::ZipArchive::open(boardDir() / file, &why);
  if (!archive) return "";
  for (const auto& entry : archive->entries())
    if (entry.name == "build/way.xml") {
      auto bytes = archive->bytes(entry);
      std::string way = bytes ? std::string(bytes->begin(), bytes->end()) : "";
      // Only the returned text gets the address; the package on disk keeps its placeholder.
      board::fillAddress(way, "{board}", server().address());
      return way;
    }
  return "";
}

std::string HomeSession::builtBoardFile(const std::string& relative) {
  return readFile(std::filesystem::path(GUIDE_DEMO_BOARD_DIR) / relative);
}

namespace {
constexpr double kStallMs = 1000;
}  // namespace

void HomeSession::stallsOnTestClock() {
  stallClock_ = std::make_shared<platform::VirtualClock>();
  platform::CurlHttpClient::Options options;
  // The options take a bare pointer, so the clock itself is kept in a member.
  options.stallClock = stallClock_.get();
  options.stallTimeoutMs = kStallMs;
  rt().add<platform::Fetcher>(std::make_shared<platform::Fetcher>(
      std::make_shared<platform::CurlHttpClient>(loop(), options),
      platform::AddressResolver(rt().settings().packageDir, rt().settings().storageDir), loop()));
}

bool HomeSession::runWhileSilent(const std::function<bool()>& done, int maxFrames) {
  if (!stallClock_) {
    ADD_FAILURE() << "stallsOnTestClock() first";
    return false;
  }
  guide().setNetworkWaitMs(0);
  const bool held = runUntil(
      [&] {
        // Each check moves the clock 1001 ms, just past the 1000 ms limit, so a reply that stays
        // silent between two checks has used up its allowance. The condition is read after the
        // move.
        stallClock_->advance(kStallMs + 1);
        return done();
      },
      maxFrames);
  // Goes back to the test's networkWaitMs, the value start() used, whether or not the condition
  // held.
  guide().setNetworkWaitMs(networkWaitMs);
  return held;
}

}  // namespace app_test
