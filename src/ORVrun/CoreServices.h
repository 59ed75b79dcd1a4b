/*
 * Gathers the core instance, the launch values and the shared helpers in one record per run,
 * reached through current(). The helper classes are only declared, which is enough for shared_ptr
 * members and keeps their headers out of this one.
 */
#pragma once
// The core's handles and services, held by the runtime: one set per run.

#include <memory>
#include <string>

#include "platform/value/Value.h"

namespace kaLIpe {
class AssistFactory;
class FileProcess;
class MiscTools;
class PaperTools;
class PixelTools;
class SoundProcess;
class WebLink;
}  // namespace kaLIpe
namespace plug {
class ResponsiveTools;
}

namespace orv {

class ORVCore;

struct CoreServices {
  static CoreServices& current();

  // Owns the core, whereas the launch elements made by coreStep hold it weakly.
  std::shared_ptr<ORVCore> instance;
  platform::Value dataParams = platform::Value::null();
  platform::Value root = platform::Value::null();
  platform::Value stage = platform::Value::null();
  std::string pathDefault = "ORV";

  std::shared_ptr<kaLIpe::MiscTools> misc;
  std::shared_ptr<kaLIpe::AssistFactory> assist;
  std::shared_ptr<kaLIpe::WebLink> web;
  std::shared_ptr<kaLIpe::PaperTools> paper;
  std::shared_ptr<kaLIpe::FileProcess> file;
  std::shared_ptr<kaLIpe::SoundProcess> sound;
  std::shared_ptr<kaLIpe::PixelTools> pixel;
  std::shared_ptr<plug::ResponsiveTools> responsive;
};

}  // namespace orv
