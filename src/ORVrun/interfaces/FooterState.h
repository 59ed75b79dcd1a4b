#pragma once
// What the footer bar keeps, held by the runtime: one per run.

#include <string>
#include <vector>

#include "ORVrun/interfaces/ORVFooter.h"
#include "platform/core/Runtime.h"

namespace orv {

struct FooterState {
  static FooterState& current() { return platform::Runtime::current().get<FooterState>(); }

  platform::Value footer = platform::Value::null(), parent = platform::Value::null(),
                  combo = platform::Value::null(), step = platform::Value::null();
  std::vector<platform::Value> listButton;
  std::shared_ptr<platform::Record> listButtonByName = std::make_shared<platform::Record>();
  bool isOpen = true;
  double yInit = -1;
  platform::Value actualFooter = platform::Value::null();
  std::string actualFooterName, prevFooterName, actualId;
  bool isMoving = false;
  std::vector<ORVFooter::ButtonAdd> listButtonsAdd;
  // defineValues has run; a rebuild asked before waits for it.
  bool isDefined = false;
  bool rebuildPending = false;
};

}  // namespace orv
