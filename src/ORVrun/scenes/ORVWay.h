#pragma once
// The circuit screen: one downloaded circuit as a list of its steps in `numero` order,
// each marked as consulted or not, locked once consulted unless it may be read again;
// the automatic step opened by itself; the play-count gate of contest steps and the
// choice between contest (save) mode and free mode.
//
// Files: ORVWay.cpp (the scene template's hooks), ORVWay_List.cpp (applying a circuit,
// building the list, marks and locks, placing and virtualising the list), ORVWay_Steps.cpp
// (taps, opening a step through the gate, the reset token), ORVWay_Mode.cpp (the mode
// buttons and the mode switch), ORVWay_Actions.cpp (what the core and the footer actions
// read), WayDescription.h (the way description's readers), ORVWay_Contest.cpp (the contest
// mode), ORVWay_Profiles.cpp (the profile windows), ORVWay_Map.cpp (the world map and the
// plans).

#include <memory>
#include <string>
#include <vector>

#include "ORVrun/scenes/ScreenSkeleton.h"
#include "platform/value/Record.h"

namespace orv {

class ORVWay : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVWay)
 public:
  using Value = platform::Value;
  using RecordPtr = std::shared_ptr<platform::Record>;

  std::string name() const override { return "way"; }
  std::string classSection() const override { return "SectionWay"; }

  void defineDesign() override;
  void defineValuesAfterLoad() override;
  void defineLoad() override;
  void defineUnload() override;
  // At the end: the lines go.
  void destroy() override;

  // Opens the circuit of the way entry: its description from dataWays or its package's
  // "build/way.xml", the list built, then the screen.
  void applyWay(const Value& wayEntry);
  // The package of circuit id was replaced. When it is the circuit held here, its new
  // description is read and the list built again from it (in place when the screen is
  // shown); the old one, which no longer matches the files, opens no step meanwhile.
  void reloadWay(const std::string& id);
  // Marks, colours, locks and the automatic step, afresh.
  void applyListAfterLoad();
  // Whether a step of circuit wayId counts as consulted (its flags and the profile's record).
  static bool isStepConsulted(const std::string& wayId, const Value& step);
  // The list and its mask under the header.
  void applyDesignByHeader();
  // A fresh way score record of the current circuit for every profile.
  void refreshAllUsers();
  // Save mode (true) or free mode; runs when no mode is stored, the state changes, or forced.
  void applyScoreSave(bool state, bool force = false);
  // Opens page 1 of the step of that line, within the contest's plays.
  void openStep(const Value& line);

  // ---- State ----
  // The circuit shown (a way entry of the configuration), or null.
  Value actualWay = Value::null();
  // The way description of actualWay ("build/way.xml"), or null.
  Value dataWay = Value::null();
  // The circuit's folder: its storage address, and "ways/" + id + "/".
  std::string actualPath;
  std::string actualPathLocal;
  // The list lines in `numero` order; step id to step record (a record; the footer's step
  // preview reads it).
  std::vector<Value> listStep;
  Value listStepById = Value(std::make_shared<platform::Record>());
  Value listScroll = Value::null();
  Value maskScroll = Value::null();
  // The list was rebuilt and its pictures not fitted yet.
  bool isChanged = true;
  // The automatic step's line, opened when the screen becomes active, or null.
  Value lineToOpen = Value::null();
  // No mode has been stored yet.
  bool isScoreSaveNew = true;

  // ---- Static state read by the other screens ----
  // Save (contest) mode is chosen; false in free mode.
  static bool& isScoreSave();
  // The position of the step list, restored at each opening (0: the top).
  static double& actualScrollPosition();
  // The current circuit is a contest circuit.
  static bool& hasScoreDisplay();
  // The configuration's date lies before the circuit's end of contest: no plays given back.
  static bool& isScoreEnd();
  // The logged-in profile (or the anonymous record in free mode), or null; its way score
  // record of the current circuit, or null; the id of the logged-in profile, or "".
  static Value& actualUser();
  static Value& actualUserWay();
  static std::string& actualScoreProfil();
  // The last reading of the header's game time, in seconds.
  static double& timeGlobal();
  // Cleared by the core at the end of every scene slide.
  static bool& hasPlanOpen();

  // ---- Used by the core and the footer actions (ORVWay_Actions.cpp) ----
  // Contest mode is on (stored isScoreSave) and the circuit shown has `score` 1.
  static bool isScoreAndLog();
  // The step record of the current description whose id attribute is id; an empty
  // record when there is none.
  static Value getStepById(const Value& id);
  // The attributes of the current description's map mark of that step; an empty record
  // when there is none.
  static Value getStepByIdInLocalisation(const Value& id);
  // The reset list's callback of the stored profiles: forgets every profile.
  static void cleanAllUser();

  // ---- The world map and the plans (ORVWay_Map.cpp) ----
  // The circuit whose places the map and the plans show: on the step screen the circuit of
  // the step shown (a target, a search result or a bookmark may have led to another one),
  // elsewhere the circuit shown here.
  struct Places {
    Value entry = Value::null();
    // Its way description, or null when none is at hand.
    Value description = Value::null();
    std::string id;
    // "ways/" + id + "/".
    std::string folder;
  };
  static Places places();
  // Whether that step of the places counts as consulted, as the circuit's list marks it.
  static bool isConsultIn(const Places& places, const std::string& stepId);
  // The map page in the web view, centred (step screen: on the step shown), with the marks.
  void openWorldMap();
  void centerWorldMap();
  // Plan picture numeroMap (none: the step's `mapNumero`, else 1) in the picture viewer.
  void openPlan(int numeroMap = -1);
  // While a plan is shown over the circuit screen, the viewer's frame.
  void loopGlobal() override;

  // ---- Contest mode and profile windows (ORVWay_Contest.cpp, ORVWay_Profiles.cpp) ----
  // Logs the profile in (created when new; a record with id, mail, name, location, city,
  // country), or out with nothing.
  static void openScoreProfil(const Value& profile = Value());
  // The play-count alerts.
  static void displayScoreNumber();
  // Logs out and opens the profile window.
  static void openLog();
  // Leaves the open window or the step screen, then logs out.
  static void closeScoreProfil();
  // The contest's high-score page, or the connection alert offline.
  static void downScoreEndOpen(const Value& event = Value());
  // The close function of the profile window: its lines go.
  static void cleanScoreLog();
  // The quiz's points after an answer (the time is read from the header's clock).
  static void addScore(double score, double time = 0);
  // The end of a quiz: the score window and the upload, or the next page.
  static void openScore();
  static void downScoreEndFacebook(const platform::Value& event = platform::Value());
  static void downScoreEndBack(const platform::Value& event = platform::Value());
  static void downScoreLogProfil(const platform::Value& event = platform::Value());
  static void downScoreUserRemove(const platform::Value& event = platform::Value());
  // Deletes the profile (its entry stays, emptied) and its line of the profile window.
  static void removeScoreProfil(const platform::Value& profile, const platform::Value& line);
  static void downScoreLogSub(const platform::Value& event = platform::Value());
  static void downScoreSubSave(const platform::Value& event = platform::Value());
  static void downScoreLogFacebook(const platform::Value& event = platform::Value());
  // The new-profile form's five input reactions (once, when loading ends).
  static void applyLogSubInputs();
  // A profile's entry of listUserScore (a deleted profile leaves an empty one).
  static bool isProfileEntry(const platform::Value& entry);
  // The profile's way score record for the circuit shown becomes the current one, and the
  // circuit's marks and locks follow it.
  static void refreshContest();
  // A way score record with nothing counted yet.
  static Value freshWayScore();

 protected:
  std::string traceLabel() const override { return "> WAY"; }
  // A trace under the screen's label when the condition holds (it writes nothing).
  void ti(const std::string& text, bool condition) const {
    if (condition) t(text);
  }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineOpen() override;

 private:
  void applyModeLabels();
  // ---- ORVWay_List.cpp ----
  void applyWay_load(const Value& description);
  void applyWay_fail(const std::string& path);
  // Reads the description of actualWay; `loaded` or `failed` runs unless another read was
  // asked since.
  void loadDescription(void (ORVWay::*loaded)(const Value&),
                       void (ORVWay::*failed)(const std::string&));
  void reloadWay_load(const Value& description);
  void reloadWay_fail(const std::string& path);
  // The damaged circuit forgotten, and offered for download again.
  void offerDamaged();
  // The screen is the one shown (also while it slides in).
  bool isShown() const;
  // The read of the description asked last, and whether it replaces the one held.
  unsigned descriptionRead_ = 0;
  bool isReloading_ = false;
  // applyWay has not opened its circuit yet.
  bool isApplying_ = false;
  // The screen was shown while it read: its automatic step opens once the list is in.
  bool openAfterReload_ = false;
  void applyList();
  // listStepById and the steps' isConsult from the lines, nothing else of the screen touched.
  void indexSteps();
  Value buildLine(const Value& step, double& top, bool loadNow);
  void dropLines();
  double lineScale() const;
  // Only the lines over the mask stay in the list clip while the list is taller.
  void virtualise();
  // The mask between the bars.
  void sizeMask();
  // The scroll registration, made again for the list where it stands.
  void applyListScroll();
  // The registered scroll applied again to the list's extent (a frozen scroll stays frozen).
  void reapplyListScroll();
  RecordPtr scrollParam_ = std::make_shared<platform::Record>();
  // ---- ORVWay_Steps.cpp ----
  void downLine(const Value& line);
  void giveBackPlays(const Value& record);
  // ---- ORVWay_Mode.cpp ----
  void downButtonSave();
  void downButtonFree();
  void applyModeButtons();
  // ---- ORVWay_Map.cpp ----
  // The map's centre: false (traced) when the position reads as none.
  bool mapPosition(double& lat, double& lng) const;
  std::weak_ptr<ORVWay> weakSelf();
};

}  // namespace orv
