#include "ORVrun/interfaces/ORVFooter.h"

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"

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

void ORVFooter::change(const std::string& mode) {
  const Value definition = ORVCore::dataFooter()->at(mode);
  if (definition.isNothing()) return;
  actualMode() = mode;
}

void ORVFooter::applyStateOnButton(const std::string&, bool) {}

}  // namespace orv
