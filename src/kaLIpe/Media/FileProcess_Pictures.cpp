// Pictures: the calling forms, the extension fallback, the request and its completion,
// copies from the picture registry, and the final failure.
#include <cmath>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/LoadControlRequest.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

// One request of a picture (one attempt of the extension list).
struct FileProcess::PictureLoad {
  // Also the base of the registry key and the address from which a retry starts, so it has to stay
  // free of the extension being tried.
  std::string link;  // without an added extension
  // What the loader is asked for: the link itself, or the link, a dot and one entry of the
  // extension list.
  std::string address;
  Value holder;
  RecordPtr options;
  std::shared_ptr<platform::Loader> loader;
  // Names of the three listeners, by which endRequest removes them; progressName stays empty when
  // nobody follows the progress.
  std::string completeName;
  std::string errorName;
  std::string progressName;
};

namespace {

// Fills in place and leaves any value already there, so the `display` false stored by BitmapLoad
// survives the default of true set in loadPicture.
void putDefault(Record& options, const char* key, Value value) {
  if (options.at(key).isNothing()) options.put(key, std::move(value));
}

}  // namespace

// The counts are the least and most arguments accepted; BitmapLoad itself sorts out which calling
// form was used.
void FileProcess::registerPictureOperations(OperationTable<FileProcess>& t) {
  t.named({"BitmapLoad", "bitmapLoad"}, 1, 3, [](FileProcess& f, const Args& a) {
    f.BitmapLoad(arg(a, 0), arg(a, 1), arg(a, 2));
    return Value();
  });
  t.named({"setExtensionList"}, 2, 2, [](FileProcess& f, const Args& a) {
    f.setExtensionList(arg(a, 0), arg(a, 1));
    return Value();
  });
}

// Judges by length alone: at most four characters after the last dot make an extension.
// "img/cat.jpeg" leaves "jpeg" and is requested as it stands, while "img/picture" has no dot, is
// measured whole at 11 characters, and goes through the extension list. Characters are counted,
// not bytes.
bool FileProcess::hasPreciseExtension(const std::string& link) {
  const auto dot = link.rfind('.');
  const std::string after = dot == std::string::npos ? link : link.substr(dot + 1);
  return utf8::length(after) <= 4;
}

// `fonction` wins over `fonctionEnd`; when both are empty the empty value goes on to Launch.
Value FileProcess::endCallback(const RecordPtr& options) const {
  const Value fonction = options->at("fonction");
  return fonction.isEmpty() ? options->at("fonctionEnd") : fonction;
}

// Accepts (link), (link, options), (link, holder, options), and a holder in first place, which
// starts the picture deferred on it. Each form is reduced to a link, a holder and a private
// options record for loadPicture.
void FileProcess::BitmapLoad(const Value& first, const Value& second, const Value& third) {
  Value holder = second, given = third;
  std::string link = textOf(first);
  // A plain record in second place can only be the options, so the call names no holder. A bare
  // clip then stands in, because loadPicture refuses a holder without a container.
  const bool withoutHolder = second.isNothing() || isPlainRecord(second);
  if (withoutHolder) {
    given = second;
    holder = Value(newBareClip());
  }
  // The caller's options stay as they were given: a walk over many holders shares them.
  RecordPtr options =
      isPlainRecord(given) ? given.as<Record>()->shallowCopy() : std::make_shared<Record>();
  if (withoutHolder) options->put("display", false);

  // Anything but text is taken as a holder whose `bitmapLoad_Object` record keeps the link and
  // options of a picture put off earlier.
  if (!first.isText()) {
    holder = first;
    const Value record = readMember(holder, "bitmapLoad_Object");
    if (!isPlainRecord(record)) {
      TraceError("LoadProcess", "BitmapLoad",
                 Value("Un Chargement par récupération de lien a été demandé depuis " +
                       textOf(readMember(holder, "name")) +
                       "mais ce dernier n'a pas reçu de lien préalable."));
      return;
    }
    auto* fields = record.ptr<Record>();
    // Loaded or loading already: there is nothing to request, and the call still ends once.
    if (fields->at("active").toBool()) {
      Launch(endCallback(options));
      return;
    }
    // The stored fields are laid over the options of this call and win on equal keys, including
    // over the `display` false set above.
    for (const std::string& key : fields->keys()) options->put(key, fields->at(key));
    // Set after the copy so that no stored value can undo it: loadPicture then skips the registry
    // and makes a real request.
    options->put("saveBitmap", false);
    link = textOf(fields->at("link"));
    // Marked before the load starts, in the holder's own record, so that a second call on this
    // holder takes the early exit above.
    fields->put("active", true);
  }
  loadPicture(std::move(link), holder, options);
}

