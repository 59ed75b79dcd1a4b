#pragma once
// The application core: one object, reachable as ORVCore::instance() and Constants::CORE(),
// whose state is mostly static and read directly by the scenes, the bars and the other
// application classes.
//
// Static state lives with the runtime, one struct per theme (CoreServices.h, CoreLayers.h,
// CoreDataFiles.h, CoreStoredData.h ...), so each run starts afresh and no value has two
// copies. Instance state (the flags, the scene table, the loading counters, the input
// registries) lives in the object.
//
// Files by theme: ORVCore.cpp (class table, construction, state access), ORVCore_Life.cpp
// (init, start, pause, resume, destroy), ORVCore_Setup.cpp (services, layers and metrics),
// ORVCore_Data.cpp (the data files), ORVCore_Loading*.cpp (the loading chain),
// ORVCore_Scenes*.cpp (the scene manager), ORVCore_Buttons.cpp, ORVCore_Scroll.cpp and
// ORVCore_Inputs.cpp (button effects, scrolling, input fields), ORVCore_Helpers*.cpp (text
// markup, time, version, display and trace helpers).

#include <memory>
#include <string>
#include <vector>

#include "platform/value/List.h"
#include "platform/value/Object.h"
#include "platform/value/Record.h"

namespace kaLIpe {
class AssistFactory;
class FileProcess;
class MiscTools;
class PaperTools;
class PixelTools;
class SoundProcess;
class WebLink;
}  // namespace kaLIpe
namespace platform {
class WebView;
}  // namespace platform
namespace plug {
class ResponsiveTools;
class SceneInterface;
}  // namespace plug

namespace orv {

class InputRegistry;
struct MouseRecord;

class ORVCore : public platform::Object {
  PLATFORM_OBJECT(ORVCore)
 public:
  using Value = platform::Value;
  using RecordPtr = std::shared_ptr<platform::Record>;
  using ListPtr = std::shared_ptr<platform::List>;
  using ScenePtr = std::shared_ptr<plug::SceneInterface>;

  // A new core, stored in Constants::CORE().
  static std::shared_ptr<ORVCore> create();
  ORVCore();
  ~ORVCore() override;

  // ---- Handles and the start record (ORVCore.cpp) ----
  // The core of the run (the first one that ran init), or null.
  static std::shared_ptr<ORVCore> instance();
  // The start record of the root: {directLaunch, modulePath, callback, scene, root, stage,
  // master}.
  static Value& dataParams();
  // The program's main object, on which every service is created.
  static Value& root();
  static Value& stage();
  // The data root ("ORV").
  static std::string& pathDefault();

  // ---- Core flags (CoreFlags.h) ----
  bool& isPaused();
  bool& isLocked();
  bool& isWindowLocked();
  bool& isOpening();
  bool& sectionEnable();
  // The current scene's name ("home" at start).
  std::string& actualSceneName();
  static bool& isOpenAndActivated();

  // ---- Input registries and the frame loop (ORVCore_Input.cpp) ----
  // Entries by id; registering an id again replaces its entry. `element` is a condition
  // {target, state}: the entry runs only while that member of target is set.
  void addGlobalLoop(const std::string& id, const platform::Value& call,
                     const std::string& scene = "global", bool active = true,
                     const platform::Value& element = platform::Value());
  void addGlobalDown(const std::string& id, const platform::Value& call,
                     const std::string& scene = "global", bool active = true,
                     const platform::Value& element = platform::Value());
  void addGlobalUp(const std::string& id, const platform::Value& call,
                   const std::string& scene = "global", bool active = true,
                   const platform::Value& element = platform::Value());
  void addGlobalMove(const std::string& id, const platform::Value& call,
                     const std::string& scene = "global", bool active = true,
                     const platform::Value& element = platform::Value());
  // Touch handlers receive the touch record {x, y, id} as their first argument.
  void addGlobalTouchBegin(const std::string& id, const platform::Value& call,
                           const std::string& scene = "global", bool active = true);
  void addGlobalTouchMove(const std::string& id, const platform::Value& call,
                          const std::string& scene = "global", bool active = true);
  void addGlobalTouchEnd(const std::string& id, const platform::Value& call,
                         const std::string& scene = "global", bool active = true);
  // An id without an entry is an error and changes nothing.
  void setGlobalLoop(const std::string& id, bool active = true);
  void setGlobalDown(const std::string& id, bool active = true);
  void setGlobalUp(const std::string& id, bool active = true);
  void setGlobalMove(const std::string& id, bool active = true);
  void setGlobalTouchBegin(const std::string& id, bool active = true);
  void setGlobalTouchMove(const std::string& id, bool active = true);
  void setGlobalTouchEnd(const std::string& id, bool active = true);
  // Maps id to nothing; silent when there is no entry (the touch ones trace an error).
  void removeGlobalLoop(const std::string& id);
  void removeGlobalDown(const std::string& id);
  void removeGlobalUp(const std::string& id);
  void removeGlobalMove(const std::string& id);
  void removeGlobalTouchBegin(const std::string& id);
  void removeGlobalTouchMove(const std::string& id);
  void removeGlobalTouchEnd(const std::string& id);
  // Kept for the window manager; there is no swipe navigation, so they change nothing.
  void enableSwip(bool state = true);
  void swapSwip();

