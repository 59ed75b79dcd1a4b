#pragma once
// Registers the drawing and text classes by name ("display.BitmapData",
// "display.Bitmap", "text.TextField", "text.TextFormat", "text.StyleSheet") so that they
// can be made from a class name. Safe to call twice.

namespace platform {

class ClassRegistry;

void registerDrawClasses(ClassRegistry& registry);

}  // namespace platform
