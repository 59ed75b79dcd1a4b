// The core's class table, its construction and the access to its static state.
#include "ORVrun/ORVCore.h"

#include "ORVrun/CoreDataFiles.h"
#include "ORVrun/CoreLayers.h"
#include "ORVrun/CoreServices.h"
#include "ORVrun/CoreStoredData.h"
#include "insert/Constants.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "plug/SceneInterface.h"

namespace orv {

using platform::Value;

// Gives the static accessors of the core their storage and describes ORVCore in a class table. The
// state is split over four holders, for services, display layers, data files and stored data, each
// fetched from the current runtime through its own current(). Most accessors return references
// into these holders, so callers read and replace values through the same function, and a change
// is seen by whoever asks next in that runtime.
CoreServices& CoreServices::current() {
  return platform::Runtime::current().get<CoreServices>();
}
CoreLayers& CoreLayers::current() {
  return platform::Runtime::current().get<CoreLayers>();
}
CoreDataFiles& CoreDataFiles::current() {
  return platform::Runtime::current().get<CoreDataFiles>();
}
CoreStoredData& CoreStoredData::current() {
  return platform::Runtime::current().get<CoreStoredData>();
}

// Only the paths and values are filled from built-in tables; the images, texts, design and footer
// records get nothing here and must be assigned elsewhere before use.
CoreDataFiles::CoreDataFiles()
    : dataPath(ORVCore::builtInPaths()), dataValues(ORVCore::builtInValues()) {}

// Lists and records start as empty containers, so code can read or add to them before anything has
// been restored from storage. The dataActual values are not set here and keep their own defaults.
CoreStoredData::CoreStoredData()
    : listWayDownloaded(std::make_shared<platform::List>()),
      dataConsultation(std::make_shared<platform::Record>()),
      listUserScore(std::make_shared<platform::Record>()),
      listUserScoreByName(std::make_shared<platform::List>()),
      lastUserScore(""),
      listCookiesCleanable(std::make_shared<platform::List>()) {}

// Both the table and its properties are function statics, so registration happens once, on the
// first call, and is finished before that call returns. Later calls only hand back the same table.
const platform::ClassInfo& ORVCore::staticClassInfo() {
  static platform::ClassInfo info("ORVCore", &Object::staticClassInfo(), "", true);
  // The lambda exists for its side effect; its result merely gives the static something to hold.
  // It needs no capture because info is static, but info has to be declared above it.
  static const bool built = [] {
    using C = ORVCore;
    // Each property is registered with a getter alone. A getter runs at every read, so it gives
    // the core's present state and not a copy from registration.
    info.prop<C>("isPaused", [](C& c) { return c.isPaused(); });
    info.prop<C>("isLocked", [](C& c) { return c.isLocked(); });
    info.prop<C>("isOpening", [](C& c) { return c.isOpening(); });
    info.prop<C>("sectionEnable", [](C& c) { return c.sectionEnable(); });
    info.prop<C>("actualSceneName", [](C& c) { return c.actualSceneName(); });
    info.prop<C>("actualLoad", [](C& c) { return c.actualLoad; });
    info.prop<C>("scenes", [](C& c) { return Value(c.scenes()); });
    info.prop<C>("actualScene", [](C& c) { return Value(c.actualScene()); });
    info.prop<C>("actualSection", [](C& c) { return c.actualSection(); });
    return true;
  }();
  (void)built;
  return info;
}

// Use this instead of make_shared alone, which would leave Constants::CORE() pointing at the
// former core or at none.
std::shared_ptr<ORVCore> ORVCore::create() {
  auto core = std::make_shared<ORVCore>();
  Constants::CORE() = core;
  return core;
}

ORVCore::ORVCore() = default;
ORVCore::~ORVCore() = default;

// Returned by value, unlike the accessors below: the caller shares ownership while holding it but
// cannot replace the stored instance this way.
std::shared_ptr<ORVCore> ORVCore::instance() {
  return CoreServices::current().instance;
}
Value& ORVCore::dataParams() {
  return CoreServices::current().dataParams;
}
Value& ORVCore::root() {
  return CoreServices::current().root;
}
Value& ORVCore::stage() {
  return CoreServices::current().stage;
}
std::string& ORVCore::pathDefault() {
  return CoreServices::current().pathDefault;
}

// The service accessors return the stored pointer itself, so assigning to one installs or removes
// a service. The pointer can be empty; getDefault, for one, tests Paper() before using it.
std::shared_ptr<kaLIpe::MiscTools>& ORVCore::Misc() {
  return CoreServices::current().misc;
}
std::shared_ptr<kaLIpe::AssistFactory>& ORVCore::Assist() {
  return CoreServices::current().assist;
}
std::shared_ptr<kaLIpe::WebLink>& ORVCore::Web() {
  return CoreServices::current().web;
}
std::shared_ptr<kaLIpe::PaperTools>& ORVCore::Paper() {
  return CoreServices::current().paper;
}
std::shared_ptr<kaLIpe::FileProcess>& ORVCore::File() {
  return CoreServices::current().file;
}
std::shared_ptr<kaLIpe::SoundProcess>& ORVCore::Sound() {
  return CoreServices::current().sound;
}
std::shared_ptr<kaLIpe::PixelTools>& ORVCore::Pixel() {
  return CoreServices::current().pixel;
}
std::shared_ptr<plug::ResponsiveTools>& ORVCore::Responsive() {
  return CoreServices::current().responsive;
}

// The layer accessors return dynamic values, not typed pointers, so the caller has to convert them
// before using them as display objects.
Value& ORVCore::sceneInit() {
  return CoreLayers::current().sceneInit;
}
Value& ORVCore::sceneRoot() {
  return CoreLayers::current().sceneRoot;
}
Value& ORVCore::scene() {
  return CoreLayers::current().scene;
}
Value& ORVCore::back() {
  return CoreLayers::current().back;
}
Value& ORVCore::layers() {
  return CoreLayers::current().layers;
}
Value& ORVCore::backgrounds() {
  return CoreLayers::current().backgrounds;
}
Value& ORVCore::sections() {
  return CoreLayers::current().sections;
}
Value& ORVCore::contains() {
  return CoreLayers::current().contains;
}
Value& ORVCore::windows() {
  return CoreLayers::current().windows;
}
Value& ORVCore::interfaces() {
  return CoreLayers::current().interfaces;
}
Value& ORVCore::splash() {
  return CoreLayers::current().splash;
}
Value& ORVCore::tests() {
  return CoreLayers::current().tests;
}

std::shared_ptr<platform::Record>& ORVCore::screen() {
  return CoreLayers::current().screen;
}

bool ORVCore::isPad() {
  return isPadScreen(screen());
}

// The null test comes first, so missing metrics count as not a pad. The limit is strict: a width
// of 4 gives false, 4.5 gives true.
bool ORVCore::isPadScreen(const RecordPtr& metrics) {
  return metrics && metrics->at("inchesWide").toNumber() > 4;
}

// Reads the stage height at each call, independently of the record used by isPad. 999 counts as
// short, 1000 does not.
bool ORVCore::isPhoneShort() {
  return platform::Stage::current().fullScreenHeight() < 1000;
}

// Assigning here swaps the whole record; code that kept the earlier pointer goes on reading the
// old one. Changing fields inside the record is seen by both.
ORVCore::RecordPtr& ORVCore::dataPath() {
  return CoreDataFiles::current().dataPath;
}
ORVCore::RecordPtr& ORVCore::dataValues() {
  return CoreDataFiles::current().dataValues;
}
ORVCore::RecordPtr& ORVCore::dataImages() {
  return CoreDataFiles::current().dataImages;
}
ORVCore::RecordPtr& ORVCore::dataTexts() {
  return CoreDataFiles::current().dataTexts;
}
ORVCore::RecordPtr& ORVCore::dataDesign() {
  return CoreDataFiles::current().dataDesign;
}
ORVCore::RecordPtr& ORVCore::dataFooter() {
  return CoreDataFiles::current().dataFooter;
}

Value& ORVCore::listWayDownloaded() {
  return CoreStoredData::current().listWayDownloaded;
}
Value& ORVCore::dataConsultation() {
  return CoreStoredData::current().dataConsultation;
}
Value& ORVCore::listUserScore() {
  return CoreStoredData::current().listUserScore;
}
Value& ORVCore::listUserScoreByName() {
  return CoreStoredData::current().listUserScoreByName;
}
Value& ORVCore::lastUserScore() {
  return CoreStoredData::current().lastUserScore;
}
Value& ORVCore::dataActualWayInfo() {
  return CoreStoredData::current().dataActualWayInfo;
}
Value& ORVCore::dataActualWay() {
  return CoreStoredData::current().dataActualWay;
}
Value& ORVCore::dataActualStep() {
  return CoreStoredData::current().dataActualStep;
}
Value& ORVCore::dataActualPage() {
  return CoreStoredData::current().dataActualPage;
}
// A typed list pointer, unlike the dynamic values above, so callers can use it as a list without
// converting it.
ORVCore::ListPtr& ORVCore::listCookiesCleanable() {
  return CoreStoredData::current().listCookiesCleanable;
}

}  // namespace orv
