#pragma once
// The core as the footer actions and the web view meet it: its services and the seven
// scenes (their least operations note what they are asked), the bars' clips, the web view,
// alert, browser, mail and social layers of the headless device, a screen of ratio 2
// (384 x 667 design units) and a connection.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ORVrun/CoreServices.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVCredits.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessMailComposer.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessSocialNetwork.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/movie/MovieDomain.h"
#include "platform/movie/MovieFile.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "support/TestRuntime.h"

namespace app_test {

class CoreHostTest : public testing_support::RuntimeTest {
 protected:
  using Value = platform::Value;

  CoreHostTest() {
    platform::StageSettings settings;
    settings.width = 768;
    settings.height = 1334;
    platform::Stage::install(rt(), settings);
    rt().add<platform::WebViewHost>(views);
    rt().add<platform::NativeAlert>(alerts);
    rt().add<platform::Browser>(browser);
    rt().add<platform::MailComposer>(mail);
    rt().add<platform::SocialNetwork>(social);
    rt().add<platform::ConnectivityMonitor>(monitor);
    core = orv::ORVCore::create();
    orv::CoreServices::current().instance = core;
    // The program's main object, on which the services are made.
    auto main = clip("Main");
    main->setIsRoot(true);
    platform::Stage::current().addChild(main);
    orv::ORVCore::dataParams() = Value(platform::makeRecord({{"root", Value(main)}}));
    orv::ORVCore::defineValuesFirst();
    orv::Tools::create(orv::ORVRoot::traceRoot());
    loop().pumpUntil([] { return orv::Tools::hasInternet(); }, 2000);
    core->isOpening() = false;
    core->isPaused() = false;
    core->isLocked() = false;
    orv::ORVCore::screen() = platform::makeRecord(
        {{"stageWidth", 384}, {"stageHeight", 667}, {"ratio", 2}, {"inchesWide", 3}});
    orv::ORVCore::dataPath()->put("APIgoogleMap", "https://maps.example/map.html?googlemap=1");
    orv::ORVCore::dataPath()->put("APIvideoiOS", "https://video.example/video.html");
    core->statesSceneDefault = platform::makeRecord({
        {"open", Value(platform::makeRecord({{"x", 0}, {"y", 0}}))},
        {"leftClose", Value(platform::makeRecord({{"x", -384}}))},
        {"rightClose", Value(platform::makeRecord({{"x", 384}}))},
        {"transition", "Natural"},
    });
    sectionsLayer = clip("_Sections");
    orv::ORVCore::sections() = Value(sectionsLayer);
    addScene(home = std::make_shared<orv::ORVHome>());
    addScene(way = std::make_shared<orv::ORVWay>());
    addScene(step = std::make_shared<orv::ORVStep>());
    addScene(std::make_shared<orv::ORVSearch>());
    addScene(std::make_shared<orv::ORVSetting>());
    addScene(std::make_shared<orv::ORVCredits>());
    addScene(std::make_shared<orv::ORVBookmark>());
    orv::ORVCore::sceneHome() = home;
    orv::ORVCore::sceneWay() = way;
    orv::ORVCore::sceneStep() = step;
    core->actualSceneName() = "home";
    step->actualDirection = kUnread;
    buildBars();
    traces();
  }

  static std::shared_ptr<platform::MovieClip> clip(const std::string& name,
                                                   std::shared_ptr<platform::MovieClip> into = {}) {
    auto c = std::make_shared<platform::MovieClip>();
    c->setName(name);
    if (into) into->addChild(c);
    return c;
  }
  // A clip with a filled rectangle of that height (and width), as the bars' backs are.
  static std::shared_ptr<platform::MovieClip> block(const std::string& name, double height,
                                                    std::shared_ptr<platform::MovieClip> into) {
    auto c = clip(name, std::move(into));
    auto s = std::make_shared<platform::Shape>();
    s->graphics().beginFill(0x223344);
    s->graphics().drawRect(0, 0, 300, height);
    c->addChild(s);
    return c;
  }

  void addScene(const std::shared_ptr<orv::ScreenSkeleton>& scene) {
    scene->section = clip(scene->classSection());
    Value(scene->section).set("States", Value(core->statesSceneDefault));
    core->listSceneByName->put(scene->name(), Value(scene));
    core->listScene.push_back(scene);
  }

