#pragma once
// The file service: pictures loaded into holder clips (FileProcess_Pictures.cpp), with
// deferred picture records that load and unload a holder's picture on demand
// (FileProcess_Deferred.cpp); external graphics movies loaded into container clips and
// unloaded (FileProcess_Movie.cpp); named file groups (FileProcess_Groups.cpp).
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
#include <string_view>
#include <vector>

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

  // ---- Movies (FileProcess_Movie.cpp) ----
  // The container keeps `Chargeur`, `SceneChargee`, `Root`, `Transmission`, `Biblio`,
  // `autoKill` and `LinkParametres`; its root lists it under `FileProcessScene`. A `Root`
  // that names the root handed to the movie (the container's while loading, every clip's
  // of the movie) is a WeakLink: that root holds the movie, which must not hold it back.
  // A function or a launch record in place of the options is the end callback.
  void MovieLoad(const Value& link, const Value& container, const Value& options = Value());
  // Loads the movie into a clip of no display for its classes only, and unloads it.
  void MovieLibraryLoad(const Value& link, const Value& options = Value());
  void MovieUnload(const Value& container);

  // ---- File groups (FileProcess_Groups.cpp) ----
  void NewFileGroup(const Value& name);
  void NewFile(const Value& group, const Value& name, const Value& type, const Value& link,
               const Value& container, const Value& options = Value::null());
  // The operation named by the entry's type word and "Load" or "Unload".
  void LoadFile(const Value& group, const Value& name);
  void UnloadFile(const Value& group, const Value& name);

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
  // Group name to {entry name: {Type, Lien, Conteneur, Parametres}}.
  RecordPtr FileGroups = std::make_shared<Record>();

 private:
  struct PictureLoad;
  static void registerPictureOperations(OperationTable<FileProcess>& t);
  static void registerDeferredOperations(OperationTable<FileProcess>& t);
  static void registerLoadControlOperations(OperationTable<FileProcess>& t);
  static void registerMovieOperations(OperationTable<FileProcess>& t);
  static void registerGroupOperations(OperationTable<FileProcess>& t);

  // The picture steps once the calling form is settled: `options` is this load's own copy.
  void loadPicture(std::string link, const Value& holder, const RecordPtr& options);
  void request(const std::shared_ptr<PictureLoad>& load);
  void onPictureLoaded(const std::shared_ptr<PictureLoad>& load);
  void onPictureFailed(const std::shared_ptr<PictureLoad>& load);
  void onPictureProgress(const std::shared_ptr<PictureLoad>& load, double loaded, double total);
  void endRequest(const PictureLoad& load);
  // The loads under way: their listeners hold them weakly, so a load still under way when
  // the process goes does not keep itself alive.
  std::vector<std::shared_ptr<PictureLoad>> pendingLoads_;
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

  // Movies: one request, its completion, its failure, its progress.
  struct MovieRequest;
  void onMovieLoaded(const std::shared_ptr<MovieRequest>& request);
  void onMovieFailed(const std::shared_ptr<MovieRequest>& request);
  void onMovieProgress(const std::shared_ptr<MovieRequest>& request, double loaded, double total);
  // Ends the movie's life in the container: nested movies, timelines, registrations,
  // sounds, End and Close.
  void closeMovie(const Value& root);
  // Sets the member on the clip and on every element inside it that carries members; an
  // element that cannot take it (a text field, a loader) is passed over, not what it holds.
  static void setOnEveryClip(const Value& clip, std::string_view key, const Value& value);
  // One file group operation: the entry and its operation, or the trace of what is missing.
  void runFileOperation(const Value& group, const Value& name, const char* suffix,
                        const char* traceName, bool withLink);

  unsigned long requests_ = 0;
  // The clips of library loads, kept until their movie is gone.
  std::vector<std::shared_ptr<TimelineClip>> libraryClips_;
};

}  // namespace kaLIpe
