/*
 * Makes scenes reachable by name: a single ClassInfo, filled on first use, maps names to the
 * constant members and operations of SceneInterface. A call by name casts the object to a scene
 * and runs the operation there, and an operation that only some scenes have is first checked
 * against offers. Scenes also get their shared marking step here, which hands their section to the
 * design engine.
 */
#include "plug/SceneInterface.h"

#include "plug/ResponsiveTools.h"

namespace plug {

using platform::Args;
using platform::Object;
using platform::Value;

namespace {

using Scene = SceneInterface;

// A pointer to a virtual member still dispatches on the object, so &Scene::define runs the
// concrete scene's own define. The two zeros declare that no argument is taken.
void operation(platform::ClassInfo& info, std::string_view name, void (Scene::*fn)()) {
  info.method(
      {name},
      [fn](Object& o, const Args&) {
        (static_cast<Scene&>(o).*fn)();
        return Value();
      },
      0, 0);
}

// The question to offers is put at each call, not at registration, because the class information
// is shared while the answer depends on the scene. A scene that does not offer the operation
// ignores the call.
void optionalOperation(platform::ClassInfo& info, std::string_view name, void (Scene::*fn)()) {
  // The lambda outlives this call, so it keeps its own copy of the name and not the view.
  std::string own(name);
  info.method(
      {name},
      [fn, own](Object& o, const Args&) {
        auto& scene = static_cast<Scene&>(o);
        if (scene.offers(own)) (scene.*fn)();
        return Value();
      },
      0, 0);
}

}  // namespace

const platform::ClassInfo& SceneInterface::staticClassInfo() {
  static platform::ClassInfo info("SceneInterface", &Object::staticClassInfo(), "plug");
  // Initialising this static runs the registrations exactly once; later calls return the filled
  // info.
  static const bool built = [] {
    info.prop<Scene>("name", [](Scene& s) { return s.name(); });
    info.prop<Scene>("classSection", [](Scene& s) { return s.classSection(); });
    info.prop<Scene>("hasDefineDesign", [](Scene& s) { return s.hasDefineDesign(); });
    info.prop<Scene>("labelMusic", [](Scene& s) { return s.labelMusic(); });
    info.prop<Scene>("hasSwip", [](Scene& s) { return s.hasSwip(); });
    info.prop<Scene>("hasHeaderApply", [](Scene& s) { return s.hasHeaderApply(); });
    info.prop<Scene>(
        "section", [](Scene& s) { return Value(s.section); },
        [](Scene& s, const Value& v) { s.section = v.as<platform::MovieClip>(); });
    operation(info, "define", &Scene::define);
    operation(info, "defineDesign", &Scene::defineDesign);
    operation(info, "defineValuesAfterLoad", &Scene::defineValuesAfterLoad);
    operation(info, "defineOpenBeforeLoad", &Scene::defineOpenBeforeLoad);
    operation(info, "defineLoad", &Scene::defineLoad);
    info.method(
        {"enabled"},
        [](Object& o, const Args& a) {
          static_cast<Scene&>(o).enabled(platform::arg(a, 0).toBool());
          return Value();
        },
        1, 1);
    operation(info, "defineUnload", &Scene::defineUnload);
    operation(info, "pause", &Scene::pause);
    operation(info, "resume", &Scene::resume);
    operation(info, "destroy", &Scene::destroy);
    operation(info, "downSceneGlobal", &Scene::downSceneGlobal);
    operation(info, "upSceneGlobal", &Scene::upSceneGlobal);
    operation(info, "moveSceneGlobal", &Scene::moveSceneGlobal);
    operation(info, "loopGlobal", &Scene::loopGlobal);
    optionalOperation(info, "defineUnloadFirst", &Scene::defineUnloadFirst);
    optionalOperation(info, "closeWebview", &Scene::closeWebview);
    info.method(
        {"resumeByConnection"},
        [](Object& o, const Args& a) {
          auto& scene = static_cast<Scene&>(o);
          // Written out because optionalOperation passes no argument; the check is the same.
          if (scene.offers("resumeByConnection"))
            scene.resumeByConnection(platform::arg(a, 0).toBool());
          return Value();
        },
        0, 1);
    return true;
  }();
  (void)built;
  return info;
}

SceneInterface::~SceneInterface() = default;

// A scene that overrides an optional operation must name it here too, or calls by name will skip
// it.
bool SceneInterface::offers(std::string_view) const {
  return false;
}

// Reads section at the moment of the call, so the core must have set it before.
void SceneInterface::markSection(ResponsiveTools& engine, const std::string& designName) {
  engine.buildDesign(Value(section),
                     Value(platform::makeRecord({{"design", designName}, {"calibrate", true}})));
}

}  // namespace plug
