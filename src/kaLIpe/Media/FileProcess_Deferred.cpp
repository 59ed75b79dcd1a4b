// Deferred picture records: the record a holder keeps, the holder's operations that load
// and unload its picture, and the walks over a clip tree.
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

namespace {

// Lets a holder clip load and unload its own picture on demand. giveRecord leaves a description of
// the picture on the holder, with two functions that lead back to BitmapLoad and bitmapUnload. The
// record's active flag tells whether there is a picture to unload. The total operations walk a
// clip tree and call those functions on each clip that keeps a record.
Value recordOf(const Value& holder) {
  const Value record = readMember(holder, "bitmapLoad_Object");
  return isPlainRecord(record) ? record : Value::null();
}

// Calls `each` for every clip below the container that keeps a record, depth first.
void walkHolders(const Value& container, const std::function<void(const Value&)>& each) {
  for (const Value& clip : childrenOf(container)) {
    if (!recordOf(clip).isNothing()) each(clip);
    // The children are listed after the callback has run on the clip, so the walk goes down into
    // the tree as the callback left it.
    walkHolders(clip, each);
  }
}

}  // namespace

void FileProcess::registerDeferredOperations(OperationTable<FileProcess>& t) {
  t.named({"totalBitmapLoad"}, 1, 2, [](FileProcess& f, const Args& a) {
    return Value(f.totalBitmapLoad(arg(a, 0), opt(a, 1, Value::null())));
  });
  t.named({"totalBitmapUnload"}, 1, 2, [](FileProcess& f, const Args& a) {
    f.totalBitmapUnload(arg(a, 0), opt(a, 1, Value::null()));
    return Value();
  });
}

// Keeps only what describes the picture; callbacks among the options are not recorded, and each
// later bitmapLoad call brings its own options. A second call replaces the record and both
// functions.
void FileProcess::giveRecord(const Value& holder, const std::string& link, const RecordPtr& options,
                             bool active) {
  auto record = platform::makeRecord({{"link", Value(link)},
                                      {"name", options->at("name")},
                                      {"size", options->at("size")},
                                      {"sizeBump", options->at("sizeBump")},
                                      {"extension", options->at("extension")},
                                      {"smooth", options->at("smooth")},
                                      {"display", options->at("display")},
                                      {"active", active}});
  writeMember(holder, "bitmapLoad_Object", Value(record));
  // The holder's operations hold neither the holder nor the service.
  auto self = weakSelf();
  // The functions are stored on the holder itself, so a strong reference would form a circle,
  // holder to function to holder, that never frees either.
  std::weak_ptr<platform::Object> weakHolder = holder.asObject();
  writeMember(holder, "bitmapLoad",
              Value(platform::Function::make(
                  [self, weakHolder](const Args& a) {
                    auto file = self.lock();
                    auto target = weakHolder.lock();
                    // Takes the (holder, options) form of BitmapLoad. Once the service or the
                    // holder is gone, the call does nothing.
                    if (file && target) file->BitmapLoad(Value(target), arg(a, 0));
                    return Value();
                  },
                  0, 1, "bitmapLoad")));
  writeMember(holder, "bitmapUnload",
              Value(platform::Function::make(
                  [self, weakHolder](const Args&) {
                    auto file = self.lock();
                    auto target = weakHolder.lock();
                    if (file && target) file->bitmapUnload(Value(target));
                    return Value();
                  },
                  0, 1, "bitmapUnload")));
}

// Goes from the record to the clip named in it, then to that clip's loader. The record stays on
// the holder, marked inactive, so the description remains for a later load.
void FileProcess::bitmapUnload(const Value& holder) {
  const Value record = recordOf(holder);
  auto* fields = record.ptr<Record>();
  // Covers a holder without a record as well as a second unload in a row.
  if (!fields || !fields->at("active").toBool()) return;
  const Value clip = readMember(holder, textOf(fields->at("name")));
  const Value loader = readMember(clip, "bitmapByFile");
  if (loader.isObject()) loader.callMethod("unload");
  // The registry lets go of the picture; the holders showing it keep their own.
  const Value entry = readMember(holder, "kaLIpeBitmapsData");
  // A freed entry leaves the registry, so no later copy is drawn from it.
  if (auto* data = entry.ptr<Record>(); data && !data->at("bitmapData").isNothing()) {
    // Null also marks the entry as released. If holders A and B share it, unloading A clears the
    // data and erases the key; unloading B then skips this block and only removes B's own clip.
    data->put("bitmapData", Value::null());
    // The holder knows the entry but not its key, so the registry is searched for the same object.
    for (const std::string& key : bitmaps->keys())
      if (bitmaps->at(key).object() == entry.object()) bitmaps->erase(key);
    if (auto* holders = data->at("elements").ptr<platform::List>())
      std::erase_if(holders->items(),
                    [&](const Value& v) { return v.object() == holder.object(); });
  }
  // Comes after the loader was read from the clip and unloaded.
  if (!clip.isNothing()) DestroyElement(clip);
  fields->put("active", false);
}

// Counts the holders asked to load, not the pictures that arrive: three holders give 3 at once,
// whatever becomes of their requests.
double FileProcess::totalBitmapLoad(const Value& container, const Value& options) {
  double count = 0;
  walkHolders(container, [&](const Value& holder) {
    holder.callMethod("bitmapLoad", {options});
    ++count;
  });
  return count;
}

void FileProcess::totalBitmapUnload(const Value& container, const Value& options) {
  walkHolders(container,
              [&](const Value& holder) { holder.callMethod("bitmapUnload", {options}); });
}

}  // namespace kaLIpe
