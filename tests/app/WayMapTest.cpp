// The circuit's world map and plans in the real guide: the map page opened in the headless
// web view with its calls in order, re-centred, its mark taps answered; plans shown in the
// picture viewer with their markers, their selector and their marker taps.
#include <gtest/gtest.h>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/WayDescription.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/value/Record.h"
#include "support/GoldenPicture.h"
#include "support/StepSession.h"

using orv::ORVCore;
using orv::ORVWay;
using platform::Value;

namespace {

class WayMapTest : public app_test::StepSession {
 protected:
  void SetUp() override { rt().add<platform::WebViewHost>(views); }
  ORVWay& way() { return *std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay()); }
  // The calls of the map page's address after "?googlemap=1", one "name=arguments" each.
  std::vector<std::string> mapCalls() {
    auto view = views->shown();
    if (!view || view->loads().empty()) return {};
    std::string link = view->loads().back();
    std::vector<std::string> out;
    std::size_t at = link.find("&");
    while (at != std::string::npos) {
      const std::size_t next = link.find('&', at + 1);
      out.push_back(
          link.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
      at = next;
    }
    return out;
  }
  // A tap on a button of the footer, or of the header's inner face.
  void tapFooter(const char* name) {
    // Once the footer has come up (a footer change slides it down and up again).
    const Value button = orv::ORVFooter::listButtonByName()->at(name);
    ASSERT_TRUE(guide().runUntil(
        [&] {
          auto* d = display(button);
          const platform::Rect r = d ? d->getBounds(nullptr) : platform::Rect{};
          return d && d->stage() && r.y + r.height <= platform::Stage::current().stageHeight();
        },
        60))
        << name;
    tapClip(button);
    guide().run(5);
  }
  void tapHeader(const char* name) {
    // Once a title change has slid back.
    ASSERT_TRUE(guide().runUntil([] { return orv::ORVHeader::isButtonEnabled(); }, 60)) << name;
    tapClip(orv::clipValueAt(orv::ORVHeader::innerHeader(), {"_Info", name}));
    guide().run(5);
  }
  // A mark's call-back from the page.
  bool tapMark(const std::string& arguments) {
    return views->shown()->injectNavigation(
        url("/json:%7B%22call%22:%22downMark%22,%22arguments%22:%22" + arguments + "%22%7D"));
  }
  void tapHome() {
    tapHeader("_ButtonHome");
    ASSERT_TRUE(guide().runUntil(
        [&] { return core().actualSceneName() == "home" && !core().openingUnderWay; }, 300));
  }
  // The circuit opened from home; its first step opens by itself.
  void openOnItsFirstStep(const std::string& id) {
    auto home = std::dynamic_pointer_cast<orv::ORVHome>(ORVCore::sceneHome());
    way().applyWay(home->listWayById->at(id));
    ASSERT_TRUE(guide().runUntil([&] { return shownStep() == "s1"; }, 300)) << id;
  }
  std::string shownStep() {
    return core().actualSceneName() == "step" && step().isActive && !core().isLocked() &&
                   step().numberLoad == 0
               ? kaLIpe::textOf(step().actualStepData.get("id"))
               : "";
  }
  static platform::DisplayObjectContainer* markers() {
    auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(viewerHolder());
    return holder ? dynamic_cast<platform::DisplayObjectContainer*>(
                        holder->getChildByName("list").get())
                  : nullptr;
  }
  // Every record of a description, weakly.
  static std::vector<std::weak_ptr<platform::Record>> recordsUnder(const Value& node) {
    std::vector<std::weak_ptr<platform::Record>> out;
    auto record = node.as<platform::Record>();
    if (!record) return out;
    out.push_back(record);
    for (const std::string& key : record->keys())
      for (auto& inner : recordsUnder(record->at(key))) out.push_back(std::move(inner));
    return out;
  }
  std::shared_ptr<platform::HeadlessWebViewHost> views =
      std::make_shared<platform::HeadlessWebViewHost>();
};

TEST_F(WayMapTest, TheMapPageGetsItsCallsInOrder) {
  startGuide();
  installCircuit("remparts");
  installCircuit("vieilleville");
  auto mark = [](const std::string& way, const char* image, int n) {
    const std::string id = "s" + std::to_string(n);
    return "addMark=|||" + std::string(image) + "|1||downMark%2C" + way + "-" + id + "|" + id;
  };
  auto centre = [](const Value& position) {
    double lat = 0, lng = 0;
    EXPECT_TRUE(ORVCore::readPosition(kaLIpe::textOf(position), lat, lng));
    return "setMap=" + platform::numberToText(lat) + "|" + platform::numberToText(lng);
  };

  // The old town: no path, no personal positions.
  openCircuit("vieilleville");
  tapFooter("_map");
  ASSERT_TRUE(views->shown());
  auto calls = mapCalls();
  ASSERT_EQ(calls.size(), 9u) << "setMap, ID, imageFolder and six marks";
  EXPECT_EQ(calls[0], centre(way().dataWay.get("localisation").get("Parametres").get("initial")) +
                          "|17|roadmap|1");
  EXPECT_EQ(calls[1], "ID=vieilleville");
  EXPECT_EQ(calls[3], mark("vieilleville", "mark_vieilleville.png", 1));
  EXPECT_EQ(orv::ORVFooter::actualFooterName(), "map_no_positionAll");
  tapHeader("_ButtonReturn");
  EXPECT_FALSE(views->shown());
  // A plan whose path is there, even empty, has it drawn.
  way().dataWay.get("localisation").get("Parametres").set("path", "");
  orv::ORVInterfaces::openMap(Value());
  calls = mapCalls();
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[3], "setPath=|%23EB6A08|6");
  orv::ORVHeader::downReturn(Value(), true);
  guide().run(5);

