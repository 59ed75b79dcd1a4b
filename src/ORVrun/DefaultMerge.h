#pragma once
// One merge of a fresh default configuration into the stored copy: values and texts
// copied, pictures downloaded into "default/", changed dates flagged, withdrawn circuits
// removed, deferred pictures queued. Way entries are matched by their id, so a server
// that reorders its circuits never merges one into another.
//
// The stored copy is replaced once, when every picture download has ended: a picture
// that could not be downloaded leaves its field as it was, and a file that a field no
// longer names is removed only then, when no other field names it.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ORVrun/ConfigValues.h"
#include "platform/value/Record.h"

namespace orv {

class DefaultMerge : public std::enable_shared_from_this<DefaultMerge> {
 public:
  // Merges `fresh` into `base` (the stored copy, or an empty record); `end` (a launch
  // element) runs when the merge is complete.
  DefaultMerge(std::shared_ptr<platform::Record> base, platform::Value end);
  void run(const platform::Record& fresh);

 private:
  void mergeEntry(const std::string& key, const platform::Value& entry);
  // The base key that a fresh way entry merges into; "" refuses the entry.
  std::string wayKey(const std::string& key, const std::string& id);
  void withdraw(const std::string& key, const std::string& id);
  void mergeFields(const std::string& key, const platform::Record& fresh,
                   const std::shared_ptr<platform::Record>& stored);
  void mergePicture(const std::shared_ptr<platform::Record>& stored, const std::string& field,
                    const std::string& address);
  // True when the deferred picture is present; otherwise it is queued.
  bool mergeDeferred(const std::string& key, platform::Record& stored, const std::string& field,
                     const std::string& value);
  void downloaded(const std::string& target, bool ok);
  // The pictures on their way for that field (every field when null) no longer land there.
  void overtake(const platform::Record& record, const std::string* field);
  void finish();

  std::shared_ptr<platform::Record> base_;
  platform::Value end_;
  config::LanguageList languages_;
  // Way id -> base key.
  std::unordered_map<std::string, std::string> wayKeys_;
  // Target path -> the fields waiting for it.
  struct Waiting {
    std::shared_ptr<platform::Record> record;
    std::string field;
    // A later entry of the document set the field again: the picture does not land there.
    bool overtaken = false;
  };
  std::map<std::string, std::vector<Waiting>> downloads_;
  // Local paths that fields named before the merge, and pictures downloaded for fields set
  // again since; removed at the end unless a field names them.
  std::vector<std::string> replaced_;
  bool looping_ = false;
};

}  // namespace orv
