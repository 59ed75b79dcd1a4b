// The footer's definitions: switching, the rebuild of the buttons with their slide, the
// states of the buttons and the queue of extra buttons.
#include <algorithm>

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/BarDisplay.h"
#include "ORVrun/interfaces/FooterState.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVWay.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::textOf;
using platform::DisplayObject;
using platform::Value;

namespace {

// One button of a definition.
struct Entry {
  // The numero counts places from 1, starting at the edge that position names; the state takes no
  // part in placing the button.
  std::string key, form, position, state, method;
  double numero = 1;
};

// Keeps just the keys that contain "button", so other members of a definition such as "values",
// which holds its id, give no entry.
std::vector<Entry> entriesOf(const Value& definition) {
  std::vector<Entry> out;
  for (const std::string& key : kaLIpe::keysOf(definition)) {
    if (key.find("button") == std::string::npos) continue;
    const Value p = readMember(readMember(definition, key), "Parametres");
    out.push_back({key, textOf(readMember(p, "form")), textOf(readMember(p, "position")),
                   textOf(readMember(p, "state")), textOf(readMember(p, "method")),
                   readMember(p, "numero").toNumber()});
  }
  return out;
}

// Counts the members that hold something, buttons or not; a key whose value is nothing is left
// out, so an emptied button lowers the count.
std::size_t filledEntries(const Value& definition) {
  std::size_t n = 0;
  for (const std::string& key : kaLIpe::keysOf(definition))
    if (!readMember(definition, key).isNothing()) ++n;
  return n;
}

std::string idOf(const Value& definition) {
  return textOf(readMember(readMember(readMember(definition, "values"), "Parametres"), "id"));
}

// With equal counts, it looks up each button of the next definition by key among the shown ones
// and compares form, position and method. A different state alone gives false, since change() then
// sets the states on the buttons already in place.
bool needsRebuild(const Value& shown, const Value& next) {
  if (filledEntries(shown) != filledEntries(next)) return true;
  const std::vector<Entry> before = entriesOf(shown);
  for (const Entry& e : entriesOf(next)) {
    auto same =
        std::find_if(before.begin(), before.end(), [&](const Entry& b) { return b.key == e.key; });
    if (same == before.end() || same->form != e.form || same->position != e.position ||
        same->method != e.method)
      return true;
  }
  return false;
}

Value buttonOf(const std::string& form) {
  return ORVFooter::listButtonByName()->at("_" + form);
}

// The method is written on the button clip itself. "active" selects the button and stops its
// pointer, "normal" does the reverse, and another state leaves look and pointer as they were.
void applyState(const Entry& e) {
  const Value button = buttonOf(e.form);
  if (!kaLIpe::displayOf(button)) return;
  kaLIpe::displayOf(button)->setAlpha(1);
  kaLIpe::writeMember(button, "method", e.method);
  if (e.state == "active") {
    BarDisplay::lookSelected(button, true);
    BarDisplay::setPointer(button, false);
  } else if (e.state == "normal") {
    BarDisplay::lookSelected(button, false);
    BarDisplay::setPointer(button, true);
  }
}

Value strip() {
  return readMember(ORVFooter::footer(), "buttons");
}

}  // namespace

// Picks the cheapest way to the named definition: nothing for an id already shown, new states when
// the buttons match, a direct rebuild when the bar is closed, and otherwise a slide out followed
// by the rebuild.
void ORVFooter::change(const std::string& value) {
  prevFooterName() = actualFooterName();
  const Value definition = ORVCore::dataFooter() ? ORVCore::dataFooter()->at(value) : Value();
  if (definition.isNothing() || idOf(definition) == actualId()) return;
  actualId() = idOf(definition);
  // Must be worked out before actualFooter() is overwritten, or the new definition would be
  // compared with itself.
  const bool rebuildNeeded = needsRebuild(actualFooter(), definition);
  actualFooter() = definition;
  actualFooterName() = value;
  if (!rebuildNeeded) {
    applyStates(definition);
    return;
  }
  if (!isOpen()) {
    rebuild();
    return;
  }
  // Buttons on their way out must not react; rebuild() gives the pointer back. It reads
  // actualFooter() when the slide ends, so it builds the definition that is current by then.
  BarDisplay::setPointer(footer(), false);
  BarDisplay::slideY(strip(), BarDisplay::height(clipValueAt(footer(), {"_Back"})), Value(-100),
                     [] { rebuild(); });
}

