#pragma once
// The package queue: downloads added in order, one running at a time, with an active flag
// and a drop-all setting for failures. Starting an entry is handed to a starter (the
// download-and-extract of Tools), which reports the entry's end through two functions.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/value/Record.h"

namespace orv {

class ZipQueue : public std::enable_shared_from_this<ZipQueue> {
 public:
  using IdCallback = std::function<void(const std::string& id)>;
  using ProgressCallback = std::function<void(const std::string& id, double percent)>;

  struct Entry {
    std::string url;
    std::string path;
    std::string id = "load";
    IdCallback callbackLoad;
    ProgressCallback callbackProgress;
    IdCallback callbackError;
  };
  // Starts the entry; `done` or `failed` must be called once when it ends.
  using Starter = std::function<void(const Entry& entry, IdCallback done, IdCallback failed)>;

  explicit ZipQueue(Starter starter) : starter_(std::move(starter)) {}

  // Holds `removeAllAtError` (absent: false).
  const std::shared_ptr<platform::Record>& param() const noexcept { return param_; }
  int number() const noexcept { return static_cast<int>(waiting_.size()) + (running_ ? 1 : 0); }
  bool active() const noexcept { return active_; }
  bool running() const noexcept { return running_ != nullptr; }

  void add(Entry entry);
  void remove(int numero);
  void removeById(const std::string& id);
  void change(bool state);
  // Starts the waiting entry at that position; refused while one runs.
  void download(int numero);

 private:
  void startFirstIfIdle();
  void completed(const std::shared_ptr<Entry>& entry);
  void failed(const std::shared_ptr<Entry>& entry);

  Starter starter_;
  std::deque<std::shared_ptr<Entry>> waiting_;
  std::shared_ptr<Entry> running_;
  bool active_ = true;
  std::shared_ptr<platform::Record> param_ = std::make_shared<platform::Record>();
};

}  // namespace orv
