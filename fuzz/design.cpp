// Design files on any text: the design stored, a screen of clips and text fields named
// after its entries (sub-entries inside their clip) marked and laid out at its opening,
// frames run for its states, then closed. Pictures are looked up in the shipped data.
#include <string>

#include "kaLIpe/Global/Values.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"
#include "support/FuzzRuntime.h"

using platform::Value;

namespace {

constexpr int kMaxClips = 60;

std::shared_ptr<platform::MovieClip> box(const std::string& name,
                                         const std::shared_ptr<platform::MovieClip>& parent) {
  auto clip = std::make_shared<platform::MovieClip>();
  clip->setName(name);
  clip->graphics().beginFill(0x3366CC);
  clip->graphics().drawRect(0, 0, 40, 20);
  clip->graphics().endFill();
  parent->addChild(clip);
  return clip;
}

// "_" and the key with its first letter in upper case: a name the key matches.
std::string instanceName(const std::string& key) {
  std::string name = "_" + key;
  if (name.size() > 1 && name[1] >= 'a' && name[1] <= 'z')
    name[1] = static_cast<char>(name[1] - 32);
  return name;
}

void addClips(const Value& entry, const std::shared_ptr<platform::MovieClip>& parent, int& made,
              int depth) {
  if (depth > 4) return;
  for (const std::string& key : kaLIpe::keysOf(entry)) {
    if (!plug::entry::isSubEntryKey(key) || made >= kMaxClips) continue;
    const Value sub = kaLIpe::readMember(entry, key);
    if (!sub.isRecord()) continue;
    ++made;
    auto clip = box(instanceName(key), parent);
    auto field = std::make_shared<platform::TextField>();
    field->setName(instanceName(key));
    field->setText("Vaudrac");
    parent->addChild(field);
    addClips(sub, clip, made, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input(fuzz::shippedData());
  platform::StageSettings settings;
  settings.width = 375;
  settings.height = 667;
  auto& stage = platform::Stage::install(input.rt(), settings);
  auto root = std::make_shared<platform::MovieClip>();
  root->setName("root1");
  root->setIsRoot(true);
  stage.addChild(root);
  auto scene = std::make_shared<platform::MovieClip>();
  scene->setName("_Scene");
  root->addChild(scene);
  auto engine = plug::ResponsiveTools::create(Value(scene));
  engine->setScreenSize(320, 568, 1, true);
  engine->setScreenSize(375, 667, 375.0 / 320.0);

  std::string error;
  const Value design =
      engine->XMLToObject(Value(std::string(fuzz::textOf(data, size))), "", &error);
  if (error.empty() && design.isRecord()) {
    engine->setDesign_load(design, Value::null(), "home");
    int made = 0;
    addClips(design, scene, made, 0);
    engine->buildDesign(Value(scene));
    engine->totalApplyDesign(Value(scene), true);
    for (int i = 0; i < 12; ++i) input.loop().stepFrame();
    engine->refreshDesign();
    input.loop().stepFrame();
    engine->totalApplyDesign(Value(scene), false);
    engine->cleanDesign(Value(scene));
    input.drain(5);
  }
  engine->RefreshAllEvents(false);
  return 0;
}