  InputRegistry& listFunctionLoop();
  InputRegistry& listFunctionDownScene();
  InputRegistry& listFunctionUpScene();
  InputRegistry& listFunctionMoveScene();
  InputRegistry& listFunctionTouchBegin();
  InputRegistry& listFunctionTouchMove();
  InputRegistry& listFunctionTouchEnd();

  // The pointer in design units, and the touches down.
  static MouseRecord& mouse();
  // Touch id (text) to {x, y, id}, or to nothing once ended.
  static std::shared_ptr<platform::Record>& listTouch();
  static int& numberTouch();
  static std::vector<std::string>& listAllTouch();

  // Stage handlers (the stage's events: pointer and touch events carry stageX, stageY).
  void loopGlobal(const platform::Value& event = platform::Value());
  void downSceneGlobal(const platform::Value& event);
  void upSceneGlobal(const platform::Value& event);
  void moveSceneGlobal(const platform::Value& event);
  void wheelSceneGlobal(const platform::Value& event);
  void touchBeginGlobal(const platform::Value& event);
  void touchMoveGlobal(const platform::Value& event);
  void touchEndGlobal(const platform::Value& event);
  // Listens to the stage of Constants: frame, pointer, wheel and, with nativeTouch, the
  // touch events. The pointer stands in for one touch (the wheel for a second) until the
  // first real touch event. The toolkit of Constants registers the frame and pointer
  // listeners. removeStageListeners undoes it.
  void addStageListeners(bool nativeTouch = true);
  void removeStageListeners();

  // A core failure: to the runtime's trace and the root's log.
  static void traceFailure(const std::string& operation, const std::string& text);

  // ---- Services (ORVCore.cpp; created by defineValuesFirst) ----
  static std::shared_ptr<kaLIpe::MiscTools>& Misc();
  static std::shared_ptr<kaLIpe::AssistFactory>& Assist();
  static std::shared_ptr<kaLIpe::WebLink>& Web();
  static std::shared_ptr<kaLIpe::PaperTools>& Paper();
  static std::shared_ptr<kaLIpe::FileProcess>& File();
  static std::shared_ptr<kaLIpe::SoundProcess>& Sound();
  static std::shared_ptr<kaLIpe::PixelTools>& Pixel();
  static std::shared_ptr<plug::ResponsiveTools>& Responsive();

  // ---- Display layers (ORVCore.cpp; bound by defineValuesBeforeLoad) ----
  // The shell's outer clip, scaled by the screen ratio.
  static Value& sceneInit();
  // The root of the loaded graphics movie, holding the sections and windows until taken.
  static Value& sceneRoot();
  // Its `_Scene`, holder of every layer, with the reference clip `_Screen`.
  static Value& scene();
  static Value& back();
  static Value& layers();
  static Value& backgrounds();
  static Value& sections();
  static Value& contains();
  static Value& windows();
  static Value& interfaces();
  static Value& splash();
  static Value& tests();

  // ---- Screen metrics (ORVCore.cpp) ----
  // stageWidth, stageHeight (design units), ratio, widthInit, heightInit (pixels), dpWide,
  // inchesWide. Null until built.
  static std::shared_ptr<platform::Record>& screen();
  // The screen is more than 4 inches wide (4 exactly is a phone).
  static bool isPad();
  // The same test on a screen metrics record.
  static bool isPadScreen(const RecordPtr& metrics);
  // The full-screen height is below 1000 pixels (1000 exactly is not short).
  static bool isPhoneShort();
  // Frames per second of every duration (30).
  static double& actualFps();

