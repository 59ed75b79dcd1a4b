// The hooks through which a hosting module drives the application.
#include "ORVrun/ORVBridge.h"
#include "kaLIpe/Global/Values.h"

namespace orv {

namespace {
// Passes the events of a hosting module on to the hooks that the application has set; an unset
// hook is skipped, so events may arrive before registration. attachedToModule stores the start
// hook and runs it at once, and moduleIsInit runs that same hook again.
void call(const ORVBridge::Hook& hook) {
  if (hook) hook();
}
}  // namespace

void ORVBridge::moduleIsInit(const platform::Value& param) {
  const platform::Value path = kaLIpe::readMember(kaLIpe::readMember(param, "data"), "datapath");
  // Stored before the hook runs, so that the hook already sees the new path. Without a datapath
  // the former one stays.
  if (!path.isNothing()) pathRoot() = kaLIpe::textOf(path);
  call(callInit());
}

void ORVBridge::attachedToModule(Hook init) {
  callInit() = std::move(init);
  call(callInit());
}

void ORVBridge::eventHelp() {
  call(callHelp());
}

void ORVBridge::eventSetVolume(const platform::Value& param) {
  if (callSetVolume())
    callSetVolume()(kaLIpe::readMember(kaLIpe::readMember(param, "data"), "volume").toNumber());
}

void ORVBridge::eventSetVolumeOn() {
  if (callSetMusic()) callSetMusic()(25);
}

void ORVBridge::eventSetVolumeOff() {
  if (callSetMusic()) callSetMusic()(0);
}

void ORVBridge::eventPause() {
  call(callPause());
}
void ORVBridge::eventResume() {
  call(callResume());
}
void ORVBridge::eventHome() {
  call(callHome());
}
void ORVBridge::eventDestroy() {
  call(callDestroy());
}

}  // namespace orv
