#pragma once
// What every scene shares: the template of the scene interface (set-up, activation, the
// four handlers registered with the core, tear-down) around the hooks each scene fills.
// The scenes' own content comes with each scene.

#include <memory>
#include <string>

#include "plug/SceneInterface.h"

namespace orv {

class ORVCore;

class SceneSkeleton : public plug::SceneInterface {
  PLATFORM_OBJECT(SceneSkeleton)
 public:
  SceneSkeleton();
  ~SceneSkeleton() override;

  void define() override;
  void defineDesign() override;
  void defineLoad() override {}
  void enabled(bool state) override;
  void destroy() override;
  virtual void start();
  virtual void loadDesign() {}
  virtual void unloadDesign() {}

  // The section's content clip (its `_Scene`), set by define.
  platform::Value scene = platform::Value::null();
  bool isActive = false;
  bool isOpening = true;

 protected:
  // The scene's label in its trace lines ("> HOME").
  virtual std::string traceLabel() const = 0;
  // Hooks of the template.
  virtual void defineValuesBeforeLoad();
  virtual void defineEvents();
  virtual void defineOpen();
  virtual void defineFirstOpen() {}
  virtual void defineClose() {}

  void t(const std::string& text) const;
  std::shared_ptr<ORVCore> core() const { return core_.lock(); }

 private:
  std::weak_ptr<ORVCore> core_;
};

}  // namespace orv