// Serves both the first attempt and the retries of onPictureFailed. It ends by leaving the picture
// deferred, by copying it from the registry or by starting a request; the options are completed in
// place, so everything later steps read from them must be settled before that point.
void FileProcess::loadPicture(std::string link, const Value& holder, const RecordPtr& options) {
  // Done before the link is used as a key, so that "img\cat" and "img/cat" share one registry
  // entry.
  link = utf8::replaceAll(link, "\\", "/");
  putDefault(*options, "name", "image");
  putDefault(*options, "display", true);
  putDefault(*options, "Remplace", false);
  putDefault(*options, "extension", 0);
  // `test` decides whether a failure tries the next extension and is reported, or just ends the
  // request.
  putDefault(*options, "test", bitmapLoadTest);
  putDefault(*options, "saveBitmap", true);
  putDefault(*options, "size", "100%");
  putDefault(*options, "sizeBump", "Min");
  putDefault(*options, "smooth", false);

  if (!containerOf(holder)) {
    TraceError("FileProcess", "BitmapLoad",
               Value("L'image «" + link + "» n'a pas de conteneur où être placée."));
    // The end callback runs here too, so a caller counting finished pictures is not left waiting.
    Launch(endCallback(options));
    return;
  }

  auto load = std::make_shared<PictureLoad>();
  load->link = link;
  load->address = link;
  load->holder = holder;
  load->options = options;
  // With `extension` 1 and a list holding "jpg" then "png", "img/picture" becomes
  // "img/picture.png". An index outside the list leaves the bare link as the address.
  if (!hasPreciseExtension(link)) {
    const auto extensions = itemsOf(ExtensionList->at("Bitmap"));
    const double index = options->at("extension").toInteger();
    if (index >= 0 && index < static_cast<double>(extensions.size()))
      load->address = link + "." + textOf(extensions[static_cast<std::size_t>(index)]);
  }

  const bool wait = options->at("wait").toBool();
  const bool waitDirect = options->at("waitDirect").toBool();
  // Both flags give the holder a record, but only `wait` stops here with nothing requested. The
  // last argument is true for `waitDirect` alone, and the load then goes on at once; with both
  // set, `wait` prevails.
  if (wait || waitDirect) giveRecord(holder, link, options, waitDirect && !wait);
  if (wait) return;

  if (const Value control = options->at("loadControl"); !control.isEmpty()) {
    auto settings = isPlainRecord(options->at("loadControlParametres"))
                        ? options->at("loadControlParametres").as<Record>()->shallowCopy()
                        : std::make_shared<Record>();
    // `specific` makes LoadProcess::AddLoadControl keep the name as given. The name must be known
    // here, since onPictureFailed needs it to remove the control. The settings are a copy, so the
    // caller's record does not receive this key.
    settings->put("specific", true);
    const std::string name = RandomWord();
    const LoadControlRequest ask{"LoadProcess", "BitmapLoad", "FileProcess", "chargement", link};
    // The settings stand in the place of the control's type; AddLoadControl takes a record found
    // there as its options and falls back to "constant", whose updater accepts a percentage.
    const Value updater = ask.ask(*this, Load, {control, Value(name), Value(settings)});
    if (!updater.isNothing()) {
      // Has to be in place before request, which listens for progress only when `fonctionLoad` is
      // filled.
      options->put("fonctionLoad", updater);
      options->put("loadControlName", Value(name));
    }
  }

  // The options record itself is stored, not a copy; onPictureProgress reads it back from the
  // holder for its reports.
  writeMember(holder, "LinkParametres", Value(options));

  if (const Value placeholder = options->at("Chargeur"); !placeholder.isEmpty()) {
    // A retry passes here again, so the placeholder of the attempt before is taken away without a
    // fade before a new one is made under the same name.
    removePlaceholder(holder, false);
    auto settings = isPlainRecord(placeholder) ? placeholder.as<Record>()->shallowCopy()
                                               : std::make_shared<Record>();
    const Value cls = settings->at("Class");
    // Erased from the copy only: the remaining fields are the settings of the element, and a retry
    // still finds `Class` in the caller's record.
    settings->erase("Class");
    NewElement(cls, holder, "Chargeur", Value(settings));
  }

  // Progress: set up by the first attempt, kept by the retries.
  if (options->at("Support").isNothing()) {
    // onPictureFailed fills `Support` before it retries, which is how a later attempt skips this
    // block.
    const Value clip = options->at("loadClip");
    if (!clip.isEmpty()) {
      putDefault(*options, "loadMode", "horizontal");
      auto self = weakSelf();
      // The function ends up in the options, which the holder keeps through `LinkParametres`. A
      // strong pointer in it would keep this object alive as long as the holder.
      options->put("fonctionLoad", Value(platform::Function::make([self](const Args& a) {
                     if (auto file = self.lock()) file->LoadControl(arg(a, 0));
                     return Value();
                   })));
      // A first report at 0 goes out before the request, in the same form as those of
      // onPictureProgress.
      Launch(options->at("fonctionLoad"),
             Value(platform::makeList({Value(
                 platform::makeRecord({{"Parametres", Value(options)}, {"Pourcentage", 0}}))})));
    } else if (!options->at("loadMode").isEmpty()) {
      TraceError("FileProcess", "BitmapLoad",
                 Value("Vous devez indiquer un loadClip si vous donnez un loadMode."));
    }
    // The two options work only as a pair; one without the other is reported and the load goes on.
    const bool bar = !options->at("BarreChargement").isEmpty();
    const bool mode = !options->at("ModeChargement").isEmpty();
    if (bar && !mode)
      TraceError("FileProcess", "BitmapLoad",
                 Value("Vous devez indiquer un «ModeChargement» si vous donnez une Barre de "
                       "chargement."));
    if (mode && !bar)
      TraceError("FileProcess", "BitmapLoad",
                 Value("Vous devez indiquer un «BarreChargement» si vous donnez un Mode de "
                       "chargement."));
  }

  // The key comes from the link without its added extension, so a picture found as "png" after a
  // failed "jpg" is found again whatever extension this call would begin with.
  const Value entry = bitmaps->at(StringToName(link));
  if (isPlainRecord(entry) && saveBitmaps && options->at("saveBitmap").toBool()) {
    // No event is awaited on this path: the end callback has been launched by the time loadPicture
    // returns.
    copyFromRegistry(link, holder, options, entry);
    return;
  }
  request(load);
}

