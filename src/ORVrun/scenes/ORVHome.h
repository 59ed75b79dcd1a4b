#pragma once
// The home screen: the circuits the configuration offers in the current language, one
// line each (a picture band for "scroll" circuits, a tab above the footer for "static"
// ones), each showing whether its package is downloaded, downloading, out of date or
// failed; downloads through the core's package queue, deletion in delete mode (a long
// press), the first start's advert and automatic downloads, and list pictures loaded only
// for the lines in view.
//
// Files: ORVHome.cpp (the scene template's hooks), ORVHome_List.cpp (building the list),
// ORVHome_Pictures.cpp (the picture pass), ORVHome_Taps.cpp (taps, delete mode, deletion),
// ORVHome_Downloads.cpp (download requests, the queue's callbacks, the first-start offer).

#include <memory>
#include <string>
#include <vector>

#include "ORVrun/scenes/ScreenSkeleton.h"
#include "platform/value/Record.h"

namespace orv {

class ORVHome : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVHome)
 public:
  using Value = platform::Value;
  using RecordPtr = std::shared_ptr<platform::Record>;

  std::string name() const override { return "home"; }
  std::string classSection() const override { return "SectionHome"; }
  bool hasSwip() const override { return false; }
  bool hasHeaderApply() const override { return false; }
  bool offers(std::string_view operation) const override;

  void defineDesign() override;
  // Once at 90 % of loading, before the first opening: the banner picture.
  void defineDesignAfterLoad();
  void defineOpenBeforeLoad() override;
  void defineLoad() override;
  // When the screen has slid out: the line pictures are dropped.
  void defineUnloadFirst() override;
  // At the end: the lines go, and the entries let go of them (an entry and its line hold
  // each other).
  void destroy() override;
  // The page shown over home closed: the first start's offer.
  void closeWebview() override;
  void loopGlobal() override;

  // Rebuilds the list of circuits.
  void applyList();
  // Deletes the circuit of currentTargetDelete when the answer is the first button.
  void removeWay(const Value& event);
  // Lines in view get their pictures, lines out of view leave the display; runs when the
  // list moved (no finger down), or when forced.
  void loopScrollWay(bool force = false);
  // A downloaded circuit whose files are damaged: its package downloaded again, as a
  // confirmed download is (the installed files stay until the new ones are in).
  void downloadAgain(const Value& entry);

  // ---- State ----
  Value listScroll = Value::null();
  Value maskScroll = Value::null();
  Value listStatic = Value::null();
  // Scroll lines in the order built; static lines, the last built first.
  std::vector<Value> listListScroll;
  std::vector<Value> listListStatic;
  Value lineBookmark = Value::null();
  // Circuit id to way entry, for every circuit of the configuration.
  RecordPtr listWayById = std::make_shared<platform::Record>();
  // Circuit id to entry while its package is asked for and not yet in or failed.
  RecordPtr listDataDownloaded = std::make_shared<platform::Record>();
  // Circuit id to true while its line's pictures are not attached.
  RecordPtr listWayScrollNotLoad = std::make_shared<platform::Record>();
  Value currentTargetDownload = Value::null();
  // The line of the last delete request (the core's language change sets it too).
  Value currentTargetDelete = Value::null();
  // The last tap and its line, for a confirmed repeat.
  Value currentDownLineEvent = Value::null();
  Value currentDownLineLine = Value::null();
  bool isDeleteMode = false;
  // The list was rebuilt since the pictures were last fitted.
  bool isChanged = true;
  // The long press: running, frames left, its length.
  struct PressList {
    bool active = false;
    int time = 0;
    int max = 30;
  };
  PressList dataPressList;
  // The stored key "isFirstOpen" was absent at start.
  static bool& isFirstOpen();

 protected:
  std::string traceLabel() const override { return "> HOME"; }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineOpen() override;
  void defineFirstOpen() override;

 private:
  // ---- The list (ORVHome_List.cpp) ----
  Value newLine(const Value& entry);
  void buildScrollLine(const Value& line, const Value& entry);
  void buildStaticLine(const Value& line, const Value& entry);
  void buildBookmarkLine();
  void styleLine(const Value& line);
  void dropLines();
  // Scroll line scale, pitch and the static line's height, in design units.
  double lineScale() const;
  double scrollPitch(const Value& line) const;
  double staticHeight(const Value& line) const;
  // ---- Pictures (ORVHome_Pictures.cpp) ----
  void fitPictures(bool force = false);
  platform::Value fitPicturesCall();
  void attachPictures(const Value& line, const Value& entry);
  void loadPicto(const Value& line, const std::string& id, const std::string& path);
  double lastListY = 0;
  // ---- Taps and delete mode (ORVHome_Taps.cpp) ----
  void downLine(const Value& event, const Value& line, bool force = false);
  void openWay(const Value& entry);
  void downList();
  void upList();
  void applyDeleteMode(bool state);
  void askDelete(const Value& line);
  // The circuit screen forgets the circuit it shows when that one is deleted.
  static void forgetOnWayScreen(const std::string& id);
  // ---- Downloads (ORVHome_Downloads.cpp) ----
  void askDownload(const Value& line);
  void answerDownload(const Value& answer);
  void queueDownload(const Value& entry);
  void downloadProgress(const std::string& id, double percent);
  void downloadLoaded(const std::string& id);
  void downloadFailed(const std::string& id);
  void answerFirstOpen(const Value& answer);
  // A circuit listed as downloaded whose folder or description is gone (an extraction cut
  // short and discarded at start) leaves the stored list: it counts as not downloaded.
  void dropMissingCircuits();
  // The failed-download alert is up (one for a package and those failing with it).
  bool failureShown_ = false;
  // A weak handle on this screen for callbacks that may outlive it.
  std::weak_ptr<ORVHome> weakSelf();
};

}  // namespace orv
