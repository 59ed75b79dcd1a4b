// The set-up around the loading chain: the runtime's classes and the services before
// loading, then, once the graphics movie is in, the layers, the screen metrics, the design
// engine, the slide states and the stored data.
#include <cmath>

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreLayers.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "QZZ/QUIZMain.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/Visual/PixelTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/graphics/DrawClasses.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/net/NetClasses.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "plug/ResponsiveTools.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// The runtime's drawing and net classes, the quiz's class and the movie decoder, once.
void prepareRuntime() {
  // Comes before the services and the graphics movie, which may need these classes. The quiz class
  // is registered only if its name is not yet known, so a second call does not register it again.
  auto& rt = platform::Runtime::current();
  platform::registerDrawClasses(rt.classes());
  platform::registerNetClasses(rt.classes());
  if (!rt.classes().contains("QUIZMain")) qzz::QUIZMain::registerClass(rt.classes());
  platform::MovieDecoder::install(rt);
}

// A named child, as a member of the clip or by its name in the display list.
Value child(const Value& parent, const char* name) {
  // Members are tried first and the display list second, so a layer is found whether the movie
  // exposes it as a property or only as a named child.
  const Value found = readMember(parent, name);
  return found.isNothing() ? clipValueAt(parent, {name}) : found;
}

// A stored value, or the default when nothing is stored.
Value stored(const char* key, Value byDefault) {
  // Covers both a missing link and a key never written, so a first start gets usable defaults
  // instead of nothing.
  const Value value = ORVCore::Web() ? ORVCore::Web()->GetShareVar(key) : Value();
  return value.isNothing() ? byDefault : value;
}

}  // namespace

// The first stage of the set-up, before any graphics are loaded. It must precede
// defineValuesBeforeLoad, which uses Misc, Paper and File without creating them.
void ORVCore::defineValuesFirst() {
  prepareRuntime();
  // The launch parameters are read before the services, because each service is created with the
  // root taken from them.
  const Value params = dataParams();
  sceneInit() = readMember(params, "scene");
  root() = readMember(params, "root");
  stage() = readMember(params, "stage");

  const Value link = root();
  Misc() = kaLIpe::MiscTools::create(link);
  // Constants receives the same objects as the core, here and for WEB below, so code going through
  // either one shares a single instance.
  Constants::MISC() = Misc();
  Assist() = kaLIpe::AssistFactory::create(link);
  Web() = kaLIpe::WebLink::create(link);
  Constants::WEB() = Web();
  Paper() = kaLIpe::PaperTools::create(link);
  File() = kaLIpe::FileProcess::create(link);
  Sound() = kaLIpe::SoundProcess::create(link);
  Pixel() = kaLIpe::PixelTools::create(link);

  File()->saveBitmaps = false;
  File()->setExtensionList("Bitmap", Value(platform::makeList({"png", "jpg"})));
  // Set once for the whole File service, so a picture that fails to load is reported in one place
  // whichever scene asked for it.
  File()->globalFonctionError = Value(platform::Function::make0([] { errorBitmapLoad(); }));
  Tools::setActualOrientation("portrait");
}

// Converts the stage from pixels to the units of the graphics movie. A stage of 1080 x 1920 with a
// reference width of 540 gives a ratio of 2 and a design of 540 x 960. The design width thus
// equals the reference, and only the height varies with the screen. At 480 dpi, a full width of
// 1080 gives 360 dp and 2.25 inches.
ORVCore::RecordPtr ORVCore::screenMetrics(double stageWidth, double stageHeight, double fullWidth,
                                          double fullHeight, double dpi, double referenceWidth) {
  (void)fullHeight;
  // Written as negated comparisons so that NaN is refused along with zero and negative sizes. Each
  // of these values is a divisor here or in later steps, and the caller stops loading on the null
  // result.
  if (!(stageWidth > 0) || !(stageHeight > 0) || !(referenceWidth > 0) || !(dpi > 0)) {
    tError("defineValuesBeforeLoad",
           "the stage (" + platform::numberToText(stageWidth) + " x " +
               platform::numberToText(stageHeight) + "), its density or the reference width (" +
               platform::numberToText(referenceWidth) + ") is not positive: no screen metrics");
    return nullptr;
  }
  const double ratio = stageWidth / referenceWidth;
  return platform::makeRecord({
      {"stageWidth", stageWidth / ratio},
      {"stageHeight", stageHeight / ratio},
      {"ratio", ratio},
      {"widthInit", stageWidth},
      {"heightInit", stageHeight},
      {"dpWide", fullWidth * 160 / dpi},
      {"inchesWide", fullWidth / dpi},
  });
}