// The listeners hold the load weakly, so `pendingLoads_` is what keeps it and its loader alive
// until endRequest.
void FileProcess::request(const std::shared_ptr<PictureLoad>& load) {
  load->loader = std::make_shared<platform::Loader>();
  pendingLoads_.push_back(load);
  const Value info(load->loader->contentLoaderInfo());
  // The counter makes the names of each request its own: with `requests_` at 4, the next
  // completion listener is "BitmapLoad5_Complete".
  const std::string name = "BitmapLoad" + std::to_string(++requests_);
  load->completeName = name + "_Complete";
  load->errorName = name + "_IOError";
  auto self = weakSelf();
  // The load owns the loader that is listened to, so a strong capture would tie the load to
  // itself.
  std::weak_ptr<PictureLoad> weakLoad = load;
  AddEvents(info, Value(platform::Function::make([self, weakLoad](const Args&) {
              auto file = self.lock();
              if (auto load = weakLoad.lock(); file && load) file->onPictureLoaded(load);
              return Value();
            })),
            "COMPLETE", load->completeName);
  // Listened to even without `test`, only to end the request: such a failure is reported
  // to nobody.
  AddEvents(info, Value(platform::Function::make([self, weakLoad](const Args&) {
              auto file = self.lock();
              if (auto load = weakLoad.lock(); file && load) file->onPictureFailed(load);
              return Value();
            })),
            "IO_ERROR", load->errorName);
  if (!load->options->at("fonctionLoad").isEmpty()) {
    load->progressName = name + "_Progress";
    AddEvents(info, Value(platform::Function::make([self, weakLoad](const Args& a) {
                auto* e = arg(a, 0).ptr<platform::ProgressEvent>();
                auto file = self.lock();
                if (auto load = weakLoad.lock(); file && load && e)
                  file->onPictureProgress(load, e->bytesLoaded, e->bytesTotal);
                return Value();
              })),
              "PROGRESS", load->progressName);
  }
  // Comes last, so that no answer can arrive before its listener is in place.
  load->loader->load(load->address);
}

