#pragma once
// The module callback record as the quiz uses it: the host's entries read and called by
// name, and the defaults the module writes into the record for the entries it misses.

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Record.h"

namespace qzz {

class QuizCallback {
 public:
  explicit QuizCallback(std::shared_ptr<platform::Record> record) : record_(std::move(record)) {}

  // Fills the missing `addScore`, `time`, `openImage`, `end`, `showAlert` (trace-only
  // actions), `isPad` (false), `hasUser` (true) and `numberQuestion` (3) in place.
  static void fillDefaults(platform::Record& record);

  const std::shared_ptr<platform::Record>& record() const noexcept { return record_; }
  bool isPad() const;
  // Calls the entry; an entry that is not a function is traced and skipped.
  platform::Value call(std::string_view name, const platform::Args& args = {}) const;
  // Sets the text of a text-field entry (`textQuestion`, `textTimer`); skipped when absent.
  void writeText(std::string_view name, const std::string& text) const;

 private:
  std::shared_ptr<platform::Record> record_;
};

}  // namespace qzz
