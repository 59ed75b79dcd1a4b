#include "ORVrun/interfaces/ORVFooter.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"

namespace orv {

using platform::Value;

namespace {
struct FooterState {
  Value footer = Value::null(), parent = Value::null();
  bool isOpen = true;
  std::string actualMode;
  std::shared_ptr<platform::Record> buttons = std::make_shared<platform::Record>();
};
FooterState& state() {
  return platform::Runtime::current().get<FooterState>();
}
}  // namespace

Value& ORVFooter::footer() {
  return state().footer;
}
Value& ORVFooter::parent() {
  return state().parent;
}
bool& ORVFooter::isOpen() {
  return state().isOpen;
}
std::string& ORVFooter::actualMode() {
  return state().actualMode;
}
std::shared_ptr<platform::Record>& ORVFooter::listButtonByName() {
  return state().buttons;
}

void ORVFooter::open(bool value, bool) {
  if (value == isOpen()) return;
  isOpen() = value;
  if (auto* bar = kaLIpe::displayOf(parent())) bar->setVisible(value);
}

// Until the bar's own layout is there: the mode's buttons shown at their slots, counted
// from each edge.
void ORVFooter::change(const std::string& mode) {
  const Value definition = ORVCore::dataFooter()->at(mode);
  if (definition.isNothing()) return;
  actualMode() = mode;
  const Value buttons = kaLIpe::readMember(footer(), "buttons");
  auto* holder = kaLIpe::containerOf(buttons);
  auto* bar = kaLIpe::displayOf(footer());
  if (!holder || !bar || !ORVCore::screen()) return;
  for (int i = 0; i < holder->numChildren(); ++i) holder->getChildAt(i)->setVisible(false);
  const double width = ORVCore::screen()->at("stageWidth").toNumber() / bar->scaleX();
  for (const std::string& key : kaLIpe::keysOf(definition)) {
    if (key.find("button") == std::string::npos) continue;
    const Value button = kaLIpe::readMember(kaLIpe::readMember(definition, key), "Parametres");
    auto clip = holder->getChildByName("_" + kaLIpe::textOf(kaLIpe::readMember(button, "form")));
    if (!clip) continue;
    const double slot = kaLIpe::readMember(button, "numero").toNumber() - 1;
    const bool left = kaLIpe::textOf(kaLIpe::readMember(button, "position")) != "right";
    clip->setX(left ? 48 + slot * 64 : width - 48 - slot * 64);
    clip->setVisible(true);
    const bool active = kaLIpe::textOf(kaLIpe::readMember(button, "state")) == "active";
    if (auto* select = dynamic_cast<platform::DisplayObjectContainer*>(clip.get()))
      if (auto mark = select->getChildByName("_Select")) mark->setAlpha(active ? 1 : 0);
  }
}

void ORVFooter::applyStateOnButton(const std::string& name, bool active) {
  const Value button = listButtonByName()->at("_" + name);
  auto alpha = [&](const char* part, double value) {
    if (auto* d = clipAt(button, {part})) d->setAlpha(value);
  };
  alpha("_Up", active ? 0 : 1);
  alpha("_Down", active ? 0 : 1);
  alpha("_Select", active ? 1 : 0);
}

}  // namespace orv
