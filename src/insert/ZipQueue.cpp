/*
 * Holds packages in order and hands them to the starter one at a time. Adding a package, switching
 * the queue on or completing a package starts the first waiting one if the queue is active and
 * idle. A failure puts the package back in front and switches the queue off, so it goes on only
 * after change(true) or an explicit download.
 */
#include "insert/ZipQueue.h"

#include "insert/Tools.h"

namespace orv {

void ZipQueue::add(Entry entry) {
  waiting_.push_back(std::make_shared<Entry>(std::move(entry)));
  startFirstIfIdle();
}

void ZipQueue::remove(int numero) {
  if (numero < 0 || numero >= static_cast<int>(waiting_.size())) return;
  waiting_.erase(waiting_.begin() + numero);
}

void ZipQueue::removeById(const std::string& id) {
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
    if ((*it)->id == id) {
      waiting_.erase(it);
      return;
    }
}

void ZipQueue::change(bool state) {
  active_ = state;
  startFirstIfIdle();
}

void ZipQueue::startFirstIfIdle() {
  if (active_ && !running_ && !waiting_.empty()) download(0);
}

// Does not look at the active flag, so an explicit call also starts a package while the queue is
// off.
void ZipQueue::download(int numero) {
  if (numero < 0 || numero >= static_cast<int>(waiting_.size())) return;
  // One package at a time: the extraction has a single slot.
  if (running_) {
    Tools::t("ZipQueue: a package is already running; position " + std::to_string(numero) +
             " waits");
    return;
  }
  running_ = waiting_[numero];
  waiting_.erase(waiting_.begin() + numero);
  // The starter's callbacks hold the queue weakly, so an unfinished download does not keep it
  // alive; a late end is then ignored.
  std::weak_ptr<ZipQueue> weak = weak_from_this();
  auto entry = running_;
  starter_(
      *entry,
      [weak, entry](const std::string&) {
        if (auto self = weak.lock()) self->completed(entry);
      },
      [weak, entry](const std::string&) {
        if (auto self = weak.lock()) self->failed(entry);
      });
}

void ZipQueue::completed(const std::shared_ptr<Entry>& entry) {
  // An end reported twice no longer matches the running entry and is ignored.
  if (entry != running_) return;
  // Still counted as running, so a package added from the callback only waits.
  if (entry->callbackLoad) entry->callbackLoad(entry->id);
  running_.reset();
  startFirstIfIdle();
}

void ZipQueue::failed(const std::shared_ptr<Entry>& entry) {
  if (entry != running_) return;
  if (entry->callbackError) entry->callbackError(entry->id);
  active_ = false;
  waiting_.push_front(entry);
  running_.reset();
  if (!param_->at("removeAllAtError").toBool()) return;
  while (!waiting_.empty()) {
    auto next = waiting_.front();
    waiting_.pop_front();
    // The failed entry sits in front again and has already had its error callback, so it is
    // dropped silently.
    if (next != entry && next->callbackError) next->callbackError(next->id);
  }
}

}  // namespace orv
