#pragma once
// The file service: pictures loaded into holder clips (FileProcess_Pictures.cpp), with
// deferred picture records that load and unload a holder's picture on demand
// (FileProcess_Deferred.cpp); external graphics movies join it later.
//
// A link without a precise extension is tried with each picture extension in turn; after
// the final failure the error callback runs and then the end callback, so a caller that
// counts its pictures always gets one end per load. The caller's options are read, never
// written: every load works on a copy.
//
// Construction: `FileProcess::create(link, load)`.

#include <functional>
#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"

namespace platform {
class DisplayObjectContainer;
class Loader;
}  // namespace platform

namespace kaLIpe {

class FileProcess : public MiscTools {
  PLATFORM_OBJECT(FileProcess)
 public:
  static std::shared_ptr<FileProcess> create(const Value& link = Value::null(),
                                             const Value& load = Value::null());
  FileProcess();
  ~FileProcess() override;

  // ---- Pictures (FileProcess_Pictures.cpp) ----
  // (link, holder, options): into the holder; (link, options): fetched and shown nowhere;
  // (holder, options): the deferred form, the picture of the holder's record.
  void BitmapLoad(const Value& first, const Value& second = Value(), const Value& third = Value());
  void setExtensionList(const Value& name, const Value& list);

  // ---- Progress display (FileProcess_LoadControl.cpp) ----
  // Shows {Parametres: the load's options, Pourcentage} on the options' `loadClip` as its
  // `loadMode` says.
  void LoadControl(const Value& report);

  // ---- Deferred picture records (FileProcess_Deferred.cpp) ----
  // Unloads the holder's picture when its record is active.
  void bitmapUnload(const Value& holder);
  double totalBitmapLoad(const Value& container, const Value& options = Value::null());
  void totalBitmapUnload(const Value& container, const Value& options = Value::null());

  // Whether the text after the link's last "." (the whole link without one) is at most
  // four characters long: the link is then requested as it is.
  static bool hasPreciseExtension(const std::string& link);

  // ---- Fields ----
  bool bitmapLoadTest = true;
  Value Load = Value::null();
  bool saveBitmaps = true;
  Value globalFonctionError = Value::null();
  RecordPtr ExtensionList;
  // Escaped link to {elements: holders, bitmapData}.
  RecordPtr bitmaps = std::make_shared<Record>();

 private:
  struct PictureLoad;
  static void registerPictureOperations(OperationTable<FileProcess>& t);
  static void registerDeferredOperations(OperationTable<FileProcess>& t);
  static void registerLoadControlOperations(OperationTable<FileProcess>& t);

  // The picture steps once the calling form is settled: `options` is this load's own copy.
  void loadPicture(std::string link, const Value& holder, const RecordPtr& options);
  void request(const std::shared_ptr<PictureLoad>& load);
  void onPictureLoaded(const std::shared_ptr<PictureLoad>& load);
  void onPictureFailed(const std::shared_ptr<PictureLoad>& load);
  void onPictureProgress(const std::shared_ptr<PictureLoad>& load, double loaded, double total);
  void endRequest(const PictureLoad& load);
  void copyFromRegistry(const std::string& link, const Value& holder, const RecordPtr& options,
                        const Value& entry);
  // A new clip named like the picture at the back of the holder (after `Remplace`).
  Value newImageClip(const Value& holder, const RecordPtr& options);
  void removePlaceholder(const Value& holder, bool fade);
  Value endCallback(const RecordPtr& options) const;

  // The holder's deferred record and its two operations.
  void giveRecord(const Value& holder, const std::string& link, const RecordPtr& options,
                  bool active);
  std::weak_ptr<FileProcess> weakSelf();

  unsigned long requests_ = 0;
};

}  // namespace kaLIpe
