#pragma once
// The progress service: named progress groups of weighted entries, each watching a number
// or a state of some object. Once per frame, while any group is counted, it works out each
// group's percentage and the overall one (`Load`), runs each group's `FonctionLoad`, and
// when a group reaches 100 runs its `FonctionEnd` and its entries' `FonctionFin`, drops
// the entries and locks the group (unless `constant`). Load controls are entries that a
// loader feeds through an updater function.
//
// Construction: `LoadProcess::create(link)`.

#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

class LoadProcess : public MiscTools {
  PLATFORM_OBJECT(LoadProcess)
 public:
  static std::shared_ptr<LoadProcess> create(const Value& link = Value::null());
  LoadProcess();
  ~LoadProcess() override;

  // Makes the group when absent (an existing group keeps its options); starts the loop.
  void NewLoadGroup(const Value& name, const Value& options = Value::null());
  // Sets the entry (replacing one of that name) in the group, made when needed and
  // unlocked. A record in the place of value, state, total or type is the entry's options
  // {Link, FonctionFin}, that place taking its default.
  void NewLoad(const Value& group, const Value& name, const Value& target,
               const Value& value = "Load", const Value& state = 100, const Value& total = 100,
               const Value& type = "quantity", const Value& options = Value::null());
  void RemoveLoad(const Value& group, const Value& name);
  // A load control {Load, Name} watched in the group, under the name with a random word
  // appended unless the options say `specific`. Answers its updater: for "constant" a
  // function of {Pourcentage}, for "instant" a function without arguments that completes it;
  // nothing for another type.
  Value AddLoadControl(const Value& group, const Value& name = "Load",
                       const Value& type = "constant", const Value& options = Value::null());

  // The overall percentage of the last frame.
  double Load = 0;
  // Group name to group {Parametres, Load, Entries}.
  RecordPtr Loads = std::make_shared<Record>();
  // Load control name to control {Load, Name}.
  RecordPtr LoadControls = std::make_shared<Record>();

 private:
  static void registerOperations(OperationTable<LoadProcess>& t);
  RecordPtr groupOf(const Value& name, bool create);
  void startLoop();
  void stopLoop();
  // One frame of the loop.
  void frame();
  // A group's percentage this frame; entries whose link has gone are dropped.
  double countGroup(platform::Record& group);
  void completeGroup(platform::Record& group);
  // The share of one entry, 0 to its total.
  double shareOf(const platform::Record& entry);

  bool looping_ = false;
  platform::Value loopListener_;
};

}  // namespace kaLIpe
