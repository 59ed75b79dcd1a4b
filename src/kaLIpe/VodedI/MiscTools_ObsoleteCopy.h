#pragma once
// The legacy layer's older copy of the toolkit: the toolkit's operations run on the layer's
// own tables, registry, timers, carrier clips and links, with the older behaviour wherever
// it differs (most differences are settings of the toolkit's operations; the few older
// algorithms are here). The layer reaches these operations by name; nothing else uses it.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

class MiscTools_ObsoleteCopy : public MiscTools {
  PLATFORM_OBJECT(MiscTools_ObsoleteCopy)
 public:
  MiscTools_ObsoleteCopy();
  ~MiscTools_ObsoleteCopy() override;
  static std::shared_ptr<MiscTools_ObsoleteCopy> create() {
    return std::make_shared<MiscTools_ObsoleteCopy>();
  }
  // The object the root's list receives when the copy connects: the layer.
  void joinAs(const std::shared_ptr<platform::Object>& layer) { layer_ = layer; }

  // Toolkit operations the copy does not have.
  static bool lacks(std::string_view operation);
  // The name under which the layer offers a toolkit operation ("" when it has none).
  static std::string layerName(const std::string& operation);

  std::string TraceError(const Value& className, const Value& operation, const Value& lines,
                         const Value& show = true) override;
  Value RandomArray(const Value& list, const Value& remove = false,
                    const Value& avoid = Value::null(), const Value& count = 1) override;

  // The older algorithms.
  std::string TrimSpace(const Value& text);
  std::string CharacterLoop(const Value& text, const Value& size, const Value& separator,
                            const Value& from = "Debut");
  double NumberGoTo(const Value& from, const Value& to, const Value& speed = 10,
                    const Value& bump = 1);
  ListPtr OrderArray(const Value& list, const Value& choice = "Taille");
  void ShortLaunch_Alerte(const Value& = Value());
  void ShortLaunch_Modification(const Value& record = Value());
  // RandomWord from the given letters and NearSentence, each telling its steps (a letter
  // drawn, a word compared) to `onStep`.
  std::string randomWordBy(const Value& length, const List& alphabet,
                           const std::function<void()>& onStep) {
    return randomWord(length, alphabet, onStep);
  }
  Value nearSentenceBy(const Value& text, const Value& reference, const Value& tolerance,
                       const Value& margin, const std::function<void()>& onStep) {
    return nearSentence(text, reference, tolerance, margin, onStep);
  }
  // The framed error block's lines, and TotalChangeObject with the given path and
  // arithmetic steps.
  std::vector<std::string> framedBlock(const Value& className, const Value& operation,
                                       const Value& lines) {
    return framedError(className, operation, lines);
  }
  Value changeObjectBy(
      const Value& target, const Value& changes, const std::function<Value(const Value&)>& holderAt,
      const std::function<double(const Value&, const Value&, const Value&)>& apply) {
    return changeObject(target, changes, holderAt, apply);
  }

  // The walk of the clip and its descendants that carry members, the playing test's two
  // passes under a member of the given name, and one clip of a pause walk.
  void forEachNode(const Value& start, const std::function<void(const Value&)>& visit) {
    forEachMemberNode(start, visit);
  }
  void notePlayingAs(const Value& start, const std::string& key) { notePlaying(start, key); }
  void markPlayingAs(const Value& start, const std::string& key) { markPlayingTree(start, key); }
  void pauseOne(const Value& node, bool pausing) { pauseNode(node, pausing); }

 protected:
  Value scriptListEntry() override;
  bool offers(std::string_view operation) const override { return !lacks(operation); }
  std::vector<double> curvePercentages(const Value& curve) override;
  std::vector<double> morphValues(double start, double end, int steps,
                                  const std::vector<double>& curve) override;

 private:
  std::weak_ptr<platform::Object> layer_;
};

}  // namespace kaLIpe
