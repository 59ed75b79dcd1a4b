#pragma once
// What every screen shares: the template of the scene interface around the hooks each
// screen fills. Set-up (define: the section's mask and content clip, then the four
// handlers registered with the core for the screen's own name), marking (defineDesign),
// activation (enabled: the first-open step once, the open steps, start; or the close
// steps), tear-down (destroy: the four handlers removed). What a screen does inside its
// hooks comes with the screen.

#include <memory>
#include <string>

#include "plug/SceneInterface.h"

namespace orv {

class ORVCore;

class ScreenSkeleton : public plug::SceneInterface {
  PLATFORM_OBJECT(ScreenSkeleton)
 public:
  // Keeps the core (init).
  ScreenSkeleton();
  ~ScreenSkeleton() override;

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
  // Between enabled(true) and enabled(false).
  bool isActive = false;
  // Until the first activation.
  bool isOpening = true;
  // {header: true, footer: true}; nothing reads it.
  const platform::Value listInterface;

 protected:
  // The screen's label in its trace lines ("> HOME").
  virtual std::string traceLabel() const = 0;
  // Hooks of the template.
  virtual void defineValuesBeforeLoad();
  virtual void defineEvents();
  virtual void defineOpen();
  virtual void defineFirstOpen() {}
  virtual void defineClose() {}

  // The screen's traces, through the root's under its label (they write nothing).
  void t(const std::string& text) const;
  void tr() const;
  void tError(const std::string& operation, const std::string& text) const;
  std::shared_ptr<ORVCore> core() const { return core_.lock(); }

 private:
  void init();
  std::weak_ptr<ORVCore> core_;
};

}  // namespace orv