  // ---- Data files (ORVCore_Data.cpp) ----
  // data.xml's `paths` (texts) and `values` (converted).
  static RecordPtr& dataPath();
  static RecordPtr& dataValues();
  // image.xml, text.xml (texts), define/design.xml (converted), define/footer.xml (by mode).
  static RecordPtr& dataImages();
  static RecordPtr& dataTexts();
  static RecordPtr& dataDesign();
  static RecordPtr& dataFooter();
  // The parts joined in order, "/" after every part that is not empty and not the last.
  static std::string getPath(const std::vector<std::string>& parts);
  template <class... Parts>
  static std::string getPath(const Parts&... parts) {
    return getPath(std::vector<std::string>{std::string(parts)...});
  }
  // Fill the records from the XML objects of their files. A missing or unreadable element
  // leaves the built-in values (traced); answers whether the file held what it should.
  static bool readDataFile(const Value& xmlObject);
  static bool readImageFile(const Value& xmlObject);
  static bool readTextFile(const Value& xmlObject);
  static bool readDesignFile(const Value& xmlObject);
  static bool readFooterFile(const Value& xmlObject);
  // The core's own footer mode, shown while a plan picture is open.
  static void addMapUnity();
  // Values of the shipped files when a file cannot be read.
  static RecordPtr builtInPaths();
  static RecordPtr builtInValues();
  // Converts every field of the record in place: numerals and flags to numbers, texts
  // holding " , " to lists of their parts (numeric parts as numbers). ORVCore_Conversion.cpp.
  static void applyMultiConversion(const Value& record);

  // ---- The screens' stored data (ORVCore.cpp; read before loading) ----
  static Value& listWayDownloaded();
  static Value& dataConsultation();
  static Value& listUserScore();
  static Value& listUserScoreByName();
  static Value& lastUserScore();
  static Value& dataActualWayInfo();
  static Value& dataActualWay();
  static Value& dataActualStep();
  static Value& dataActualPage();
  // Stored keys erased by the settings' reset, each {key, callback}.
  static ListPtr& listCookiesCleanable();

  // ---- Life cycle (ORVCore_Life.cpp) ----
  // Records the core and the start record, fixes the data root, creates the services and
  // starts loading.
  void init(const Value& dataParams);
  // The end of loading: the start jingle when data.xml names one, then start__endJingle.
  void start();
  // Opens the application for the user: unlocks, slides the splash away, activates the
  // current scene.
  void start__endJingle();
  void pause();
  void resume();
  void resumeByConnection(bool connected);
  void destroy();
  // The scene named by actualSceneName, or null.
  ScenePtr actualScene() const;
  // Makes the name current when the scene table knows it.
  void setActualScene(const std::string& name);
  RecordPtr scenes() const { return listSceneByName; }
  // The current scene's section, or null.
  Value actualSection() const;
  ScenePtr prevScene() const;
  ScenePtr nextScene() const;

  // ---- Set-up (ORVCore_Setup.cpp) ----
  // The services, each on root, in their fixed order.
  static void defineValuesFirst();
  // Once the graphics movie is in: layers, metrics, design engine, windows, stored data.
  // False (traced) when the movie or the stage cannot give the metrics.
  bool defineValuesBeforeLoad();
  // The metrics of a stage of that pixel size, full-screen size and density, for a
  // reference width in design units; null (traced) when a size is not positive.
  static RecordPtr screenMetrics(double stageWidth, double stageHeight, double fullWidth,
                                 double fullHeight, double dpi, double referenceWidth);