  // Home, then the ramparts: their first step opens by itself. From the step screen: centred
  // on the step's mark, its mark active, the path drawn, the personal positions offered.
  tapHome();
  openOnItsFirstStep("remparts");
  const Value initial = way().dataWay.get("localisation").get("Parametres").get("initial");
  tapFooter("_map");
  calls = mapCalls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[0], centre(ORVWay::getStepByIdInLocalisation(Value("s1")).get("position")) +
                          "|16|roadmap|1");
  EXPECT_EQ(calls[1], "ID=remparts");
  EXPECT_EQ(calls[2].rfind("imageFolder=", 0), 0u);
  EXPECT_EQ(calls[3], "setPath=|%23EB6A08|6");
  EXPECT_EQ(calls[4], mark("remparts", "mark_active.png", 1));
  for (int n = 2; n <= 5; ++n) EXPECT_EQ(calls[3 + n], mark("remparts", "mark_remparts.png", n));
  EXPECT_EQ(orv::ORVFooter::actualFooterName(), "map");
  // Its mark s3 tapped on the page: the navigation is kept from going on, the map closes and
  // that step opens.
  EXPECT_FALSE(tapMark("remparts-s3"));
  ASSERT_TRUE(guide().runUntil([&] { return shownStep() == "s3"; }, 300));
  EXPECT_FALSE(views->shown());

  // Back on the circuit screen: centred on the circuit, the step read there seen (the one
  // opened from the map is not), none active.
  tapHeader("_ButtonReturn");
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "way" && way().isActive && !core().isLocked(); },
      300));
  tapFooter("_map");
  calls = mapCalls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[0], centre(initial) + "|16|roadmap|1");
  EXPECT_EQ(calls[4], mark("remparts", "mark_seen.png", 1));
  EXPECT_EQ(calls[5], mark("remparts", "mark_remparts.png", 2));
  EXPECT_EQ(calls[6], mark("remparts", "mark_remparts.png", 3));
  // Re-centred: the page's setMap.
  tapFooter("_map");  // the map footer's own button: centre
  ASSERT_FALSE(views->shown()->scripts().empty());
  EXPECT_NE(views->shown()->scripts().back().find("setMap"), std::string::npos);
  EXPECT_FALSE(tapMark("remparts-s2"));
  ASSERT_TRUE(guide().runUntil([&] { return shownStep() == "s2"; }, 300));
  EXPECT_FALSE(views->shown());

  // Then home and the other circuit.
  const auto ramparts = recordsUnder(way().dataWay);
  tapHome();
  openCircuit("vieilleville");
  EXPECT_EQ(kaLIpe::textOf(way().actualWay.get("id")), "vieilleville");
  // Once the guide has ended, nothing of either description is held.
  const auto town = recordsUnder(way().dataWay);
  restartKeepingStorage();
  for (const auto& record : ramparts) EXPECT_TRUE(record.expired());
  for (const auto& record : town) EXPECT_TRUE(record.expired());
}

