// Downloads into the storage folder and the extraction of packages.
#include <cmath>
#include <exception>
#include <filesystem>

#include "insert/Tools.h"
#include "insert/ToolsState.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/core/StopPoint.h"
#include "platform/net/Fetcher.h"
#include "platform/net/UrlCodec.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/Printable.h"
#include "platform/value/Function.h"
#include "platform/zip/ExtractionJournal.h"
#include "platform/zip/ZipExtraction.h"

namespace orv {

namespace {

platform::FileStorage& storage() {
  return platform::Runtime::current().get<platform::FileStorage>();
}

// Milliseconds since 1970, later than every stamp sent before, so that two downloads of
// one address are two distinct requests even while the clock stands still.
std::string freshTimeStamp() {
  ToolsState& s = ToolsState::current();
  double stamp = std::floor(platform::Runtime::current().clock().epochMs());
  if (stamp <= s.lastTimeStamp) stamp = s.lastTimeStamp + 1;
  s.lastTimeStamp = stamp;
  return platform::numberToText(stamp);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Ends the extraction under way, if it is `x`, and answers its slot.
bool takeSlot(const std::weak_ptr<platform::ZipExtraction>& x, ToolsState::Extraction& out) {
  ToolsState::Extraction& slot = ToolsState::current().extraction;
  auto running = x.lock();
  if (!running || slot.running != running) return false;
  out = slot;
  slot.running.reset();
  return true;
}

}  // namespace

void Tools::fileDownloadFromServer(const std::string& url, const std::string& pathTarget,
                                   const std::string& id, IdCallback callbackLoad,
                                   ProgressCallback callbackProgress, IdCallback callbackError) {
  platform::HttpRequest request;
  request.url = url;
  request.variables = {{"time", freshTimeStamp()}};
  request.headers = {{"pragma", "no-cache"}};

  platform::HttpHandlers h;
  h.progress = [id, callbackProgress](double loaded, double total) {
    // Without an announced length there is no percentage to give.
    if (callbackProgress && total > 0) callbackProgress(id, loaded / total * 100);
  };
  h.complete = [id, pathTarget, callbackLoad, callbackError](platform::HttpReply& reply) {
    // The write and the load callback fail as one step.
    try {
      auto& files = storage();
      if (!files.write(pathTarget, reply.body)) {
        tError("Tools.fileDownloadFromServer: " + id + ": cannot write \"" +
               platform::printable(pathTarget) + "\"");
        if (callbackError) callbackError(id);
        return;
      }
      files.setExcludedFromBackup(pathTarget);
      if (callbackLoad) callbackLoad(id);
    } catch (const std::exception& e) {
      tError("Tools.fileDownloadFromServer: " + id + ": " + e.what());
      if (callbackError) callbackError(id);
    } catch (...) {
      tError("Tools.fileDownloadFromServer: " + id + ": failure after the download");
      if (callbackError) callbackError(id);
    }
  };
  h.error = [id, callbackError,
             address = platform::addressForDisplay(url)](const platform::HttpError& error) {
    std::string kind = platform::httpErrorKindName(error.kind);
    if (error.status) kind += " " + std::to_string(error.status);
    tError("Tools.fileDownloadFromServer: " + id + ": transfer failed (" + kind + ") " + address);
    if (callbackError) callbackError(id);
  };
  platform::Runtime::current().get<platform::Fetcher>().start(std::move(request), std::move(h));
}

bool Tools::fileZipExtract(const std::string& pathZip, const std::string& pathTarget,
                           const std::string& id, IdCallback callbackLoad,
                           ProgressCallback callbackProgress, IdCallback callbackError) {
  ToolsState& s = ToolsState::current();
  if (s.extraction.running) {
    tError("Tools.fileZipExtract: another extraction is running; " + pathZip + " is refused");
    if (callbackError) callbackError(id);
    return false;
  }
  auto& files = storage();
  const auto archive = files.resolve(pathZip);
  const auto target = files.resolve(pathTarget);
  if (!archive || !target) {
    tError("Tools.fileZipExtract: refused path " + pathZip + " -> " + pathTarget);
    if (callbackError) callbackError(id);
    return false;
  }
  s.extraction = ToolsState::Extraction{id,
                                        pathTarget,
                                        std::move(callbackLoad),
                                        std::move(callbackProgress),
                                        std::move(callbackError),
                                        nullptr};
  files.setExcludedFromBackup("");

  // A circuit's folder is replaced as a whole, only once every entry of the package is in:
  // a failed update leaves the installed circuit as it was. The former folder goes to the
  // trash. (The storage folder itself is never swapped: entries go straight into it.)
  const std::filesystem::path root = files.root();
  platform::ZipExtraction::Options options;
  options.wholeFolder = *target != root;
  options.retire = [root, pathTarget](const std::filesystem::path& former) {
    auto& files = storage();
    files.backupExclusions().forget(*platform::FolderView::normalise(pathTarget));
    const std::string relative = former.lexically_relative(root).generic_string();
    if (!files.moveToTrash(relative)) files.remove(relative);
  };
  auto x = platform::ZipExtraction::start(*archive, *target, options);
  s.extraction.running = x;
  std::weak_ptr<platform::ZipExtraction> weak = x;
  x->setFileWrittenHook([root](const std::filesystem::path& file) {
    storage().setExcludedFromBackup(file.lexically_relative(root).generic_string());
  });
  auto listen = [&](const char* type, std::function<void(const platform::Value&)> fn) {
    x->addEventListener(type, platform::Value(platform::Function::make1(std::move(fn))));
  };
  listen(platform::events::kProgress, [weak](const platform::Value& event) {
    auto* p = event.ptr<platform::ProgressEvent>();
    const ToolsState::Extraction& slot = ToolsState::current().extraction;
    if (!p || p->bytesTotal <= 0 || slot.running != weak.lock() || !slot.progress) return;
    slot.progress(slot.id, 100 * p->bytesLoaded / p->bytesTotal);
  });
  listen(platform::events::kComplete, [weak](const platform::Value&) {
    ToolsState::Extraction ended;
    if (!takeSlot(weak, ended) || !ended.load) return;
    // As after a download: a load callback that fails turns into the error.
    try {
      ended.load(ended.id);
    } catch (const std::exception& e) {
      tError("Tools.fileZipExtract: " + ended.id + ": " + e.what());
      if (ended.error) ended.error(ended.id);
    } catch (...) {
      tError("Tools.fileZipExtract: " + ended.id + ": failure after the extraction");
      if (ended.error) ended.error(ended.id);
    }
  });
  listen(platform::events::kIoError, [weak](const platform::Value& event) {
    ToolsState::Extraction ended;
    if (!takeSlot(weak, ended)) return;
    const auto* e = event.ptr<platform::ErrorEvent>();
    tError("Tools.fileZipExtract: " + ended.id + ": " +
           (e ? e->text : std::string("read failure")));
    if (ended.error) ended.error(ended.id);
  });
  return !x->failed();
}

void Tools::fileZipDownloadAndExtract(const std::string& url, const std::string& pathTarget,
                                      const std::string& id, IdCallback callbackLoad,
                                      ProgressCallback callbackProgress, IdCallback callbackError) {
  const std::string archive = joinPath(pathTarget, "zipFile.zip");
  // The attempt is recorded from its start, and ends once its outcome is recorded: a
  // program cut short anywhere in between finds at its next start the folder as it was
  // (the archive and a folder the attempt created gone), or the new one, to be listed.
  auto& files = storage();
  const auto target = files.resolve(pathTarget);
  const auto archivePath = files.resolve(archive);
  if (target && archivePath) {
    platform::ExtractionJournal::Entry entry;
    entry.archive = *archivePath;
    entry.target = *target;
    entry.phase = platform::ExtractionJournal::Phase::Download;
    entry.claimed = true;
    std::error_code ec;
    entry.fresh = !std::filesystem::exists(*target, ec);
    std::string error;
    if (!platform::ExtractionJournal().write(entry, error))
      tError("Tools.fileZipDownloadAndExtract: " + id + ": cannot record the download: " + error);
  }
  const auto finished = [target](bool installed) {
    if (!target) return;
    const platform::ExtractionJournal journal;
    const auto entry = journal.read(*target);
    // A new attempt on the same folder, started from the callback, keeps its own entry.
    if (!installed || (entry && entry->phase == platform::ExtractionJournal::Phase::Done))
      journal.end(*target);
  };
  auto failed = [callbackError, finished](const std::string& id) {
    if (callbackError) callbackError(id);
    finished(false);
  };
  auto extract = [archive, pathTarget, callbackLoad, callbackProgress, failed,
                  finished](const std::string& id) {
    platform::stopPoint("archive");
    fileZipExtract(
        archive, pathTarget, id,
        [archive, callbackLoad, finished](const std::string& id) {
          platform::stopPoint("installed");
          fileRemove(archive);
          if (callbackLoad) callbackLoad(id);
          finished(true);
        },
        [callbackProgress](const std::string& id, double p) {
          if (callbackProgress) callbackProgress(id, 90 + p * 0.1);
        },
        failed);
  };
  fileDownloadFromServer(
      url, archive, id, extract,
      [callbackProgress](const std::string& id, double p) {
        if (p < 100) platform::stopPoint("download");
        if (callbackProgress) callbackProgress(id, p * 0.9);
      },
      failed);
}

std::vector<std::string> Tools::fileZipInstalled() {
  // The storage's first use finishes or discards what the last run left under way.
  auto& files = storage();
  std::vector<std::string> targets;
  for (const auto& entry : platform::ExtractionJournal().done()) {
    const std::string relative = entry.target.lexically_relative(files.root()).generic_string();
    if (!relative.empty() && relative.rfind("..", 0) != 0) targets.push_back(relative);
  }
  return targets;
}

void Tools::fileZipRecorded(const std::string& pathTarget) {
  auto& files = storage();
  const auto target = files.resolve(pathTarget);
  if (!target) return;
  const platform::ExtractionJournal journal;
  if (const auto entry = journal.read(*target)) {
    const std::string archive = entry->archive.lexically_relative(files.root()).generic_string();
    if (!archive.empty() && archive.rfind("..", 0) != 0) fileRemove(archive);
  }
  journal.end(*target);
}

}  // namespace orv
