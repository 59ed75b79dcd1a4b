// Picture loading: handed to the picture loader the engine is given, or done by the engine's
// own loader while none is given, which tries the extensions of its own list in turn.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/Loader.h"
#include "platform/display/MovieClip.h"
#include "platform/value/Function.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"

namespace plug {

using kaLIpe::readMember;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

// Holder and options may be left out; both then arrive as null, so a call with the link alone is
// accepted.
void ResponsiveTools::registerPictureLoading(Table& t) {
  t.add("BitmapLoad", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.BitmapLoad(platform::arg(a, 0), kaLIpe::opt(a, 1, Value::null()),
                 kaLIpe::opt(a, 2, Value::null()));
    return Value();
  });
}

// The choice is made on each call: once FileProcess holds an object, the whole request goes to its
// bitmapLoad and the rules of ownBitmapLoad no longer apply.
void ResponsiveTools::BitmapLoad(const Value& link, const Value& holder, const Value& options) {
  if (FileProcess.isObject()) {
    FileProcess.callMethod("bitmapLoad", {link, holder, options});
    return;
  }
  ownBitmapLoad(link, holder, options);
}

// Works in two stages: it builds the request and registers its listeners, then the outcome arrives
// through them. A failed try calls this method again with the next extension until the list runs
// out.
void ResponsiveTools::ownBitmapLoad(const Value& link, const Value& holder, const Value& given) {
  if (!link.isText()) {
    TraceError("ResponsiveTools", "BitmapLoad",
               Value("Le lien de l'image doit être un texte : " + link.toText() + "."));
    return;
  }
  auto options = kaLIpe::isPlainRecord(given) ? given.as<Record>() : std::make_shared<Record>();
  // A plain record in the holder's place is taken as the options and wins over the third argument.
  if (kaLIpe::isPlainRecord(holder)) options = holder.as<Record>();
  auto target = holder.as<platform::DisplayObjectContainer>();
  const bool hadHolder = target != nullptr;
  if (!target) {
    // Fetched and reported, shown nowhere.
    target = kaLIpe::newBareClip();
    options->put("display", false);
  }
  const std::string file = kaLIpe::utf8::replaceAll(link.asText(), "\\", "/");
  const auto pieces = kaLIpe::utf8::split(file, ".");
  // A last piece of at most four characters counts as an extension: "img/photo.png" ends in "png"
  // and is requested as it stands, while "img/photo" gets one from the list.
  const bool precise = kaLIpe::utf8::length(pieces.back()) <= 4;
  auto* extensions = ExtensionList->at("Bitmap").ptr<List>();
  // The "extension" option is a position in the list, not a text. When it is missing the number is
  // NaN and the search starts at 0.
  const double index = options->at("extension").toNumber();
  const std::size_t tried = std::isnan(index) ? 0 : static_cast<std::size_t>(index);
  const std::string request =
      precise ? file : file + "." + (extensions ? extensions->at(tried).toText() : "");

  auto loader = std::make_shared<platform::Loader>();
  auto info = loader->contentLoaderInfo();
  std::weak_ptr<platform::Object> self = weak_from_this();
  std::weak_ptr<platform::DisplayObjectContainer> weakTarget = target;
  // The counter moves on for every request, retries included, so one request's listeners can be
  // removed by name without touching another's.
  const std::string name = "BitmapLoad" + std::to_string(++ownRequests_);
  const auto end = [info, name](ResponsiveTools& r) {
    r.RemoveEvents(Value(info), Value(), Value(), Value(name + "_Complete"));
    r.RemoveEvents(Value(info), Value(), Value(), Value(name + "_IOError"));
    r.RemoveEvents(Value(info), Value(), Value(), Value(name + "_Progress"));
  };
  // The engine and the holder are held weakly, so a pending load doesn't keep them alive. The
  // loader is captured strongly, as the local pointer ends with this method.
  AddEvents(Value(info), Value(platform::Function::make([=](const Args&) {
              auto r = std::static_pointer_cast<ResponsiveTools>(self.lock());
              auto holderClip = weakTarget.lock();
              if (!r || !holderClip) return Value();
              end(*r);
              const Value display = options->at("display");
              // A missing "display" means show. A false one skips the whole block, but the
              // callback below is still launched.
              if (display.isNothing() || display.toBool()) {
                const std::string clipName =
                    options->at("name").isEmpty() ? "image" : options->at("name").toText();
                // The old clip has to go before newChild runs, as both carry the same name and the
                // lookup is by name.
                if (options->at("Remplace").toBool())
                  if (auto old = holderClip->getChildByName(clipName))
                    r->DestroyElement(Value(old));
                auto image = r->newChild(Value(holderClip), clipName).as<platform::MovieClip>();
                if (!image) return Value();
                holderClip->setChildIndex(image.get(), 0);
                image->addChild(loader);
                image->set("bitmapByFile", Value(loader));
                // A number goes to ProRataSizeBy, with "Min" unless sizeBump is given. A text with
                // "%" is a share of the present width: "50%" of 400 asks for 200. Other texts
                // change nothing.
                const Value size = options->at("size");
                if (size.isNumber())
                  r->ProRataSizeBy(
                      Value(image), size,
                      options->at("sizeBump").isEmpty() ? Value("Min") : options->at("sizeBump"));
                else if (size.isText() && holds(size.asText(), "%"))
                  r->ProRataSize(Value(image), image->width() *
                                                   platform::textToNumber(kaLIpe::utf8::replaceAll(
                                                       size.asText(), "%", "")) /
                                                   100);
                // Offsets are percentages of the image's own size, so they must come after the
                // resizing: x = 50 on a width of 200 gives -100, which centres it on the holder's
                // origin.
                const Value position = options->at("Position");
                const double px = readMember(position, "x").toNumber();
                const double py = readMember(position, "y").toNumber();
                if (px != 0 && !std::isnan(px)) image->setX(-image->width() * px / 100);
                if (py != 0 && !std::isnan(py)) image->setY(-image->height() * py / 100);
              }
              r->Launch(options->at("fonction").isEmpty() ? options->at("fonctionEnd")
                                                          : options->at("fonction"));
              return Value();
            })),
            "COMPLETE", Value(name + "_Complete"));
  AddEvents(Value(info), Value(platform::Function::make([=](const Args&) {
              auto r = std::static_pointer_cast<ResponsiveTools>(self.lock());
              if (!r) return Value();
              end(*r);
              // With three extensions, tries 0 and 1 lead to another request and a failure at 2 is
              // reported. A link that brought its own extension is never retried.
              if (!precise && extensions && tried + 1 < extensions->size()) {
                // Must be stored before the call below, which reads its starting position from
                // this record. The original link is passed again, so extensions don't pile up.
                options->put("extension", Value(static_cast<double>(tried + 1)));
                r->ownBitmapLoad(link, hadHolder ? Value(weakTarget.lock()) : Value::null(),
                                 Value(options));
                return Value();
              }
              r->TraceError("ResponsiveTools", "BitmapLoad",
                            Value("L'image «" + file + "» est introuvable."));
              r->Launch(options->at("fonctionError"));
              return Value();
            })),
            "IO_ERROR", Value(name + "_IOError"));
  AddEvents(Value(info), Value(platform::Function::make([](const Args&) { return Value(); })),
            "PROGRESS", Value(name + "_Progress"));
  // Started last, so that the listeners are already in place when the outcome comes.
  loader->load(request);
}

}  // namespace plug