TEST_F(WayMapTest, AStepOpenedFromTheMapEndsWithTheStepScreenWhenTheCircuitChanges) {
  startGuide();
  installCircuit("remparts");
  installCircuit("vieilleville");
  openOnItsFirstStep("remparts");
  const auto description = recordsUnder(way().dataWay);
  // The map from the step screen; another step of the circuit tapped on it, and the circuit
  // screen asked for while the page still slides.
  orv::ORVInterfaces::openMap(Value());
  ASSERT_TRUE(views->shown());
  EXPECT_FALSE(tapMark("remparts-s3"));
  ASSERT_TRUE(guide().runUntil([&] { return shownStep() == "s3"; }, 300));
  core().openScene("way");
  ASSERT_TRUE(guide().runUntil(
      [&] { return core().actualSceneName() == "way" && way().isActive && !core().isLocked(); },
      300));
  openCircuit("vieilleville");
  guide().run(30);
  EXPECT_EQ(kaLIpe::textOf(way().actualWay.get("id")), "vieilleville");
  EXPECT_FALSE(step().isPageShown()) << "no page is built behind the circuit screen";
  EXPECT_TRUE(step().listVignette.empty());
  // Once the guide has ended, nothing of the first circuit's description is held.
  restartKeepingStorage();
  for (const auto& record : description) EXPECT_TRUE(record.expired());
}

// The old town's goldsmiths lead to the ramparts' watchtower. The map opened there is the
// ramparts' map: centred on the watchtower, whose mark is the active one, the ramparts' gate
// read before seen; its marks open the ramparts' steps.
TEST_F(WayMapTest, TheMapOfAStepOfAnotherCircuitIsThatCircuitsMap) {
  startGuide();
  installCircuit("remparts");
  installCircuit("vieilleville");
  // The ramparts first: their gate opens by itself, and counts as read.
  openOnItsFirstStep("remparts");
  tapHome();
  openCircuit("vieilleville");
  tapStep("s5");
  ASSERT_TRUE(guide().runUntil([&] { return shownStep() == "s5"; }, 300));
  tapFooter("_target");
  const auto onRamparts = [&](const char* id) {
    return shownStep() == id && kaLIpe::textOf(step().actualWay.get("id")) == "remparts";
  };
  ASSERT_TRUE(guide().runUntil([&] { return onRamparts("s2"); }, 300));
  ASSERT_EQ(kaLIpe::textOf(way().actualWay.get("id")), "vieilleville");

  tapFooter("_map");
  ASSERT_TRUE(views->shown());
  const auto calls = mapCalls();
  ASSERT_EQ(calls.size(), 9u) << "setMap, ID, imageFolder, setPath and five marks";
  double lat = 0, lng = 0;
  ASSERT_TRUE(ORVCore::readPosition(
      kaLIpe::textOf(orv::WayDescription::markOfStep(ORVCore::dataWays()->at("remparts"), "s2")
                         .get("position")),
      lat, lng));
  EXPECT_EQ(calls[0], "setMap=" + platform::numberToText(lat) + "|" + platform::numberToText(lng) +
                          "|16|roadmap|1");
  EXPECT_EQ(calls[1], "ID=remparts");
  EXPECT_EQ(calls[3], "setPath=|%23EB6A08|6");
  auto mark = [](const char* image, int n) {
    const std::string id = "s" + std::to_string(n);
    return "addMark=|||" + std::string(image) + "|1||downMark%2Cremparts-" + id + "|" + id;
  };
  EXPECT_EQ(calls[4], mark("mark_seen.png", 1));
  EXPECT_EQ(calls[5], mark("mark_active.png", 2));
  for (int n = 3; n <= 5; ++n) EXPECT_EQ(calls[3 + n], mark("mark_remparts.png", n));
  // Its own mark keeps the step; another opens that step of the ramparts.
  EXPECT_FALSE(tapMark("remparts-s2"));
  guide().run(20);
  EXPECT_TRUE(onRamparts("s2"));
  EXPECT_FALSE(views->shown());
  tapFooter("_map");
  EXPECT_FALSE(tapMark("remparts-s4"));
  ASSERT_TRUE(guide().runUntil([&] { return onRamparts("s4"); }, 300));
}

