#pragma once
// Registers the loading classes by name ("net.URLRequest", "net.URLLoader",
// "utils.ByteArray", "events.IOErrorEvent") so that they can be made from a class name.
// Safe to call twice.

namespace platform {

class ClassRegistry;

void registerNetClasses(ClassRegistry& registry);

}  // namespace platform