  // ---- Loading chain (ORVCore_Loading.cpp, ORVCore_LoadingFiles.cpp,
  //      ORVCore_LoadingDesign.cpp) ----
  // One share of the progress: its weight, split into `parts` equal steps.
  struct LoadShare {
    std::string key;
    double weight = 0;
    int parts = 1;
  };
  // The shares, adding up to 100.
  static const std::vector<LoadShare>& listLoad();
  // Loads the graphics movie; loadData runs once it is in.
  void load();
  void loadData();
  void loadData__endLoad(const Value& xmlObject);
  void loadAudio();
  void loadImage(const Value& xmlObject);
  void loadText(const Value& xmlObject);
  void loadDesign(const Value& xmlObject);
  void loadFooter(const Value& xmlObject);
  // Keeps the shipped configuration, lifted, as dataDefault: the base of the merge.
  void loadDefault(const Value& xmlObject);
  void defineBeforeLoad();
  void defineDesignBeforeLoad();
  void defineEvents();
  void defineMiddleLoad();
  void defineAndOpenScene();
  void loadIsComplete();
  void loadDesignData();
  void loadDesignData_EndLoad(const std::string& label = "");
  void defineDesign(const std::string& label = "");
  void loadGraphisme();
  // Adds the key's share divided by divisor and runs the thresholds reached.
  void addLoad(const std::string& key, double divisor = 1, const std::string& label = "");
  void saveDesign();
  void refreshSave();
  void loadTest_callback(const Value& answer);
  // A step that failed: traced, the error alert shown once (its configured texts
  // `errorLoading`, or the built-in ones); with goesOn the chain counts the step and goes on
  // from what it has.
  void loadFailed(const std::string& step, bool goesOn = true);
  // Every share added, in order: {key, progress after it} (for tests and traces).
  std::vector<std::pair<std::string, double>> loadHistory;
  // The thresholds not run yet ("_40", "_90", "_100").
  std::vector<std::string> listLoadFunction = {"_40", "_90", "_100"};
  // Steps that failed and went on from what the core has, in order (the error alert
  // shows once).
  std::vector<std::string> loadFailures;

  // ---- Scene manager (ORVCore_Scenes.cpp, ORVCore_ScenesOpen.cpp,
  //      ORVCore_ScenesLanguage.cpp) ----
  void defineScenes();
  void openScene(const std::string& name = "", const std::string& direction = "left",
                 bool withHistory = true, int previousPosition = -1);
  void openHistoric(int offset = -1, const std::string& direction = "left");
  void addSceneInHistoric(const ScenePtr& scene, int offset = -1);
  void callForEachScene(const std::string& operation);
  void freezeScene(bool state = true, const Value& callback = Value());
  void playMusic(const std::string& label);
  void changeLock(bool state = true);
  // Makes the language current and stores it; with recalibrage every downloaded circuit
  // is removed first. False (traced, and the user told) when a circuit's folder cannot be
  // removed: that circuit and the ones after it stay downloaded and the language does not
  // change.
  bool changeLanguage(const std::string& language, bool recalibrage = true);
  static void addLoadBitmapForScene(const std::string& scene, const Value& holder,
                                    const std::string& link, std::string id = "",
                                    bool direct = false, const std::string& pathKind = "root",
                                    const Value& callback = Value(),
                                    const Value& callbackError = Value());
  static void removeLoadBitmapForScene(const std::string& scene, const std::string& id);
  static void applyTransition(const std::string& state, const Value& element,
                              const Value& end = Value(), int frames = 0);
  // The steps of an opening: the first display during loading, the slides, their end.
  void openScene_firstDisplay(const ScenePtr& scene);
  void openScene_transition(const ScenePtr& scene, const ScenePtr& previous,
                            const std::string& direction);
  void openScene_refresh(const ScenePtr& scene);
  // True from an opening's start until its scene is shown (first display) or its slide
  // has ended; openScene refuses meanwhile.
  bool openingUnderWay = false;
  void loadDesignScene(const ScenePtr& scene, const Value& end);
  static void unloadDesignScene(const ScenePtr& scene);
  void defineValuesAfterLoad();
  // The footer mode of a scene.
  static std::string footerModeOf(const ScenePtr& scene);
  // Scene name to {id: holder} of the pictures loaded at each opening.
  static RecordPtr& listSceneBitmap();
  static ScenePtr& prevSceneDirect();
  static ScenePtr& sceneHome();
  static ScenePtr& sceneWay();
  static ScenePtr& sceneStep();
  static ScenePtr& sceneCredits();
  static ScenePtr& sceneBookmark();
  static ScenePtr& sceneSetting();
  static ScenePtr& sceneSearch();

