// The package queue, as static operations.
#include "insert/Tools.h"
#include "insert/ToolsState.h"

namespace orv {

namespace {
// The queue is looked up in the current ToolsState on every call, and its pointer is dereferenced
// unchecked, so it must be set before any operation below is used.
ZipQueue& queue() {
  return *ToolsState::current().queue;
}
}  // namespace

std::shared_ptr<platform::Record> Tools::fileZipQueueParam() {
  return queue().param();
}

// The running package counts too: two waiting and one running give 3.
int Tools::fileQueueNumber() {
  return queue().number();
}

void Tools::fileZipQueueAdd(const std::string& url, const std::string& pathTarget,
                            const std::string& id, IdCallback callbackLoad,
                            ProgressCallback callbackProgress, IdCallback callbackError) {
  queue().add(ZipQueue::Entry{url, pathTarget, id, std::move(callbackLoad),
                              std::move(callbackProgress), std::move(callbackError)});
}

// The position counts waiting packages only, from 0; the running one has no position and cannot be
// removed here.
void Tools::fileZipQueueRemove(int numero) {
  queue().remove(numero);
}

void Tools::fileZipQueueRemoveById(const std::string& id) {
  queue().removeById(id);
}

void Tools::fileZipQueueChange(bool state) {
  queue().change(state);
}

void Tools::fileZipQueueDownload(int numero) {
  queue().download(numero);
}

}  // namespace orv