// A step of the river walk shown over the ramparts' circuit screen (as a search result opens
// it): its plans, the mill's with its marker active; the riverside plan's markers preview
// and open the river walk's steps.
TEST_F(WayMapTest, ThePlansOfAStepOfAnotherCircuitAreThatCircuitsPlans) {
  startGuide();
  installCircuit("remparts");
  installCircuit("rives");
  openOnItsFirstStep("remparts");
  openStep("rives", "s3");
  ASSERT_EQ(kaLIpe::textOf(way().actualWay.get("id")), "remparts");
  orv::ORVInterfaces::openMap(Value());
  auto& s = step();
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  EXPECT_FALSE(views->shown()) << "no world map of the ramparts";
  EXPECT_TRUE(s.hasPicturePlan);
  ASSERT_TRUE(markers());
  EXPECT_EQ(markers()->numChildren(), 1) << "the mill's plan";
  guide().run(5);
  // The riverside plan from the selector; its second marker's preview opens the wash-house.
  auto* buttons = dynamic_cast<platform::DisplayObjectContainer*>(
      orv::clipAt(orv::ORVHeader::innerHeader(), {"_Numero", "_Contain"}));
  ASSERT_TRUE(buttons);
  ASSERT_EQ(buttons->numChildren(), 2);
  tapClip(Value(buttons->getChildAt(0)));
  ASSERT_TRUE(guide().runUntil(
      [&] { return markers() && markers()->numChildren() == 5 && !core().isLocked(); }, 300));
  guide().run(5);
  auto marker = markers()->getChildAt(1);
  const platform::Rect r = marker->getBounds(nullptr);
  guide().host().tap(guide().host().frame() + 1, {r.x + r.width / 2, r.y + r.height / 2});
  guide().run(20);
  EXPECT_EQ(kaLIpe::textOf(orv::ORVFooter::step().get("idWay")), "rives");
  EXPECT_EQ(kaLIpe::textOf(orv::ORVFooter::step().get("idStep")), "s2");
  tapClip(orv::ORVFooter::step());
  ASSERT_TRUE(guide().runUntil(
      [&] { return shownStep() == "s2" && kaLIpe::textOf(step().actualWay.get("id")) == "rives"; },
      300));
}

TEST_F(WayMapTest, PlansShowTheirMarkersAndTheirSelector) {
  startGuide();
  installCircuit("rives");
  openCircuit("rives");
  orv::ORVInterfaces::openMap(Value());
  auto& s = step();
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  guide().run(5);
  EXPECT_TRUE(ORVWay::hasPlanOpen());
  EXPECT_TRUE(s.hasPicturePlan);
  EXPECT_EQ(orv::ORVFooter::actualFooterName(), "mapUnity");
  ASSERT_TRUE(markers());
  EXPECT_EQ(markers()->numChildren(), 5);
  auto numero = orv::clipAt(orv::ORVHeader::innerHeader(), {"_Numero", "_Contain"});
  auto* buttons = dynamic_cast<platform::DisplayObjectContainer*>(numero);
  ASSERT_TRUE(buttons);
  ASSERT_EQ(buttons->numChildren(), 2);
  EXPECT_TRUE(kaLIpe::readMember(Value(buttons->getChildAt(0)), "active").toBool());
  EXPECT_FALSE(kaLIpe::readMember(Value(buttons->getChildAt(1)), "active").toBool());
  // Two quick taps keep a plan; a pinch zooms it.
  tapDesign(320, 300);
  guide().run(3);
  tapDesign(320, 300);
  guide().run(5);
  EXPECT_TRUE(s.isPictureShown());

  // A marker tapped: the footer's preview of its step, whose tap opens the step.
  auto marker = markers()->getChildAt(1);
  const platform::Rect r = marker->getBounds(nullptr);
  guide().host().tap(guide().host().frame() + 1, {r.x + r.width / 2, r.y + r.height / 2});
  guide().run(20);
  tapClip(orv::ORVFooter::step());
  ASSERT_TRUE(guide().runUntil(
      [&] {
        return core().actualSceneName() == "step" &&
               kaLIpe::textOf(step().actualStepData.get("id")) == "s2" && !core().isLocked();
      },
      300));
  EXPECT_FALSE(s.isPictureShown());

  // From s3, its own plan (the mill) with its marker active.
  openStep("rives", "s3", 1);
  orv::ORVInterfaces::openMap(Value());
  ASSERT_TRUE(guide().runUntil([&] { return s.isPictureShown() && !core().isLocked(); }, 300));
  EXPECT_EQ(markers()->numChildren(), 1);
}

}  // namespace