  // ---- Button effects, scrolling and input fields (ORVCore_Buttons.cpp,
  //      ORVCore_Scroll.cpp, ORVCore_Inputs.cpp) ----
  void applyButtonEffect(const Value& button, const std::string& scene = "global",
                         const Value& element = Value(), const std::string& id = "");
  void removeButtonEffect(const Value& button);
  static void downButton(const Value& button);
  static void upButton(const Value& button);
  static void downCheck(const Value& event);
  void applyButtonLayer(const std::string& scene, const Value& button, const std::string& name,
                        const std::string& registryScene = "global");
  void applyScroll(const std::string& id, const Value& target, const Value& type = Value(),
                   const Value& mask = Value(), const std::string& scene = "global",
                   const Value& element = Value(), const Value& param = Value());
  void removeScroll(const std::string& id, const Value& target);
  void applyInputReaction(const Value& input, const std::string& textInit = "",
                          const std::string& id = "", const std::string& scene = "global",
                          const Value& element = Value());
  static Value getAbsoluteByParent(const Value& child, const Value& parentRoot);
  // The scroll's press and frame entries (forced: the bounds checked whatever moved).
  void downScroll(const Value& target);
  void loopScroll(const Value& target, bool force = false);
  void downCloseMenu() {}

  // ---- Windows and external modules (ORVCore_Windows*.cpp, ORVCore_External.cpp) ----
  // A window is a clip of the graphics movie carrying its record as members: States,
  // isOpen, group, functionOpen, functionClose, hideScene, alert, params (noTransition,
  // autoHeader, noFooter), param (of the current opening: hasFooter, audioEnd, isForced),
  // audio, valueLoadDesignAtOpening, eventClose, eventAudio.
  // The open window, or null; the external module the core drives, or null (forgotten
  // when its page takes it off the display, closes it through closeExternal or opens
  // another).
  Value actualWindow = Value::null();
  Value actualExternal = Value::null();
  static Value& windowDefault();
  static Value& windowPicture();
  static Value& windowLogProfil();
  static Value& windowLogSub();
  static Value& windowScore();
  // The five window records from the graphics movie's window clips.
  void prepareWindows();
  // Takes the clip of that name out of the movie's root and makes it a window; null
  // (traced) when the movie has no such clip.
  Value newWindow(const std::string& name, const std::string& group = "sounds",
                  const Value& functionOpen = Value(), const Value& functionClose = Value(),
                  bool hideScene = false, const std::string& scene = "global",
                  const Value& buttonElement = Value(), const Value& alert = Value(),
                  const Value& params = Value());
  // Opens (state true) or closes the window; asking for the state it has does nothing.
  // Text "same" keeps the window's text, "" hides it; "null" and "undefined" count as "".
  void openWindow(const Value& window, bool state = true, const std::string& text = "same",
                  const std::string& audio = "", const std::string& image = "",
                  const Value& functionOpen = Value(), const Value& functionClose = Value(),
                  const Value& options = Value());
  // Closes the open window without asking (a window with an alert asks first otherwise).
  void closeWindow(const Value& answer = Value());
  // Makes the module from its class (a class or its name) with no argument, records it and
  // runs its init(container, size, callback, path); the size defaults to the screen's,
  // the callback record to an empty one, and a path other than "" gets "/". Null (traced)
  // when the class makes nothing.
  Value openExternal(const Value& moduleClass, const Value& container, const Value& size = Value(),
                     const Value& callback = Value(), const std::string& path = "");
  // Closes and forgets the recorded module; false when there is none.
  bool closeExternal();
  static void openMenu(const Value& = Value()) {}
  void downMenuVolume(const Value& = Value()) {}
  void upMenuVolume() {}
  void downMenuMusic(const Value& = Value()) {}
  void downMenuHome(const Value& = Value()) {}
  void loopMenu() {}
  // The level of every sound; the volume of the sound group "musics".
  static void eventSetVolume(double level = 100);
  static void eventSetVolumeMusic(double level = 100);
  void eventGoHome();

