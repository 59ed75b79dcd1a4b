#pragma once
// The started guide on the demo board, seen from its home and circuit screens: the
// circuits' lines and their marks, taps on clips by their place on the stage, the open
// alert and its answer, the advert page, and what the storage holds.

#include <functional>
#include <memory>
#include <string>

#include "support/GuideTest.h"

namespace platform {
class HeadlessWebViewHost;
class VirtualClock;
}  // namespace platform
namespace orv {
class ORVHome;
class ORVWay;
}  // namespace orv

namespace app_test {

class HomeSession : public GuideTest {
 protected:
  using Value = platform::Value;

  // Starts the guide with a stored language, so that it opens on home.
  void startHome(int width = 375, int height = 667, const std::string& language = "fr");
  std::shared_ptr<orv::ORVHome> home();
  std::shared_ptr<orv::ORVWay> way();
  // The line of a circuit on the home list, or null.
  Value line(const std::string& id);
  // A child of the line's part (_PictoLoad, _Back...).
  Value partOf(const std::string& id, const char* name);
  // The frame label a timeline clip shows.
  static std::string frame(const Value& clip);
  // The state mark of a home line: its frame label, or "hidden".
  std::string mark(const std::string& id);
  // Frames (in real time while requests are out) until the condition holds.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 600);
  // A tap at the middle of the clip on the stage, then a few frames.
  void tap(const Value& clip);
  // The top alert: its title and message; pressing one of its buttons.
  std::string alertText() const;
  bool answer(const std::string& index);
  std::size_t alertsShown() const;
  // The advert page shown over home, closed by the page itself.
  platform::HeadlessWebViewHost& views();
  bool closePage();
  // The stored value of a key, and a file of the storage folder.
  Value stored(const std::string& key);
  bool storageHas(const std::string& path);
  std::string storageRead(const std::string& path);
  // Downloads a circuit from home: the mark tapped, the alert confirmed, the package in.
  bool download(const std::string& id);

  // ---- The board ----
  // Changes the board's configuration text (before a start).
  void editConfig(const std::function<void(std::string&)>& change);
  // A way entry of the configuration written again with attribute `name` set to `value`.
  void setWayAttribute(const std::string& way, const std::string& name, const std::string& value);
  // The package file (ways/<id>_<lan>.zip) rebuilt with its way.xml changed; `entry` may
  // rename its other entries, or drop one by emptying its name.
  void repackage(const std::string& file, const std::function<void(std::string&)>& change,
                 const std::function<void(std::string&)>& entry = {});
  // The description in a package, as the board serves it (its own address filled in).
  std::string packagedWay(const std::string& file);
  // A file of the built demo board, as it was built.
  static std::string builtBoardFile(const std::string& relative);
  // Silences of the network's replies counted on a clock of the test's own, which moves
  // only when the test lets silence pass: a reply that is merely slow on a loaded machine
  // never stalls, and a stalled one ends at once when the test lets silence pass, with no
  // wait in real time. Set before start().
  void stallsOnTestClock();
  // Frames until the condition holds, the stall limit passing on that clock at each one
  // (and no frame waiting for the replies meanwhile).
  bool runWhileSilent(const std::function<bool()>& done, int maxFrames = 600);

 private:
  std::shared_ptr<platform::VirtualClock> stallClock_;
};

}  // namespace app_test
