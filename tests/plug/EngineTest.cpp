/*
 * Gives engine tests a stage with a root clip, a scene clip under it and an engine made on that
 * scene. The constructor builds them from the outside in, because the engine looks up the stage
 * and root through the clip it is handed. Designs go from XML text straight into the store without
 * a file, and time passes when a test steps the loop by frames.
 */
#include "EngineTest.h"

#include "kaLIpe/Global/Values.h"
#include "plug/DesignEntry.h"

namespace plug_test {

using platform::Value;

std::shared_ptr<platform::MovieClip> box(const std::string& name, double w, double h,
                                         const std::shared_ptr<platform::MovieClip>& parent,
                                         std::uint32_t color) {
  auto clip = std::make_shared<platform::MovieClip>();
  clip->setName(name);
  if (w > 0 && h > 0) {
    clip->graphics().beginFill(color);
    clip->graphics().drawRect(0, 0, w, h);
    clip->graphics().endFill();
  }
  if (parent) parent->addChild(clip);
  return clip;
}

EngineTest::EngineTest(int stageWidth, int stageHeight) {
  platform::StageSettings settings;
  settings.width = stageWidth;
  settings.height = stageHeight;
  platform::Stage::install(rt(), settings);
  root = box("root1", 0, 0);
  root->setIsRoot(true);
  stage().addChild(root);
  scene = box("_Scene", 0, 0, root);
  engine = ResponsiveTools::create(Value(scene));
}

EngineTest::~EngineTest() {
  engine->RefreshAllEvents(false);
}

void EngineTest::useScreen(double referenceWidth, double referenceHeight, double stageWidth,
                           double stageHeight) {
  // The reference size goes in first with the flag; then, for example, 1280 pixels against 640
  // give the ratio 2.
  engine->setScreenSize(referenceWidth, referenceHeight, 1, true);
  engine->setScreenSize(stageWidth, stageHeight, stageWidth / referenceWidth);
}

Value EngineTest::loadDesign(const std::string& xml, const std::string& name) {
  const Value data = engine->XMLToObject(Value(xml));
  engine->setDesign_load(data, Value::null(), Value(name));
  return data;
}

platform::Record& EngineTest::attributes(const std::string& key) {
  // The key must name an entry of the current design, since the record is dereferenced at once.
  return entry::ensureParameters(*kaLIpe::readMember(engine->design, key).as<platform::Record>());
}

void EngineTest::frames(int n) {
  for (int i = 0; i < n; ++i) loop().stepFrame();
}

}  // namespace plug_test
