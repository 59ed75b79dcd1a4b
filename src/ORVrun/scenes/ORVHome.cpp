/*
 * Carries the home screen through its life, from finding its parts to letting go of its lines. The
 * list is rebuilt in defineOpenBeforeLoad while isOpening is set, and defineLoad then fits it
 * between header and footer. loopGlobal runs the long press that starts the delete mode and gives
 * the line pictures their regular pass. The title and banner are placed in ORVHeader's home
 * header, which the screen shares and does not own. At the end, destroy breaks the links between
 * entries and lines before it empties the maps that lead to them.
 */
#include "ORVrun/scenes/ORVHome.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

const platform::ClassInfo& ORVHome::staticClassInfo() {
  static platform::ClassInfo info("ORVHome", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

namespace {
// Held by the current runtime, so the static accessor works without a screen instance.
struct HomeState {
  bool isFirstOpen = false;
};
}  // namespace

bool& ORVHome::isFirstOpen() {
  return platform::Runtime::current().get<HomeState>().isFirstOpen;
}

bool ORVHome::offers(std::string_view operation) const {
  // Names the optional operations this screen answers to. The base class is not asked, so another
  // one has to be added here to be offered.
  return operation == "defineUnloadFirst" || operation == "closeWebview";
}

std::weak_ptr<ORVHome> ORVHome::weakSelf() {
  // shared_from_this needs a shared_ptr that already owns the screen, so this must not be called
  // from a constructor or destructor.
  return std::static_pointer_cast<ORVHome>(shared_from_this());
}

void ORVHome::defineValuesBeforeLoad() {
  ScreenSkeleton::defineValuesBeforeLoad();
  listScroll = screen::part(scene, {"_ListScroll"});
  maskScroll = screen::part(scene, {"_MaskScroll"});
  listStatic = screen::part(scene, {"_ListStatic"});
  if (auto* list = screen::display(listScroll)) list->setCacheAsBitmap(true);
  const auto& web = ORVCore::Web();
  // True only when storage can be reached and holds no such key; without the web link the start
  // does not count as the first.
  isFirstOpen() = web && web->GetShareVar("isFirstOpen").isNothing();
}

void ORVHome::defineEvents() {
  ScreenSkeleton::defineEvents();
  auto owner = core();
  if (!owner) return;
  auto weak = weakSelf();
  // The core keeps these handlers, so they hold the screen weakly and do nothing once it is gone.
  owner->addGlobalDown("downList", Value(platform::Function::make0([weak] {
                         if (auto self = weak.lock()) self->downList();
                       })),
                       name());
  owner->addGlobalUp("upList", Value(platform::Function::make0([weak] {
                       if (auto self = weak.lock()) self->upList();
                     })),
                     name());
  if (!listScroll.isNothing())
    owner->applyScroll("scrollingListScrollHome", listScroll,
                       Value(platform::makeRecord({{"x", false}, {"y", true}})), maskScroll,
                       name());
}

void ORVHome::defineDesign() {
  // The title first: the engine's end call may run inside the marking.
  const Value holder = screen::part(ORVHeader::home(), {"_Header"});
  // The title lives in the shared header, so it is created once and an existing one is kept as it
  // is.
  if (ORVHeader::homeTitle().isNothing() && !holder.isNothing()) {
    ORVHeader::homeTitle() = newClipIn(holder, "DesignHeaderHomeText");
    if (auto* title = screen::display(ORVHeader::homeTitle())) {
      const auto& at = ORVCore::isPad() ? Constants::DESIGN_HEADER_TITLE_POSITION_PAD
                                        : Constants::DESIGN_HEADER_TITLE_POSITION_PHONE;
      const double scale = screen::layout("DESIGN_HEADER_TITLE_SIZE");
      title->setScaleX(scale);
      title->setScaleY(scale);
      title->setX(at[0]);
      title->setY(at[1]);
    }
  }
  ScreenSkeleton::defineDesign();
}

void ORVHome::defineDesignAfterLoad() {
  const Value values = readMember(ORVCore::dataDefault(), "values");
  const std::string banner = screen::configText(
      readMember(values, ORVCore::isPad() ? "homeBannerPad" : "homeBannerPhone"));
  const Value holder = screen::part(ORVHeader::home(), {"_Header"});
  // With no banner configured, or no holder for it, the header stays as it is.
  if (banner.empty() || holder.isNothing()) return;
  // A package path or a picture the configuration's merge stored; an address as it is.
  const bool address = banner.rfind("http", 0) == 0;
  ORVCore::addLoadBitmapForScene(name(), holder, banner, "banner_side", false,
                                 address ? "link" : "local");
}

void ORVHome::defineOpenBeforeLoad() {
  // The lines are rebuilt only while isOpening is set; otherwise those already built are kept.
  if (isOpening) applyList();
}

void ORVHome::defineLoad() {
  fitPictures();
  const double width = screen::stageWidth();
  const double height = screen::stageHeight();
  // The banner and the title above it follow the stage's width.
  if (auto* banner = clipAt(ORVHeader::home(), {"_Header"}); banner && banner->width() > 0) {
    // Works from the present scale, so repeating it changes nothing: a banner 320 wide at scale
    // 0.5 on a 640 stage gets scale 1.
    const double scale = banner->scaleX() * width / banner->width();
    banner->setScaleX(scale);
    banner->setScaleY(scale);
  }
  const double top = ORVInterfaces::headerHeight();
  if (auto* list = screen::display(listScroll)) list->setY(top);
  if (auto* mask = screen::display(maskScroll)) {
    mask->setY(top);
    mask->setWidth(width);
    // The list shows between header and footer: 960 high with 90 and 70 taken leaves 800.
    mask->setHeight(height - top - ORVInterfaces::footerHeight());
  }
  const std::string advert = screen::configText(readMember(ORVCore::valuesByLanguage(), "advert"));
  // The advert needs an opening, a connection and a configured address; if one is missing, the web
  // view's header is hidden instead.
  if (isOpening && Tools::hasInternet() && !advert.empty())
    ORVCore::openWebview(advert, -1, -1, 0, -1, true, true, Value(), true);
  else
    screen::show(readMember(ORVHeader::webview(), "header"), false);
  if (auto* statics = screen::display(listStatic))
    statics->setY(height - ORVInterfaces::footerRealHeight());
  ORVHeader::isBookmarkMode() = false;
  const Value inner = readMember(ORVHeader::intern(), "header");
  screen::show(screen::part(inner, {"_Info", "_ButtonReturn"}), true);
  screen::show(screen::part(inner, {"_Info", "_ButtonHome"}), true);
  // Drops a press begun earlier, so its countdown cannot go on and start the delete mode after the
  // opening.
  dataPressList.active = false;
}

void ORVHome::defineOpen() {
  // Saved first, because the base call may change isOpening.
  const bool first = isOpening;
  ScreenSkeleton::defineOpen();
  // Forced, since an unforced pass does nothing while the list has not moved.
  if (!first) loopScrollWay(true);
}

void ORVHome::defineFirstOpen() {
  auto* title = screen::field(screen::part(ORVHeader::homeTitle(), {"_Title"}));
  if (!title) return;
  // With no title in the list the field is emptied.
  const auto texts = ORVInterfaces::textList("title");
  title->setText(texts.empty() ? "" : texts.front());
}

void ORVHome::destroy() {
  ScreenSkeleton::destroy();
  dropLines();
  // Entry and line hold each other, so clearing the map alone would leave both alive. This has to
  // come before the map is cleared, while the entries can still be reached.
  for (const std::string& id : listWayById->keys())
    if (auto record = listWayById->at(id).as<platform::Record>()) record->erase("clip");
  // The bookmarks line and its entry name each other.
  if (auto record = readMember(lineBookmark, "data").as<platform::Record>()) record->erase("clip");
  // Must come before lineBookmark is set to null, as the line is needed to remove its listener.
  if (const auto& misc = ORVCore::Misc(); misc && !lineBookmark.isNothing())
    misc->RemoveEvents(lineBookmark, Value(), Value(), "upLine");
  listWayById->map().clear();
  listDataDownloaded->map().clear();
  currentTargetDownload = currentTargetDelete = Value::null();
  currentDownLineEvent = currentDownLineLine = lineBookmark = Value::null();
}

void ORVHome::loopGlobal() {
  PressList& press = dataPressList;
  // While no finger is down the count stands still; it is not reset here.
  if (press.active && ORVCore::mouse().click && !isDeleteMode) {
    if (--press.time <= 0) {
      // Cleared before the mode changes, so one press starts it once.
      press.active = false;
      applyDeleteMode(true);
    }
  }
  // Called each frame without force, so it also picks up a list that moves after the finger has
  // left.
  loopScrollWay();
}

}  // namespace orv
