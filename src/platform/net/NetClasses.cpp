/*
 * Ties class names to class descriptions and to the functions that make instances from an argument
 * list.
 */
#include "platform/net/NetClasses.h"

#include "platform/net/ByteArray.h"
#include "platform/net/IoErrorEvent.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/ClassRegistry.h"

namespace platform {

void registerNetClasses(ClassRegistry& r) {
  r.add("net.URLRequest", &UrlRequest::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    // A nothing value becomes an empty address instead of its text form.
    const Value& url = arg(a, 0);
    return std::make_shared<UrlRequest>(url.isNothing() ? std::string() : url.toText());
  });
  // new URLLoader(request) starts loading at once.
  r.add("net.URLLoader", &UrlLoader::staticClassInfo(), [](const Args& a) -> ObjectPtr {
    // The loader must be owned by a shared_ptr before load() runs, since load() calls
    // shared_from_this(). A first argument that is not a UrlRequest leaves the loader idle.
    auto loader = std::make_shared<UrlLoader>();
    if (auto request = arg(a, 0).as<UrlRequest>()) loader->load(*request);
    return loader;
  });
  r.add("utils.ByteArray", &ByteArray::staticClassInfo(),
        [](const Args&) -> ObjectPtr { return std::make_shared<ByteArray>(); });
  r.add("events.IOErrorEvent", &IoErrorEvent::staticClassInfo(), {});
}

}  // namespace platform
