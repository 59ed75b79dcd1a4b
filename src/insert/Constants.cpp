#include "insert/Constants.h"

#include <cmath>

#include "insert/ServiceSettings.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {

struct LayoutPair {
  const char* name;
  double pad;
  double phone;
};

constexpr LayoutPair kPairs[] = {
#define ORV_LAYOUT_ROW(name, pad, phone) {#name, pad, phone},
    ORV_LAYOUT_PAIRS(ORV_LAYOUT_ROW)
#undef ORV_LAYOUT_ROW
};

// What changes at run time lives with the runtime, so each run starts from the table.
struct Live {
  std::string applicationName = "Orvalis";
  bool hasBookmark = false;
  std::shared_ptr<platform::DisplayObject> stage;
  std::shared_ptr<platform::Stage> typedStage;
  std::shared_ptr<ORVCore> core;
  std::shared_ptr<kaLIpe::MiscTools> misc;
  std::shared_ptr<kaLIpe::WebLink> web;
};

Live& live() {
  return platform::Runtime::current().get<Live>();
}

}  // namespace

double Constants::layout(std::string_view name, bool isPad) {
  for (const LayoutPair& p : kPairs)
    if (name == p.name) return isPad ? p.pad : p.phone;
  return NAN;
}

std::vector<std::string> Constants::layoutNames() {
  std::vector<std::string> names;
  for (const LayoutPair& p : kPairs) names.emplace_back(p.name);
  return names;
}

const std::string& Constants::ID_FACEBOOK() {
  return ServiceSettings::current().ID_FACEBOOK;
}
const std::string& Constants::ID_GOOGLE_PLAY() {
  return ServiceSettings::current().ID_GOOGLE_PLAY;
}
const std::string& Constants::ID_APPLE() {
  return ServiceSettings::current().ID_APPLE;
}
const std::string& Constants::PUSH_APP_KEY() {
  return ServiceSettings::current().PUSH_APP_KEY;
}
const std::string& Constants::PUSH_APP_SECRET() {
  return ServiceSettings::current().PUSH_APP_SECRET;
}
const std::string& Constants::CREDITS_COPYRIGHT_URL() {
  return ServiceSettings::current().CREDITS_COPYRIGHT_URL;
}

std::string& Constants::APPLICATION_NAME() {
  return live().applicationName;
}
bool& Constants::HAS_BOOKMARK() {
  return live().hasBookmark;
}
void Constants::applyApplicationName(const platform::Value& name) {
  if (name.isText() && !name.asText().empty()) live().applicationName = name.asText();
}
void Constants::applyHasBookmark(const platform::Value& hasBookmark) {
  live().hasBookmark = !hasBookmark.isNothing() && platform::looseEquals(hasBookmark, 1);
}
std::shared_ptr<platform::DisplayObject>& Constants::STAGE() {
  return live().stage;
}
std::shared_ptr<platform::Stage>& Constants::_STAGE() {
  return live().typedStage;
}
std::shared_ptr<ORVCore>& Constants::CORE() {
  return live().core;
}
std::shared_ptr<kaLIpe::MiscTools>& Constants::MISC() {
  return live().misc;
}
std::shared_ptr<kaLIpe::WebLink>& Constants::WEB() {
  return live().web;
}

}  // namespace orv
