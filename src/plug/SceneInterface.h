#pragma once
// What every scene offers the core: its constant members, the section clip it builds in,
// and the operations the core calls in a fixed order (creation, marking, each opening and
// closing, the end of loading, pause and resume). The design engine marks the section at
// start and walks it at each opening and closing. Operations are also reached by name
// (the core calls some of them for every scene by name).

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/value/Object.h"

namespace plug {

class ResponsiveTools;

class SceneInterface : public platform::Object {
  PLATFORM_OBJECT(SceneInterface)
 public:
  ~SceneInterface() override;

  // ---- constant members ----
  virtual std::string name() const = 0;
  virtual std::string classSection() const = 0;
  virtual bool hasDefineDesign() const { return true; }
  virtual std::string labelMusic() const { return "stop"; }
  virtual bool hasSwip() const { return true; }
  virtual bool hasHeaderApply() const { return true; }

  // The scene's section, set by the core when it creates the scene.
  std::shared_ptr<platform::MovieClip> section;

  // ---- operations ----
  // Once, right after creation: the scene's own content and its input handlers.
  virtual void define() = 0;
  // Once, in the marking chain: marks the section (see markSection), then the texts.
  virtual void defineDesign() = 0;
  // Once, when loading reaches 100 %.
  virtual void defineValuesAfterLoad() {}
  // At each opening, before the scene's pictures load.
  virtual void defineOpenBeforeLoad() {}
  // At each opening, once the pictures are in.
  virtual void defineLoad() = 0;
  // True when the scene becomes active, false when another replaces it.
  virtual void enabled(bool state) = 0;
  // At each closing, after the section left the display.
  virtual void defineUnload() {}
  virtual void pause() {}
  virtual void resume() {}
  // Removes the scene's registry entries from the core.
  virtual void destroy() = 0;
  // The handlers registered in the core's press, release, move and loop registries.
  virtual void downSceneGlobal() {}
  virtual void upSceneGlobal() {}
  virtual void moveSceneGlobal() {}
  virtual void loopGlobal() {}

  // ---- optional operations (only some scenes have them) ----
  // Whether the scene has "defineUnloadFirst", "resumeByConnection" or "closeWebview".
  virtual bool offers(std::string_view operation) const;
  virtual void defineUnloadFirst() {}
  virtual void resumeByConnection(bool) {}
  virtual void closeWebview() {}

 protected:
  // The marking of the section: buildDesign with {design: the design name, calibrate: true}.
  void markSection(ResponsiveTools& engine, const std::string& designName);
};

}  // namespace plug