  // The header (home face 80 high; inner face scaled 2 with its information bar 45, the
  // contest bar's mode buttons 30 and its information row at 22 with a time field 25),
  // the web view's strip with its close bar (back 30, scaled 2), and the footer (back 50,
  // scaled 1.5) with the buttons the actions restyle.
  void buildBars() {
    auto interfaces = clip("_Interfaces");
    auto header = clip("_Header", interfaces);
    block("_Home", 80, header);
    auto intern = clip("_Intern", header);
    inner = clip("DesignHeaderIntern");
    inner->setScaleX(2);
    inner->setScaleY(2);
    clip("_Header", intern)->addChild(inner);
    Value(intern).set("header", Value(inner));
    block("_Back", 45, clip("_Info", inner));
    auto game = clip("_Game", inner);
    block("_Back", 30, clip("_Up", clip("_ButtonFree", clip("_Mode", game))));
    auto row = clip("_Info", game);
    row->setY(22);
    block("_Back", 25, clip("_Time", row));
    clip("_Numero", inner);
    auto strip = clip("_Webview", interfaces);
    clip("_Header", strip);
    auto bar = clip("DesignHeaderWebview");
    bar->setScaleY(2);
    block("_Back", 30, bar);
    Value(strip).set("header", Value(bar));
    auto footerHolder = clip("_Footer", interfaces);
    auto footerBar = clip("_Footer", footerHolder);
    footerBar->setScaleY(1.5);
    block("_Back", 50, footerBar);
    orv::ORVInterfaces::setHeader(Value(header));
    orv::ORVInterfaces::setFooter(Value(footerHolder));
    for (const char* name : {"_map_positions", "_bookmark", "_search"}) {
      auto button = clip(name);
      for (const char* part : {"_Up", "_Down", "_Select", "_Active"}) clip(part, button);
      orv::ORVFooter::listButtonByName()->put(name, Value(button));
    }
    // The footer's menu, from the guide's graphics movie.
    std::ifstream file(std::string(GUIDE_SOURCE_DIR) + "/data/ORV/data/graphics/Scene.gmovie");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    auto movie = platform::MovieFile::fromText(text, dir(), "Scene.gmovie");
    ASSERT_TRUE(movie.ok());
    platform::MovieDomain::of(rt()).admit(movie.library, rt());
    const Value menu(rt().classes().create("DesignFooterCombo"));
    menu.set("isOpen", false);
    orv::ORVFooter::combo() = menu;
  }

  // The menu the footer shows, as "ORVFooter.openCombo id title [text|picto, ...]", or
  // nothing when it is closed.
  std::vector<std::string> menuShown() {
    const Value menu = orv::ORVFooter::combo();
    if (!menu.get("isOpen").toBool()) return {};
    auto* title = dynamic_cast<platform::TextField*>(kaLIpe::displayOf(menu.get("_Title")));
    std::string lines;
    for (const Value& line : kaLIpe::childrenOf(menu.get("_List"))) {
      auto* text = dynamic_cast<platform::TextField*>(kaLIpe::displayOf(line.get("_Text")));
      auto* picto = dynamic_cast<platform::MovieClip*>(kaLIpe::displayOf(line.get("_Picto")));
      lines += (lines.empty() ? "" : ", ") + text->text() + "|" + picto->currentLabel();
    }
    return {"ORVFooter.openCombo " + kaLIpe::textOf(menu.get("id")) + " " + title->text() + " [" +
            lines + "]"};
  }
  // The call of the menu's line.
  Value menuCall(std::size_t index) {
    const auto lines = kaLIpe::childrenOf(orv::ORVFooter::combo().get("_List"));
    return index < lines.size() ? lines[index].get("entry").get("call") : Value();
  }

  // What the scenes' least operations were asked, in order; the step screen's page openings
  // first, read from its state (openPage sets the direction that is marked unread here).
  std::vector<std::string> least() {
    auto calls = std::exchange(orv::LeastCalls::current().calls, {});
    if (step && step->actualDirection != kUnread)
      calls.insert(calls.begin(), "ORVStep.openPage " + kaLIpe::textOf(step->actualWay.get("id")) +
                                      " " + kaLIpe::textOf(step->actualStepData.get("id")) +
                                      " page " + std::to_string(step->actualNumero) +
                                      " direction " + std::to_string(step->actualDirection));
    if (step) step->actualDirection = kUnread;
    // The circuit screen's map and plan, read from what they opened or sent.
    std::size_t maps = 0, centres = 0;
    for (const auto& view : views->views()) {
      for (const std::string& link : view->loads())
        maps += link.find("googlemap=1") != std::string::npos;
      for (const std::string& script : view->scripts())
        centres += script.find("setMap") != std::string::npos;
    }
    if (maps > mapsSeen_) calls.push_back("ORVWay.openWorldMap");
    if (centres > centresSeen_) calls.push_back("ORVWay.centerWorldMap");
    mapsSeen_ = maps;
    centresSeen_ = centres;
    if (std::exchange(orv::ORVWay::hasPlanOpen(), false)) calls.push_back("ORVWay.openPlan");
    return calls;
  }
  std::size_t mapsSeen_ = 0, centresSeen_ = 0;
  static constexpr int kUnread = 99;

  std::shared_ptr<platform::HeadlessWebViewHost> views =
      std::make_shared<platform::HeadlessWebViewHost>();
  std::shared_ptr<platform::HeadlessNativeAlert> alerts =
      std::make_shared<platform::HeadlessNativeAlert>();
  std::shared_ptr<platform::HeadlessBrowser> browser =
      std::make_shared<platform::HeadlessBrowser>();
  std::shared_ptr<platform::HeadlessMailComposer> mail =
      std::make_shared<platform::HeadlessMailComposer>();
  std::shared_ptr<platform::HeadlessSocialNetwork> social =
      std::make_shared<platform::HeadlessSocialNetwork>();
  std::shared_ptr<platform::HeadlessConnectivityMonitor> monitor =
      std::make_shared<platform::HeadlessConnectivityMonitor>(true);
  std::shared_ptr<orv::ORVCore> core;
  std::shared_ptr<platform::MovieClip> sectionsLayer, inner;
  std::shared_ptr<orv::ORVHome> home;
  std::shared_ptr<orv::ORVWay> way;
  std::shared_ptr<orv::ORVStep> step;
};

}  // namespace app_test
