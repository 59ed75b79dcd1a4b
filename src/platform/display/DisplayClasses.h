#pragma once
// Registers the display and geometry classes by name ("display.MovieClip",
// "geom.Point", ...) so that they can be made from a class name. Safe to call twice.

namespace platform {

class ClassRegistry;

void registerDisplayClasses(ClassRegistry& registry);

}  // namespace platform
