#pragma once
// The guide on the headless host: the program's `guide --headless` and every test that
// starts the real application use it. It prepares a runtime for the guide (a stage of the
// asked size, headless device layers, online, the board's server in place of the shipped
// one), starts it through Main::launch and runs frames back to back on the virtual clock,
// waiting in real time only while a network request is out or a package is being
// extracted, so loads from the board land between two frames as they would on a device.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/HeadlessHost.h"

namespace platform {
class HeadlessConnectivityMonitor;
class HeadlessNativeAlert;
class Runtime;
}  // namespace platform

namespace orv {

class Main;
class ORVCore;

class HeadlessGuide {
 public:
  struct Options {
    int width = 375;
    int height = 667;
    // The board's server ("http://127.0.0.1:PORT"); "" keeps the address of data.xml.
    std::string board;
    bool online = true;
    // Real time a frame may wait for the network's replies.
    double networkWaitMs = 3000;
  };

  // On a runtime of its own (the program).
  explicit HeadlessGuide(const Options& options,
                         platform::RuntimeSettings settings = programSettings());
  // On a runtime that exists (a test's).
  HeadlessGuide(platform::Runtime& runtime, const Options& options);
  ~HeadlessGuide();

  // The settings of the program: the environment's folders, a virtual clock, quiet traces.
  static platform::RuntimeSettings programSettings();

  void start();
  // Runs frames, each after the replies of the requests under way (or the wait's end).
  void run(int frames);
  // Runs frames until the condition holds; answers it.
  bool runUntil(const std::function<bool()>& done, int maxFrames);
  // Real time a frame may wait for the network's replies from now on.
  void setNetworkWaitMs(double ms) { networkWaitMs_ = ms; }

  platform::HeadlessHost& host() { return *host_; }
  platform::Runtime& runtime() { return host_->runtime(); }
  platform::HeadlessNativeAlert& alerts() { return *alerts_; }
  platform::HeadlessConnectivityMonitor& connectivity() { return *connectivity_; }
  std::shared_ptr<ORVCore> core() const;
  const std::shared_ptr<Main>& document() const { return main_; }

 private:
  void prepare(const Options& options);
  void waitForNetwork();

  std::unique_ptr<platform::HeadlessHost> host_;
  std::shared_ptr<platform::HeadlessNativeAlert> alerts_;
  std::shared_ptr<platform::HeadlessConnectivityMonitor> connectivity_;
  std::shared_ptr<Main> main_;
  double networkWaitMs_ = 3000;
};

}  // namespace orv
