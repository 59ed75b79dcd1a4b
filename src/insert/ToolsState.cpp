/*
 * Builds the state that Tools keeps per runtime, with its package queue wired to the downloader.
 */
#include "insert/ToolsState.h"

#include "platform/core/Runtime.h"
#include "platform/device/ConnectivityMonitor.h"
#include "platform/zip/ZipExtraction.h"

namespace orv {

ToolsState::ToolsState()
    : queue(std::make_shared<ZipQueue>(
          [](const ZipQueue::Entry& entry, ZipQueue::IdCallback done, ZipQueue::IdCallback failed) {
            // Both end callbacks are the queue's own, telling it how the entry ended; progress
            // goes straight to the entry's callback.
            Tools::fileZipDownloadAndExtract(entry.url, entry.path, entry.id, std::move(done),
                                             entry.callbackProgress, std::move(failed));
          })) {}

ToolsState& ToolsState::current() {
  return platform::Runtime::current().get<ToolsState>();
}

}  // namespace orv
