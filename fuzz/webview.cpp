// The web view's page calls on any address, as the guide meets them: the real guide runs
// on the headless host (offline, the shipped data), its map page is opened in the web view
// and the page navigates to the input. Every navigation is cancelled; a "json:" call of
// the page runs, or is refused with a trace that quotes a bounded part of it. After each
// input the view is closed again and the guide keeps running.
#include <memory>
#include <string>

#include "HeadlessGuide.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/device/HeadlessWebView.h"
#include "platform/display/DisplayObject.h"
#include "platform/net/Fetcher.h"
#include "support/FuzzRuntime.h"
#include "support/OfflineHttpClient.h"

using orv::ORVCore;

namespace {

// Kept to the end of the process: the classes it uses go before static objects would.
orv::HeadlessGuide* guide = nullptr;

std::shared_ptr<platform::HeadlessWebView> shownView() {
  auto* host = dynamic_cast<platform::HeadlessWebViewHost*>(&platform::WebViewHost::current());
  return host ? host->shown() : nullptr;
}

bool started() {
  return ORVCore::instance() && ORVCore::isOpenAndActivated() &&
         !kaLIpe::displayOf(ORVCore::splash())->parent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto settings = platform::RuntimeSettings::forTests(fuzz::workDir() / "guide");
  settings.packageDir = fuzz::shippedData();
  orv::HeadlessGuide::Options options;
  options.online = false;
  options.networkWaitMs = 200;
  guide = new orv::HeadlessGuide(options, settings);
  auto& rt = guide->runtime();
  rt.add<platform::Fetcher>(std::make_shared<platform::Fetcher>(
      std::make_shared<fuzz::OfflineHttpClient>(rt.loop()),
      platform::AddressResolver(rt.settings().packageDir, rt.settings().storageDir), rt.loop()));
  guide->alerts().settings().autoAnswer = "0";
  guide->start();
  if (!guide->runUntil(started, 900)) fuzz::fail("the guide did not start");
  rt.trace().startCapture();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string address(fuzz::textOf(data, size));
  ORVCore::openWebview("https://maps.example/map.html");
  auto view = shownView();
  fuzz::check(view != nullptr, "the map page did not open");
  fuzz::check(!view->injectNavigation(address), "a navigation of the page was not cancelled");
  guide->run(2);
  ORVCore::openWebview("");
  guide->run(1);
  fuzz::check(started(), "the guide stopped running");
  fuzz::checkTraces(guide->runtime());
  return 0;
}