  // ---- The web view and the map-page protocol (ORVCore_Webview*.cpp) ----
  // One native web view at a time. Positions and sizes are in design units.
  struct WebviewRecord {
    std::shared_ptr<platform::WebView> target;  // the view shown, or null
    std::string link;
    bool googleMap = false;  // the map page is shown
    bool video = false;      // the video page is shown
    bool listener = false;   // the page's navigations are intercepted
    Value callbackClose;
    // Where the page that may call back came from ("scheme://host:port"); calls from a
    // view that shows anything else are refused.
    std::string origin;
    Value interception;
  };
  static WebviewRecord& webview();
  // With a link: shows the web view over the rectangle (width, height -1: the screen's)
  // and loads it, closing a shown one first with `force`; with "": closes it.
  static void openWebview(const std::string& link = "", double width = -1, double height = -1,
                          double x = 0, double y = -1, bool listener = true, bool force = true,
                          const Value& callbackClose = Value(), bool buttonClose = false);
  // The link with the values as an encoded query.
  static void openWebviewWithValues(const std::string& link, const Value& values, double width = -1,
                                    double height = -1, double x = 0, double y = -1,
                                    bool listener = true, bool force = true,
                                    const Value& callbackClose = Value());
  // Runs the page's script function `call` with each argument as a text; nothing when no
  // view is shown or the name is not a dotted path of names.
  static void sendWebview(const std::string& call, const std::vector<Value>& arguments = {});
  // The map page centred at lat, lng, with the calls [name, argument...] in its address.
  static void openWebGoogleMap(double lat, double lng, double zoom, const std::string& mode,
                               const Value& methods, double width = -1, double height = -1,
                               double x = 0, double y = -1, const Value& callbackClose = Value());
  static void openWebVideo(const std::string& id, double width = -1, double height = -1,
                           double x = 0, double y = -1);
  // The interception of the page's navigations: every one is cancelled; a "json:" one
  // from the page of ours runs the call of that name, when it is one of the page's calls.
  static void callWebview(const Value& event);
  static void callWebview_close(const Value& call);
  static void callWebview_downMark(const Value& call);
  // "scheme://host:port" of an address, in lower case; "" for one without "://".
  static std::string pageOrigin(const std::string& address);
  // A position "latitude-longitude" (either may be negative); false when it reads as none.
  static bool readPosition(const std::string& text, double& lat, double& lng);

 private:
  // The steps of an opening and a closing (ORVCore_Windows.cpp): the show step once the
  // window's pictures are in, the end of its slide in, and the hide step once it has slid up.
  void openWindow__show(const Value& window);
  void openWindow__endTransition(const Value& window);
  // `replaced`: another window takes its place, so scene changes stay refused.
  void closeWindowNow(const Value& window, const Value& param, bool replaced);
  void openWindow__hide(const Value& window);

 public:
  // ---- Scene table (the scene manager) ----
  // Name to scene object, in the table's order (home, way, bookmark, credits, search,
  // setting, step).
  RecordPtr listSceneByName = std::make_shared<platform::Record>();
  std::vector<ScenePtr> listScene;
  std::vector<Value> listSection;
  std::vector<ScenePtr> listHistoric;
  int actualHistoricPosition = -1;
  int valueLoadDesignAtOpening = 0;
  std::string actualMusic;
  // The slide states shared by every section and window, for a screen of that design size.
  RecordPtr statesSceneDefault;
  void defineSlideStates(double width, double height);

  // ---- Loading chain (instance state) ----
  double actualLoad = 0;
  int numberDesignDataLoad = 0;
  int numberDesignLoad = 0;

  // ---- Language (ORVCore_Helpers.cpp) ----
  // The current language code ("fr" at start).
  static std::string& actualLanguage();
  // The default configuration (a record).
  static Value& dataDefault();
  // The current language's texts of the configuration, or the French ones.
  static Value textByLanguage();

  // ---- Test tools ----
  // The log text of the traces (stays "": the traces write nothing).
  static std::string& valueTrace();
  static const std::string& valueTraceJump();

  // ---- Text markup (ORVCore_HelpersText.cpp) ----
  static std::string htmlText(const std::string& text);
  static std::string htmlRemove(const std::string& text);
  // A new style sheet on the field, with one class "." + name per entry of the record.
  static void htmlApply(const Value& field, const Value& styles);

  // ---- Time (ORVCore_HelpersTime.cpp) ----
  // A frame count written for 30 frames per second, at the current rate.
  static int byFps(double frames);
  // Whole days from time1 to time2 (milliseconds), a part of a day counting as one.
  static double getNumberOfDay(double time1, double time2);
  // Whether the weekly refresh {day (1 Sunday .. 7 Saturday), hour} lies between the two
  // moments (dates or milliseconds), in local time.
  static bool hasRefreshByWeek(const Value& startDate, const Value& endDate,
                               const Value& refreshDate);