// First step of both outcomes. It drops the reference held by `pendingLoads_`, so the caller must
// hold its own shared pointer while the argument is in use, as the listeners do.
void FileProcess::endRequest(const PictureLoad& load) {
  const Value info(load.loader->contentLoaderInfo());
  for (const std::string* name : {&load.completeName, &load.errorName, &load.progressName})
    if (!name->empty()) RemoveEvents(info, Value(), Value(), *name);
  std::erase_if(pendingLoads_, [&load](const auto& pending) { return pending.get() == &load; });
}

void FileProcess::onPictureProgress(const std::shared_ptr<PictureLoad>& load, double loaded,
                                    double total) {
  // An unknown or zero total gives 0 instead of a division by zero; 50 bytes of 200 give 25.
  const double percent = total > 0 ? loaded / total * 100 : 0;
  Launch(load->options->at("fonctionLoad"),
         Value(platform::makeList({Value(
             platform::makeRecord({{"Parametres", readMember(load->holder, "LinkParametres")},
                                   {"Pourcentage", percent}}))})));
}

// The registry and the display list are brought up to date before the end callback, so the
// callback can already use the picture or ask for a copy of it.
void FileProcess::onPictureLoaded(const std::shared_ptr<PictureLoad>& load) {
  endRequest(*load);
  const RecordPtr& options = load->options;
  // Null when the content is not a bitmap. The entry then holds null data, but the loader is still
  // shown.
  auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(load->loader->content());
  if (bitmap) bitmap->setSmoothing(true);
  // The registry keeps decoded pictures only when copies may be drawn from them.
  if (saveBitmaps) {
    // The entry it replaces lets its holders go.
    const std::string key = StringToName(load->link);
    if (auto* holders = readMember(bitmaps->at(key), "elements").ptr<List>()) holders->clear();
    // One record is shared by the registry and the holder. copyFromRegistry adds later holders to
    // `elements` and clones `bitmapData`.
    auto entry = platform::makeRecord(
        {{"elements", Value(platform::makeList({load->holder}))},
         {"bitmapData", bitmap ? Value(bitmap->bitmapData()) : Value::null()}});
    bitmaps->put(key, Value(entry));
    writeMember(load->holder, "kaLIpeBitmapsData", Value(entry));
  }
  if (options->at("display").toBool()) {
    const Value clip = newImageClip(load->holder, options);
    // The loader itself is the displayed child here, whereas a copy shows a Bitmap of its own.
    if (auto* container = containerOf(clip)) container->addChild(load->loader);
    writeMember(clip, "bitmapByFile", Value(load->loader));
    removePlaceholder(load->holder, true);
  }
  Launch(endCallback(options));
}

// Either starts one more attempt or closes the load with a report. The end callback is not
// launched on a retry, so it runs once, after the last attempt.
void FileProcess::onPictureFailed(const std::shared_ptr<PictureLoad>& load) {
  endRequest(*load);
  const RecordPtr options = load->options;
  if (!options->at("test").toBool()) return;
  const auto extensions = itemsOf(ExtensionList->at("Bitmap"));
  // With three extensions, a failure at index 1 gives 2 and a retry; a failure at index 2 gives 3,
  // which is past the end, and the error is reported. A link with a precise extension gets no
  // second attempt.
  const double next = options->at("extension").toInteger() + 1;
  if (!hasPreciseExtension(load->link) && next < static_cast<double>(extensions.size())) {
    // Any value will do here: it only has to be present for loadPicture to keep the progress
    // display already set up.
    options->put("Support",
                 options->at("loadClip").isEmpty() ? Value(true) : options->at("loadClip"));
    options->put("extension", next);
    // The next attempt registers a control under a new random name; the old one, left in its
    // group, would stay at its last percentage and could keep the group from completing.
    if (!options->at("loadControlName").isEmpty() && Load.isObject())
      Launch(Value(platform::makeRecord(
          {{"Fonction", "RemoveLoad"},
           {"Cible", Load},
           {"Arguments", Value(platform::makeList(
                             {options->at("loadControl"), options->at("loadControlName")}))}})));
    // A deferred picture keeps its record, which now starts at the extension found next.
    if (auto* record = readMember(load->holder, "bitmapLoad_Object").ptr<Record>())
      record->put("extension", next);
    // A fresh record for the new attempt, carrying over `Support`, the next index and the defaults
    // already filled in.
    loadPicture(load->link, load->holder, options->shallowCopy());
    return;
  }
  const Value parent = readMember(load->holder, "parent");
  const std::string holderName = textOf(readMember(load->holder, "name"));
  const std::string target =
      parent.isNothing() ? holderName : textOf(readMember(parent, "name")) + "." + holderName;
  TraceError("FileProcess", "BitmapLoad",
             Value("L'image «" + load->link + "» est introuvable.\nCette image était destinée à " +
                   target + "."));
  // The picture's own error function replaces the global one instead of adding to it. The end
  // callback follows in both cases, so a series goes on past a missing picture.
  const Value error = options->at("fonctionError");
  Launch(error.isEmpty() ? globalFonctionError : error);
  Launch(endCallback(options));
}

