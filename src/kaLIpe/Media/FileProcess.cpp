// The file service: class table, fields and construction.
#include "kaLIpe/Media/FileProcess.h"

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Values.h"
#include "platform/movie/MovieFormat.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

// Describes the file service to the runtime and builds its instances. The class table is filled on
// first use, with the fields here and the operations by one registering function per area.
// Instances come from create, which constructs, connects and then sets Load. Picture extensions
// and the registry of loaded bitmaps are state that the service's other methods share.
const platform::ClassInfo& FileProcess::staticClassInfo() {
  static platform::ClassInfo info("FileProcess", &MiscTools::staticClassInfo(), "kaLIpe.Media");
  static const bool built = [] {
    using F = FileProcess;
    fields::flag<F>(info, "bitmapLoadTest", &F::bitmapLoadTest);
    fields::value<F>(info, "Load", &F::Load);
    fields::flag<F>(info, "saveBitmaps", &F::saveBitmaps);
    fields::value<F>(info, "globalFonctionError", &F::globalFonctionError);
    fields::object<F>(info, "ExtensionList", &F::ExtensionList);
    fields::object<F>(info, "bitmaps", &F::bitmaps);
    fields::object<F>(info, "FileGroups", &F::FileGroups);
    OperationTable<F> t(info);
    registerPictureOperations(t);
    registerDeferredOperations(t);
    registerLoadControlOperations(t);
    registerMovieOperations(t);
    registerGroupOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

FileProcess::FileProcess() {
  // Drops the first character of kExtension, as the lists hold extensions without their dot.
  const std::string movie(platform::MovieFormat::kExtension.substr(1));
  ExtensionList = platform::makeRecord(
      {{"Bitmap", Value(platform::makeList({"jpg", "png", "gif", "bmp", "jpeg"}))},
       {"Movie", Value(platform::makeList({Value(movie)}))}});
}

// A holder's kaLIpeBitmapsData can be the very record registered here, whose elements list names
// the holder in turn; emptying the list breaks that circle.
FileProcess::~FileProcess() {
  // The registry keeps its holders for the service's life only.
  for (const std::string& key : bitmaps->keys())
    if (auto* holders = readMember(bitmaps->at(key), "elements").ptr<platform::List>())
      holders->clear();
}

std::shared_ptr<FileProcess> FileProcess::create(const Value& link, const Value& load) {
  auto file = std::make_shared<FileProcess>();
  // Runs once make_shared has returned, because weakSelf needs an object already owned by a
  // shared_ptr.
  file->construct();
  file->Connexion(link);
  file->Load = load;
  return file;
}

std::weak_ptr<FileProcess> FileProcess::weakSelf() {
  return std::static_pointer_cast<FileProcess>(shared_from_this());
}

// Replaces the whole list under that name, or adds a new one; nothing is merged.
void FileProcess::setExtensionList(const Value& name, const Value& list) {
  ExtensionList->put(textOf(name), list);
}

}  // namespace kaLIpe