  // ---- Version and paths (ORVCore_HelpersVersion.cpp) ----
  // The configuration requires a newer version than the data file's: its versionUpload is
  // not "" (nor 0) and, dotted versions compared part by part as whole numbers ("1.0" is
  // "1", "1.10" is past "1.9"), is above it; other values are compared as texts and ask
  // for an update when they differ. A missing versionUpload (or version) asks for one.
  static bool needsUpdate(const Value& versionUpload, const Value& version);
  // Shows the forced-update alert, whose answer is goUpload.
  static void uploadAlert();
  // Opens the store page and shows the update alert again.
  static void goUpload(const Value& answer = Value());
  static std::string byLanguage(const std::string& path);
  static Value getClass(const Value& object);

  // ---- Display (ORVCore_HelpersDisplay.cpp) ----
  // A smoothed copy of clip (its child `image` holding a loaded picture), the picture fitted
  // to size {width, height} by its limiting side, added to target as its `image`.
  static void addCloneBitmap(const Value& clip, const Value& target, const Value& size);
  // Centres the section's `_Scene` on the stage when the section has a `_Screen`.
  static void checkAndDefine(const Value& section);

  // ---- Traces and tests (ORVCore_HelpersTrace.cpp) ----
  static void t(const std::string& text);
  static void ti(const std::string& text, bool condition);
  static void tr();
  static void tError(const std::string& operation, const std::string& text);
  // Takes the shell's test layer `_Tests` off the display.
  static void defineTest();
  static void startTest() {}
  static void downTestAction() {}
  static void addTestButton() {}
  // ---- Default configuration: fetch and merge (ORVCore_Config*.cpp, DefaultMerge.cpp) ----
  // Fetches the server's configuration and merges it into the stored copy; callback runs
  // after the merge, callbackFail after the fallback (the stored copy unchanged, or the
  // shipped one merged when nothing is stored). Launch elements.
  static void getDefaultValuesAndDefine(const platform::Value& callback,
                                        const platform::Value& callbackFail);
  // Merges the configuration held in dataDefault into the stored copy; callback runs once
  // no picture download is pending. The stored copy is replaced only when the merge is
  // complete.
  static void defineDefaultValues(const platform::Value& callback);
  // Starts the deferred picture queue (once, at the end of loading).
  static void loadImageFromList();
  // The current language's values of the configuration, or the French ones.
  static platform::Value valuesByLanguage();
  // The picture loader's global error function: the built-in alert. Nothing stored is
  // cleared: the next merge downloads again every configured picture that is missing.
  static void errorBitmapLoad();
  // Stores dataDefault (its values' date as milliseconds); false when it cannot be written.
  static bool storeDefault();
  // A circuit id that may name a folder under "ways/" and stored keys: not "", "." or "..",
  // no slash, backslash, control character or markup.
  static bool isSafeWayId(const std::string& id);
  // The way entry of configuration `config` whose id is `id`, or nothing.
  static platform::Value wayEntryOf(const platform::Value& config, const std::string& id);
  // Makes dataWays[id] available, then runs call; a circuit not downloaded, or whose way
  // description cannot be read, runs nothing (traced).
  static void loadWay(const std::string& id, const platform::Value& call);
  // Every downloaded circuit's way description, then call (also when some cannot be read,
  // and at once when none is downloaded).
  static void loadAllWay(const platform::Value& call);
  // Stores listUserScore and listUserScoreByName under their own keys.
  static void saveUsers();
  // A circuit whose package is now in its folder: listed as downloaded and its consulted
  // steps emptied, both stored (its entry's `obsolete` is the caller's).
  static void recordWayInstalled(const std::string& id);
  // The packages a run cut short installed without recording them, recorded now in what
  // is stored (read before the configuration is fetched).
  static void recordInstalledWays();

  // The language entries in the order of their `numero`.
  static platform::Value& listLanguage();
  // A deferred picture waiting for the end of loading.
  struct ImageToLoad {
    std::string path;   // address
    std::string key;    // entry key
    std::string value;  // field name
    std::string save;   // previous local path, or ""
  };
  static std::vector<ImageToLoad>& listImagesToLoad();
  // Way id -> field name -> local path of a deferred picture that is present.
  static std::shared_ptr<platform::Record>& listImagesIsLoad();
  // Picture downloads of the merge under way, and what runs when none is left.
  struct DefaultLoad {
    int number = 0;
    platform::Value callback;
  };
  static DefaultLoad& dataDefaultLoad();
  // Way descriptions of downloaded circuits by id.
  static std::shared_ptr<platform::Record>& dataWays();
};

}  // namespace orv