// Needs a holder that has a container, which loadPicture has checked before either path leads
// here.
Value FileProcess::newImageClip(const Value& holder, const RecordPtr& options) {
  const std::string name = textOf(options->at("name"));
  auto* container = containerOf(holder);
  // The old clip goes before the new one is made; afterwards both would answer to the same name.
  if (options->at("Remplace").toBool())
    if (auto old = container->getChildByName(name)) DestroyElement(Value(old));
  const Value clip = NewElement(Value::null(), holder, Value(name));
  // Index 0 is the back of the display list, so the picture lies behind the other children of the
  // holder.
  if (auto* made = clip.ptr<platform::DisplayObject>()) container->setChildIndex(made, 0);
  return clip;
}

void FileProcess::removePlaceholder(const Value& holder, bool fade) {
  const Value placeholder = readMember(holder, "Chargeur");
  if (placeholder.isNothing()) return;
  // Cleared before the element is destroyed, so that `Disparition` is left in place only when a
  // fade is wanted.
  if (!fade) writeMember(placeholder, "Disparition", Value::null());
  DestroyElement(placeholder);
}

void FileProcess::copyFromRegistry(const std::string& link, const Value& holder,
                                   const RecordPtr& options, const Value& entry) {
  (void)link;
  // The holder is recorded even when nothing is displayed, as a first load does.
  if (auto* holders = readMember(entry, "elements").ptr<List>()) holders->push(holder);
  writeMember(holder, "kaLIpeBitmapsData", entry);
  if (options->at("display").toBool()) {
    const Value clip = newImageClip(holder, options);
    auto* container = containerOf(clip);
    // The clone gives each copy pixels of its own, apart from those kept in the registry. Data is
    // null when the loaded content was no bitmap.
    auto data = readMember(entry, "bitmapData").as<platform::BitmapData>();
    auto picture = std::make_shared<platform::Bitmap>(data ? data->clone() : nullptr);
    if (container) container->addChild(picture);
    // The loader of a copy loads nothing.
    writeMember(clip, "bitmapByFile", Value(std::make_shared<platform::Loader>()));
    removePlaceholder(holder, true);

    // Sizing needs the picture already inside the clip, because the width read below comes from
    // its content. A number goes to ProRataSizeBy along with `sizeBump`; a text with "%" scales
    // the present width, so "50%" of 200 asks for 100.
    const Value size = options->at("size");
    if (size.isNumber()) {
      ProRataSizeBy(clip, size, options->at("sizeBump"));
    } else if (size.isText() && utf8::contains(size.asText(), "%")) {
      const double percent = platform::textToNumber(utf8::replaceAll(size.asText(), "%", ""));
      ProRataSize(clip, readMember(clip, "width").toNumber() * percent / 100);
    }
    // Read as percentages of the clip's size after scaling: x 50 on a width of 200 puts the clip
    // at -100, which centres it on the holder's origin. The self-comparison leaves out NaN, which
    // a missing position gives.
    const Value position = options->at("Position");
    const double x = readMember(position, "x").toNumber();
    const double y = readMember(position, "y").toNumber();
    if (x == x && x != 0) writeMember(clip, "x", -readMember(clip, "width").toNumber() * x / 100);
    if (y == y && y != 0) writeMember(clip, "y", -readMember(clip, "height").toNumber() * y / 100);
    picture->setSmoothing(options->at("smooth").toBool());
  }
  Launch(endCallback(options));
}

}  // namespace kaLIpe
