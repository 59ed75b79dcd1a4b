// The display helpers of GlobalesFunctions.

#include "QZZ/com/pelorin/tools/GlobalesFunctions.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace qzz {

std::shared_ptr<platform::Sprite> GlobalesFunctions::createRectangle(
    const platform::Value& options) {
  auto option = [&](const char* name, double fallback) {
    const platform::Value v =
        options.isObject() ? options.asObject()->tryGet(name) : platform::Value();
    return v.isNothing() ? fallback : v.toNumber();
  };
  auto surface = std::make_shared<platform::Sprite>();
  auto& g = surface->graphics();
  g.beginFill(static_cast<std::uint32_t>(option("color", 0)), option("alpha", 1));
  g.drawRect(option("x", 0), option("y", 0), option("w", 800), option("h", 600));
  g.endFill();
  surface->setVisible(false);
  return surface;
}

std::string GlobalesFunctions::parentsByPoints(const platform::DisplayObject& clip) {
  std::string path = clip.name();
  for (const platform::DisplayObject* p = clip.parent();
       p && !dynamic_cast<const platform::Stage*>(p); p = p->parent())
    path = p->name() + "." + path;
  return path;
}

std::shared_ptr<platform::DisplayObject> GlobalesFunctions::getChildByNameRecursive(
    const platform::DisplayObjectContainer& container, std::string_view name) {
  if (auto direct = container.getChildByName(name)) return direct;
  for (const auto& child : container.children()) {
    const auto* inner = child->asContainer();
    if (!inner) return nullptr;
    if (auto found = getChildByNameRecursive(*inner, name)) return found;
  }
  return nullptr;
}

}  // namespace qzz