// The second stage, run once the graphics movie is in. It returns false when the movie or the
// stage cannot be measured, and does so before the engine is created, so the caller must not go on
// with loading after a false.
bool ORVCore::defineValuesBeforeLoad() {
  auto& layer = CoreLayers::current();
  layer.sceneRoot = child(child(sceneInit(), "_Scene"), "Root");
  layer.scene = child(layer.sceneRoot, "_Scene");
  auto* sceneClip = kaLIpe::displayOf(layer.scene);
  // The width of _Screen is the reference for every measure below, so a movie without it cannot be
  // laid out at all.
  auto* reference = kaLIpe::displayOf(child(layer.scene, "_Screen"));
  if (!sceneClip || !reference) {
    tError("defineValuesBeforeLoad", "the graphics movie has no _Scene with a _Screen");
    platform::Runtime::current().trace().write(
        "ORVCore: the graphics movie has no _Scene with a _Screen; loading stops");
    return false;
  }

  // Touch points: one touch with an id per finger.
  auto& stageObject = platform::Stage::current();
  const RecordPtr metrics = screenMetrics(
      stageObject.stageWidth(), stageObject.stageHeight(), stageObject.fullScreenWidth(),
      stageObject.fullScreenHeight(), stageObject.screenDPI(), reference->width());
  if (!metrics) {
    platform::Runtime::current().trace().write(
        "ORVCore: the stage or the graphics movie's _Screen has no size; loading stops");
    return false;
  }

  // The engine receives the services made by defineValuesFirst and is published only once its
  // fields are filled.
  auto engine = plug::ResponsiveTools::create(layer.scene);
  engine->PaperTools = Value(Paper());
  engine->FileProcess = Value(File());
  engine->isForced = true;
  engine->pathRoot = ORVBridge::pathRoot();
  Responsive() = engine;

  Misc()->setStandardPrototype();
  Tools::fileZipQueueParam()->put("removeAllAtError", true);

  // The layers are looked up from the outside in, each from a parent found just before. Moving a
  // line above its parent's would search in an empty value.
  layer.back = child(layer.scene, "_Back");
  layer.layers = child(layer.scene, "_Layers");
  layer.backgrounds = child(layer.layers, "_Backgrounds");
  layer.sections = child(layer.layers, "_Sections");
  layer.contains = child(layer.layers, "_Contains");
  layer.windows = child(layer.layers, "_Windows");
  layer.interfaces = child(layer.scene, "_Interfaces");
  layer.splash = child(layer.scene, "_Splash");
  ORVInterfaces::setHeader(child(layer.interfaces, "_Header"));
  ORVInterfaces::setFooter(child(layer.interfaces, "_Footer"));

  pathDefault() = getPath(readMember(dataParams(), "modulePath").toText(), pathDefault());

  layer.screen = metrics;
  // The outer clip is enlarged by one ratio on both axes, so shapes keep their proportions and
  // everything inside can be placed in design units. With the ratio of 2 above, a clip at x 100
  // appears at 200 pixels.
  const double ratio = metrics->at("ratio").toNumber();
  if (auto* outer = kaLIpe::displayOf(sceneInit())) {
    outer->setScaleX(ratio);
    outer->setScaleY(ratio);
  }
  engine->setScreenSize(reference->width(), reference->height(), 1, true);
  engine->setScreenSize(0, 0, ratio);

  // The slide distances are taken in design units, not pixels, because the sections move inside
  // the clip that has just been scaled.
  const double width = metrics->at("stageWidth").toNumber();
  const double height = metrics->at("stageHeight").toNumber();
  defineSlideStates(width, height);

  prepareWindows();
  defineDesignBeforeLoad();

  if (auto* hide = clipAt(layer.windows, {"_Hide"})) hide->setVisible(false);
  const Value contain = readMember(layer.splash, "contain");
  // The splash animations are held on their first frame. A name that is missing, or is not a movie
  // clip, is passed over.
  for (const char* name : {"_Loader", "_Animation"})
    if (auto* clip =
            dynamic_cast<platform::MovieClip*>(kaLIpe::displayOf(readMember(contain, name))))
      clip->gotoAndStop(Value(1));

  // From here on the stored data replaces the empty state. Each default has the type its readers
  // expect, so the first start works on an empty list, record or text. The downloaded list and
  // dataConsultation are both in place before recordInstalledWays is called.
  listWayDownloaded() = stored("listWayDownloaded", Value(std::make_shared<platform::List>()));
  dataConsultation() = stored("dataConsultation", Value(std::make_shared<platform::Record>()));
  recordInstalledWays();
  listUserScore() = stored("listUserScore", Value(std::make_shared<platform::Record>()));
  listUserScoreByName() = stored("listUserScoreByName", Value(std::make_shared<platform::List>()));
  lastUserScore() = stored("lastUserScore", "");
  return true;
}

// Builds the positions that scenes slide between. The names are a direction followed by "Close",
// as openScene and its transition compose them, so renaming a key here means changing them too.
// With a width of 540, leftClose is x -540 and rightClose x 540, just outside the view. Each close
// state names one axis, which leaves the other untouched, while open sets both back to 0.
void ORVCore::defineSlideStates(double width, double height) {
  statesSceneDefault = platform::makeRecord({
      {"open", Value(platform::makeRecord({{"x", 0}, {"y", 0}}))},
      {"openX", Value(platform::makeRecord({{"x", 0}}))},
      {"openY", Value(platform::makeRecord({{"y", 0}}))},
      {"leftClose", Value(platform::makeRecord({{"x", -width}}))},
      {"rightClose", Value(platform::makeRecord({{"x", width}}))},
      {"upClose", Value(platform::makeRecord({{"y", -height}}))},
      {"downClose", Value(platform::makeRecord({{"y", height}}))},
      {"transition", "Natural"},
  });
}

}  // namespace orv
