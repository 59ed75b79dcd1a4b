/*
 * Both constructors end in prepare, which puts the headless alert and connectivity layers and the
 * board's address in place before start launches the document. Services of the runtime can still
 * be replaced between construction and start. From then on run moves one frame at a time, with
 * waitForNetwork ahead of each, and runUntil is built on it.
 */
#include "HeadlessGuide.h"

#include <cstdlib>

#include "Main.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/ToolsState.h"
#include "platform/core/Runtime.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/net/Fetcher.h"

namespace orv {

namespace {

platform::HeadlessOptions hostOptions(const HeadlessGuide::Options& options) {
  platform::HeadlessOptions host;
  host.width = options.width;
  host.height = options.height;
  return host;
}

}  // namespace

platform::RuntimeSettings HeadlessGuide::programSettings() {
  platform::RuntimeSettings settings = platform::RuntimeSettings::fromEnvironment();
  settings.virtualClock = true;
  // Only the variable's presence counts: GUIDE_TRACE set to an empty text also turns the traces
  // on.
  settings.quietTrace = std::getenv("GUIDE_TRACE") == nullptr;
  settings.randomSeed = 1;
  return settings;
}

HeadlessGuide::HeadlessGuide(const Options& options, platform::RuntimeSettings settings)
    : host_(std::make_unique<platform::HeadlessHost>(hostOptions(options), std::move(settings))) {
  prepare(options);
}

HeadlessGuide::HeadlessGuide(platform::Runtime& runtime, const Options& options)
    : host_(std::make_unique<platform::HeadlessHost>(runtime, hostOptions(options))) {
  prepare(options);
}

// The run ends with the core taken down, which also unloads the graphics movie.
HeadlessGuide::~HeadlessGuide() {
  // This runs before the members are destroyed, so the host and its runtime still exist while the
  // core is taken down. There may be no core, as when start was not called.
  if (auto core = Constants::CORE()) core->destroy();
}

void HeadlessGuide::prepare(const Options& options) {
  platform::Runtime& rt = runtime();
  networkWaitMs_ = options.networkWaitMs;
  alerts_ = std::make_shared<platform::HeadlessNativeAlert>();
  rt.add<platform::NativeAlert>(alerts_);
  connectivity_ = std::make_shared<platform::HeadlessConnectivityMonitor>(options.online);
  rt.add<platform::ConnectivityMonitor>(connectivity_);
  // Nothing leaves the machine: the board's server takes every address of the guide.
  ServiceSettings& settings = ServiceSettings::current();
  settings.CONNECTIVITY_PROBE_URL.clear();
  settings.useBoard(options.board);
}

void HeadlessGuide::start() {
  main_ = Main::launch(runtime());
}

void HeadlessGuide::waitForNetwork() {
  auto* fetcher = runtime().find<platform::Fetcher>();
  // A package being extracted is waited for too: its workers report on the loop.
  auto* tools = runtime().find<ToolsState>();
  // A fetcher or tools state that was not found counts as idle, so the frames are not held up by a
  // service the runtime does not have.
  auto idle = [fetcher, tools] {
    return (!fetcher || fetcher->http().activeCount() == 0) &&
           (!tools || !tools->extraction.running);
  };
  if (idle()) return;
  // Running out of time is no failure: the frame runs anyway and the next one waits again. With a
  // wait of 200 ms and a request that stays open, 10 frames take about 2 seconds.
  runtime().loop().pumpUntil(idle, networkWaitMs_);
}

void HeadlessGuide::run(int frames) {
  for (int i = 0; i < frames; ++i) {
    waitForNetwork();
    host_->run(1);
  }
}

bool HeadlessGuide::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    run(1);
  }
  // Asked once more, so that a condition met by the last frame counts.
  return done();
}

std::shared_ptr<ORVCore> HeadlessGuide::core() const {
  return Constants::CORE();
}

}  // namespace orv
