#pragma once
// What the static class Tools keeps, held by the runtime: one per run.

#include <memory>
#include <string>

#include "insert/Tools.h"
#include "insert/ZipQueue.h"

namespace platform {
class ConnectivityMonitor;
class Fetcher;
class ZipExtraction;
}  // namespace platform

namespace orv {

struct ToolsState {
  ToolsState();
  static ToolsState& current();

  Tools::TraceRoot root;
  bool created = false;

  // Connectivity.
  std::weak_ptr<platform::ConnectivityMonitor> monitor;
  bool connected = false;
  Tools::ConnectionCallback connectionChange;
  std::string orientation;  // "" until set

  // Downloads: the last `time` stamp sent, so each request gets a fresh one.
  double lastTimeStamp = 0;

  // The extraction slot: one extraction at a time.
  struct Extraction {
    std::string id;
    std::string target;
    Tools::IdCallback load;
    Tools::ProgressCallback progress;
    Tools::IdCallback error;
    std::shared_ptr<platform::ZipExtraction> running;
  } extraction;

  std::shared_ptr<ZipQueue> queue;

  // Social network: the initialised flag, one slot per flow, the user record.
  bool facebookInitialised = false;
  struct LogIn {
    Tools::Callback success, fail, cancel;
    bool listening = false;
  } logIn;
  struct Profile {
    Tools::Callback success, cancel;
    bool avatar = false;
    bool listening = false;
  } profile;
  struct Feed {
    Tools::Callback success, fail, cancel;
    bool listening = false;
  } feed;
  struct Photo {
    Tools::Callback success, cancel;
    bool listening = false;
  } photo;
  struct Invite {
    Tools::Callback success, cancel;
    bool listening = false;
  } invite;
  std::shared_ptr<platform::Record> facebookUser = std::make_shared<platform::Record>();
};

}  // namespace orv