void ORVFooter::changeToPrev() {
  // A copy: change() rewrites the memory it is given.
  if (!prevFooterName().empty()) change(std::string(prevFooterName()));
}

// Clearing the flag makes a second call do nothing until a plan is opened again.
void ORVFooter::changeFromPlan() {
  if (!ORVWay::hasPlanOpen()) return;
  changeToPrev();
  ORVWay::hasPlanOpen() = false;
}

void ORVFooter::rebuild() {
  FooterState& s = FooterState::current();
  if (!s.isDefined) {
    // The buttons are taken out of the strip at the end of loading; the rebuild follows.
    s.rebuildPending = true;
    return;
  }
  // Every known button is taken off first, so those the new definition lacks do not stay in the
  // strip.
  for (const Value& button : listButton()) BarDisplay::takeOff(button);

  std::vector<Entry> entries = entriesOf(actualFooter());
  std::size_t index = 0;
  // Each queued button goes after the highest numero on its side. With 1 and 2 taken on the right,
  // the first added there gets 3 and the next 4, because each is pushed into entries before the
  // following one is placed.
  for (const ButtonAdd& add : listButtonsAdd()) {
    double highest = 0;
    for (const Entry& e : entries)
      if (e.position == add.position) highest = std::max(highest, e.numero);
    entries.push_back({"buttonAdd" + std::to_string(index++), add.form, add.position, add.state,
                       add.method, highest + 1});
  }
  // Queued buttons serve for one rebuild; the early return above leaves them waiting.
  listButtonsAdd().clear();

  auto* bar = kaLIpe::displayOf(footer());
  // Brings the stage width into the bar's own units: a stage of 1000 at scale 2 gives 500.
  const double width =
      ORVCore::screen() && bar ? ORVCore::screen()->at("stageWidth").toNumber() / bar->scaleX() : 0;
  for (const Entry& e : entries) {
    const Value button = buttonOf(e.form);
    DisplayObject* clip = kaLIpe::displayOf(button);
    if (!clip) continue;
    BarDisplay::putOnTop(button, strip());
    const DisplayObject* limit = BarDisplay::part(button, {"_Limit"});
    const double slot = limit ? limit->width() : clip->width();
    // With a width of 500 and slots of 50, right buttons 1 and 2 stand at 450 and 400, left ones
    // at 12.5 and 62.5. A position other than "right" counts from the left.
    clip->setX(e.position == "right" ? width - slot * e.numero : slot * (e.numero - 1) + slot / 4);
    applyState(e);
  }

  if (isOpen()) {
    BarDisplay::setPointer(footer(), true);
    BarDisplay::slideY(strip(), 0, Value(100));
  } else {
    // A closed bar needs no slide of its strip, which goes straight to its place before the whole
    // bar opens.
    if (auto* d = kaLIpe::displayOf(strip())) d->setY(0);
    open(true);
  }
}

void ORVFooter::applyStates(const Value& definition) {
  for (const Entry& e : entriesOf(definition)) applyState(e);
}

// Changes the look alone; pointer and method stay. The name comes without the leading "_".
void ORVFooter::applyStateOnButton(const std::string& name, bool active) {
  BarDisplay::lookSelected(listButtonByName()->at("_" + name), active);
}

// The button appears at the next rebuild; a change that only sets states leaves it in the queue.
void ORVFooter::addButtonNext(const std::string& form, const std::string& position,
                              const std::string& state, const std::string& method) {
  listButtonsAdd().push_back({form, position, state, method});
}

// Unlike applyStateOnButton, this takes the full key, with its "_" if it has one.
Value ORVFooter::getButton(const std::string& name) {
  return listButtonByName()->at(name);
}

}  // namespace orv
