/*
 * Stands in for the picture loader by noting requests and drawing a plain rectangle instead of
 * reading files. A request goes through bitmapLoad, which either parks it in a record on the
 * holder or passes it to start; start schedules the finish on the runtime's loop, so results
 * arrive after the call returns. A parked request is resumed through the functions placed on the
 * holder, which come back into bitmapLoad. The sizes and missing links are looked up at the
 * finish, so a test may still set them after the request.
 */
#include "PictureLoaderDouble.h"

#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace plug_test {

using platform::Args;
using platform::MovieClip;
using platform::Record;
using platform::Value;

// The engine reaches the double through a dynamic value, so bitmapLoad has to be registered by
// name. The static flag makes the registration run once, however often the class info is asked
// for.
const platform::ClassInfo& PictureLoaderDouble::staticClassInfo() {
  static platform::ClassInfo info("PictureLoaderDouble", &Object::staticClassInfo(), "tests");
  static const bool built = [] {
    info.method(
        {"bitmapLoad"},
        [](platform::Object& o, const Args& a) {
          static_cast<PictureLoaderDouble&>(o).bitmapLoad(platform::arg(a, 0), platform::arg(a, 1),
                                                          platform::arg(a, 2));
          return Value();
        },
        1, 3);
    return true;
  }();
  (void)built;
  return info;
}

// The object has to be owned by a shared pointer, because its callbacks use shared_from_this.
std::shared_ptr<PictureLoaderDouble> PictureLoaderDouble::create() {
  return std::make_shared<PictureLoaderDouble>();
}

// The functions are stored on the holder itself, so they keep only weak pointers: a strong one to
// the holder would be a cycle that is never freed. Once either side is gone they do nothing.
void PictureLoaderDouble::giveOperations(const std::shared_ptr<MovieClip>& holder) {
  std::weak_ptr<PictureLoaderDouble> self =
      std::static_pointer_cast<PictureLoaderDouble>(shared_from_this());
  std::weak_ptr<MovieClip> weakHolder = holder;
  holder->set("bitmapLoad", Value(platform::Function::make(
                                [self, weakHolder](const Args& a) {
                                  auto s = self.lock();
                                  auto h = weakHolder.lock();
                                  if (s && h) s->bitmapLoad(Value(h), platform::arg(a, 0), Value());
                                  return Value();
                                },
                                0, 1, "bitmapLoad")));
  holder->set("bitmapUnload", Value(platform::Function::make(
                                  [self, weakHolder](const Args&) {
                                    auto s = self.lock();
                                    auto h = weakHolder.lock();
                                    if (s && h) s->unload(h);
                                    return Value();
                                  },
                                  0, 1, "bitmapUnload")));
}

// Accepts two forms. With a text link the arguments are link, holder and options; with a clip
// first they are holder and options, and the link comes from the record left by an earlier call. A
// holder without that record is ignored.
void PictureLoaderDouble::bitmapLoad(const Value& link, const Value& holderValue,
                                     const Value& optionsValue) {
  std::shared_ptr<MovieClip> holder;
  std::shared_ptr<Record> options;
  std::string file;
  if (!link.isText()) {
    // The holder's form: its record's link, made active.
    holder = link.as<MovieClip>();
    options = holderValue.as<Record>();
    auto record =
        holder ? kaLIpe::readMember(Value(holder), "bitmapLoad_Object").as<Record>() : nullptr;
    if (!record) return;
    file = record->at("link").toText();
    // Unloading acts only on an active record, so the flag is set as soon as the parked load is
    // resumed.
    record->put("active", true);
  } else {
    holder = holderValue.as<MovieClip>();
    options = optionsValue.as<Record>();
    file = link.asText();
  }
  if (!options) options = std::make_shared<Record>();
  if (!holder) return;
  const bool wait = options->at("wait").toBool();
  // "wait" parks the link as inactive and loads nothing yet, while "waitDirect" leaves an active
  // record and loads at once. If both are set, "wait" wins.
  if (link.isText() && (wait || options->at("waitDirect").toBool())) {
    holder->set(
        "bitmapLoad_Object",
        Value(platform::makeRecord({{"link", file}, {"name", "image"}, {"active", !wait}})));
    giveOperations(holder);
    if (wait) return;
  }
  start(file, holder, options);
}

// The request is noted at once, but the callbacks and the picture come later. "fonction" is
// preferred as the end callback, with "fonctionEnd" used when it is empty.
void PictureLoaderDouble::start(const std::string& link, const std::shared_ptr<MovieClip>& holder,
                                const std::shared_ptr<Record>& options) {
  requests.push_back("load " + link);
  ++inFlight;
  std::weak_ptr<PictureLoaderDouble> self =
      std::static_pointer_cast<PictureLoaderDouble>(shared_from_this());
  std::weak_ptr<MovieClip> weakHolder = holder;
  const Value end =
      options->at("fonction").isEmpty() ? options->at("fonctionEnd") : options->at("fonction");
  const Value error = options->at("fonctionError");
  const bool replace = options->at("Remplace").toBool();
  // The callback may outlive both the double and the holder. Without the double nothing happens;
  // without the holder no picture is drawn, but the end callback still runs.
  auto finish = [self, weakHolder, link, end, error, replace] {
    auto s = self.lock();
    if (!s) return;
    --s->inFlight;
    auto h = weakHolder.lock();
    // A missing link launches the error callback first and then the end callback as well.
    if (s->missing.count(link)) {
      s->misc_->Launch(error);
      s->misc_->Launch(end);
      return;
    }
    if (h) {
      // Unless "Remplace" is set, an earlier "image" child stays and the new one is added beneath
      // it.
      if (replace)
        if (auto old = h->getChildByName("image")) h->removeChild(old);
      auto image = std::make_shared<MovieClip>();
      image->setName("image");
      // The count is checked first because indexing an unknown link would add an entry to the map.
      const Size size = s->sizes.count(link) ? s->sizes[link] : Size{};
      image->graphics().beginFill(0x22AA66);
      image->graphics().drawRect(0, 0, size.w, size.h);
      image->graphics().endFill();
      h->addChildAt(image, 0);
    }
    s->misc_->Launch(end);
  };
  auto& loop = platform::Runtime::current().loop();
  // Even without a delay the finish is posted and not called directly, so a caller can rely on
  // nothing changing before bitmapLoad returns.
  if (delay > 0)
    loop.setTimeout(delay, finish);
  else
    loop.post(finish);
}

// Does nothing unless the record is active, so a second unload adds no request. The record stays
// with its link, which lets the holder load the picture again.
void PictureLoaderDouble::unload(const std::shared_ptr<MovieClip>& holder) {
  auto record = kaLIpe::readMember(Value(holder), "bitmapLoad_Object").as<Record>();
  if (!record || !record->at("active").toBool()) return;
  requests.push_back("unload " + record->at("link").toText());
  if (auto image = holder->getChildByName("image")) holder->removeChild(image);
  record->put("active", false);
}

}  // namespace plug_test
