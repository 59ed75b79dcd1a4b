/*
 * Merges a fresh configuration into the stored record in two stages. run() walks the entries,
 * matches circuits by id and starts the picture downloads; each download ends in downloaded(),
 * which fills the fields waiting for it and lowers the count kept in CoreConfigState. Whoever sees
 * that count at zero after the walk, run() or the last download, calls finish(), which stores the
 * copy, deletes replaced files and launches the end element. Downloads hold the merge through
 * shared_from_this(), so a shared_ptr must own it before run().
 */
#include "ORVrun/DefaultMerge.h"

#include <cmath>
#include <unordered_set>

#include "ORVrun/CoreConfigState.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/storage/Printable.h"
#include "platform/value/Date.h"
#include "platform/value/Json.h"

namespace orv {

using platform::Record;
using platform::Value;

namespace {

constexpr const char* kOperation = "defineDefaultValues";

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::string textField(const Record& record, const std::string& field) {
  return config::textOf(record.at(field)).value_or("");
}

// The stored date differs from the fresh one: compared as numbers when both read as
// numbers; an absent stored date differs.
bool dateDiffers(const Value& stored, const std::string& fresh) {
  if (stored.isNothing()) return true;
  const double a = stored.toNumber();
  const double b = platform::textToNumber(fresh);
  if (!std::isnan(a) && !std::isnan(b)) return a != b;
  return kaLIpe::textOf(stored) != fresh;
}

}  // namespace

DefaultMerge::DefaultMerge(std::shared_ptr<Record> base, Value end)
    : base_(std::move(base)), end_(std::move(end)) {}

void DefaultMerge::run(const Record& fresh) {
  CoreConfigState& state = CoreConfigState::current();
  // The count starts at 0 and mergePicture raises it; the end element waits here until finish()
  // launches it.
  state.dataDefaultLoad = {0, end_};
  state.listImagesToLoad.clear();
  state.listImagesIsLoad = std::make_shared<Record>();

  // Stored circuits are indexed before any entry is merged, so a circuit that comes under another
  // key still finds its record. When two keys hold the same id, try_emplace keeps the first.
  for (const std::string& key : base_->keys()) {
    if (!contains(key, "way")) continue;
    if (auto* stored = base_->at(key).ptr<Record>(); stored && stored->size()) {
      const std::string id = textField(*stored, "id");
      if (!id.empty()) wayKeys_.try_emplace(id, key);
    }
  }

  // If a download ends inside the call that starts it, the count can fall to 0 with entries still
  // to merge; this flag keeps downloaded() from finishing then.
  looping_ = true;
  for (const std::string& key : fresh.keys())
    mergeEntry(platform::Json::storedText(key), fresh.at(key));
  looping_ = false;
  // A withdrawn entry leaves no key holding nothing behind, nor does an older copy's.
  for (const std::string& key : base_->keys())
    if (base_->at(key).isNothing()) base_->erase(key);

  ORVCore::listLanguage() = languages_.list();
  ORVCore::dataDefault() = Value(base_);
  // Zero means that no picture was needed or that each one ended during the loop; otherwise the
  // last downloaded() finishes.
  if (state.dataDefaultLoad.number == 0) finish();
}

void DefaultMerge::mergeEntry(const std::string& key, const Value& entry) {
  auto fresh = entry.as<Record>();
  // An entry that is no record replaces the base value whole, without a field by field merge.
  if (!fresh) {
    base_->put(key, config::textOf(entry) ? Value(*config::textOf(entry)) : entry);
    return;
  }
  const bool way = contains(key, "way");
  std::string id;
  if (way) {
    id = textField(*fresh, "id");
    // Checked before the isDeleted branch too, because withdraw() removes a folder named after
    // this id.
    if (!ORVCore::isSafeWayId(id)) {
      ORVCore::traceFailure(kOperation, "way entry \"" + platform::printable(key) +
                                            "\" refused: its id \"" + platform::printable(id) +
                                            "\" cannot name a circuit's folder");
      return;
    }
  }
  // The field's presence alone withdraws the entry; its value is not read.
  if (fresh->contains("isDeleted")) {
    withdraw(key, way ? id : std::string());
    return;
  }
  const std::string target = way ? wayKey(key, id) : key;
  auto stored = base_->at(target).as<Record>();
  // The new record goes into the base before its fields are merged, and waiting downloads share
  // it, so a picture that lands later still reaches the base.
  if (!stored) {
    stored = std::make_shared<Record>();
    base_->put(target, Value(stored));
  }
  mergeFields(target, *fresh, stored);
  ORVCore::applyMultiConversion(Value(stored));
  // The required version is compared as the board wrote it: "1.10" is no number 1.1.
  if (key == "values")
    if (const auto wanted = config::textOf(fresh->at("versionUpload")))
      stored->put("versionUpload", *wanted);
  if (contains(key, "lan") && fresh->contains("language") && !languages_.place(Value(stored)))
    ORVCore::traceFailure(kOperation, "language entry \"" + platform::printable(key) +
                                          "\" has no position from 1 in its numero");
}

std::string DefaultMerge::wayKey(const std::string& key, const std::string& id) {
  if (auto it = wayKeys_.find(id); it != wayKeys_.end()) return it->second;
  // A new circuit: its own key, unless that key holds another circuit.
  auto takenByOther = [&](const std::string& candidate) {
    auto* stored = base_->at(candidate).ptr<Record>();
    if (!stored || !stored->size()) return false;
    const std::string storedId = textField(*stored, "id");
    return !storedId.empty() && storedId != id;
  };
  // With "way2" held by circuit "a", a new circuit "b" tries "way2", then "way2-b", then
  // "way2-b-2", until a key is free or holds no other id.
  std::string target = key;
  for (int n = 1; takenByOther(target); ++n)
    target = key + "-" + id + (n > 1 ? "-" + std::to_string(n) : std::string());
  // Remembered so that a second entry with this id in the same document merges into the same key.
  wayKeys_.emplace(id, target);
  return target;
}

void DefaultMerge::withdraw(const std::string& key, const std::string& id) {
  std::string target = key;
  if (!id.empty()) {
    // The id decides which record goes, whatever key the server now uses; the key itself serves
    // only when the id is unknown and the key does not hold another circuit.
    auto it = wayKeys_.find(id);
    if (it != wayKeys_.end()) {
      target = it->second;
    } else if (auto* stored = base_->at(key).ptr<Record>();
               stored && stored->size() && textField(*stored, "id") != id) {
      target.clear();  // the key holds another circuit
    }
  }
  // A downloaded circuit goes with its folder: one whose folder stays is kept whole, as it
  // is, and the next merge tries again.
  auto downloaded = config::downloadedWays();
  auto* list = downloaded.ptr<platform::List>();
  std::vector<Value> kept;
  if (!id.empty() && list) {
    for (const Value& item : list->items())
      if (kaLIpe::textOf(item) != id) kept.push_back(item);
    // A shorter list means that the id was among the downloaded circuits, so there is a folder to
    // remove. This comes before any change to the base or the indexes, so the early return leaves
    // them as they were.
    if (kept.size() != list->items().size()) {
      if (!Tools::fileRemove(std::string(Constants::ZIP_WAY) + id)) {
        ORVCore::traceFailure(kOperation, "the folder of the withdrawn circuit \"" +
                                              platform::printable(id) +
                                              "\" cannot be removed; the circuit stays");
        return;
      }
      CoreConfigState::current().dataWays->erase(id);
      config::setDownloadedWays(Value(platform::makeList(std::move(kept))));
    }
  }
  if (!id.empty()) wayKeys_.erase(id);
  if (target.empty()) return;
  if (auto* stored = base_->at(target).ptr<Record>()) {
    const std::string image = textField(*stored, "image");
    // Only a value starting with "default/" names a local file. It is queued, not deleted, since
    // the stored copy still names it until finish().
    if (image.rfind(config::kPictureFolder, 0) == 0) replaced_.push_back(image);
    overtake(*stored, nullptr);
  }
  // Held until the end of the loop, so that a later entry of the circuit keeps the key.
  base_->put(target, Value::null());
}

// Fields missing from the fresh entry keep their stored value.
void DefaultMerge::mergeFields(const std::string& key, const Record& fresh,
                               const std::shared_ptr<Record>& stored) {
  std::vector<std::string> present;
  for (const std::string& name : fresh.keys()) {
    const std::string field = platform::Json::storedText(name);
    // Done for every kind of value: a picture still on its way for this field from an earlier
    // entry would otherwise overwrite the later value when it lands.
    overtake(*stored, &field);
    const Value value = fresh.at(name);
    const auto text = config::textOf(value);
    if (!text) {
      stored->put(field, value);
    } else if (config::isPictureValue(*text)) {
      mergePicture(stored, field, *text);
    } else if (field == "date") {
      // The comparison must come before the next line replaces the stored date.
      if (dateDiffers(stored->at("date"), *text)) stored->put("obsolete", true);
      stored->put("date", *text);
    } else if (config::isDeferred(*text)) {
      if (mergeDeferred(key, *stored, field, *text)) present.push_back(field);
    } else {
      stored->put(field, *text);
    }
  }
  if (present.empty()) return;
  // Read after the loop, so that an id brought by this very entry is used; without an id the base
  // key serves as index.
  const std::string id = kaLIpe::textOf(stored->at("id"));
  auto& index = CoreConfigState::current().listImagesIsLoad;
  auto byField = index->at(id.empty() ? key : id).as<Record>();
  if (!byField) {
    byField = std::make_shared<Record>();
    index->put(id.empty() ? key : id, Value(byField));
  }
  for (const std::string& field : present) byField->put(field, stored->at(field));
}

void DefaultMerge::mergePicture(const std::shared_ptr<Record>& stored, const std::string& field,
                                const std::string& address) {
  const std::string name = config::fileNameOf(address);
  // The name comes from the address and becomes a path under "default/"; a refused one leaves the
  // field unchanged.
  if (!config::isPlainFileName(name)) {
    ORVCore::traceFailure(kOperation, "picture of \"" + platform::printable(field) +
                                          "\" not downloaded: \"" + platform::printable(name) +
                                          "\" cannot name a file");
    return;
  }
  const std::string current = textField(*stored, field);
  const std::string target = config::kPictureFolder + name;
  // The same file name: the stored picture stays, unless its file went missing.
  if (config::fileNameOf(current) == name &&
      (current.rfind(config::kPictureFolder, 0) != 0 || config::isPresent(current)))
    return;
  // Downloads are grouped by target path, so fields whose addresses end in the same file name
  // share one. The field is registered and the count raised before the start, so that a download
  // ending at once finds both.
  auto& waiting = downloads_[target];
  waiting.push_back({stored, field});
  if (waiting.size() > 1) return;  // already on its way for another field
  ++CoreConfigState::current().dataDefaultLoad.number;
  // The captured pointer keeps the merge alive until the download reports, after run() has
  // returned.
  auto ended = [self = shared_from_this(), target](bool ok) { self->downloaded(target, ok); };
  Tools::fileDownloadFromServer(
      address, target, field, [ended](const std::string&) { ended(true); }, {},
      [ended](const std::string&) { ended(false); });
}

bool DefaultMerge::mergeDeferred(const std::string& key, Record& stored, const std::string& field,
                                 const std::string& value) {
  const std::string address = config::deferredAddress(value);
  const std::string name = config::fileNameOf(address);
  if (!config::isPlainFileName(name)) {
    ORVCore::traceFailure(kOperation, "deferred picture of \"" + platform::printable(field) +
                                          "\" refused: \"" + platform::printable(name) +
                                          "\" cannot name a file");
    return false;
  }
  const std::string current = textField(stored, field);
  if (!current.empty() && config::fileNameOf(current) == name && config::isPresent(current))
    return true;
  // The queue also receives the field's present value; the field itself is not changed here.
  CoreConfigState::current().listImagesToLoad.push_back({address, key, field, current});
  return false;
}

void DefaultMerge::downloaded(const std::string& target, bool ok) {
  auto it = downloads_.find(target);
  if (it == downloads_.end()) return;
  const std::vector<Waiting> waiting = std::move(it->second);
  // Taken out before anything else, so a second report for the same target returns early and
  // cannot lower the count twice.
  downloads_.erase(it);
  bool named = false;
  for (const Waiting& w : waiting) {
    if (!ok || w.overtaken) continue;
    const std::string old = textField(*w.record, w.field);
    if (old != target && old.rfind(config::kPictureFolder, 0) == 0) replaced_.push_back(old);
    w.record->put(w.field, target);
    named = true;
  }
  // The file arrived but each field waiting for it was set again; finish() deletes it unless some
  // field names it.
  if (ok && !named) replaced_.push_back(target);
  if (!ok)
    ORVCore::traceFailure(kOperation, "\"" + platform::printable(target) +
                                          "\" not downloaded: its fields keep their pictures");
  auto& load = CoreConfigState::current().dataDefaultLoad;
  // With two downloads under way the first end leaves 1 and the second 0, which finishes the
  // merge. Failures count as well, or the end element would never run.
  if (--load.number == 0 && !looping_) finish();
}

// Waiting fields are marked, not removed, so the download still ends and is counted. Records are
// matched by address, not by content.
void DefaultMerge::overtake(const Record& record, const std::string* field) {
  for (auto& [target, waiting] : downloads_)
    for (Waiting& w : waiting)
      if (w.record.get() == &record && (!field || w.field == *field)) w.overtaken = true;
}

void DefaultMerge::finish() {
  // Keeps the merge alive through this method once the state lets go of it; the state is cleared
  // only if it still holds this merge.
  auto self = shared_from_this();
  CoreConfigState& state = CoreConfigState::current();
  if (state.merge == self) state.merge.reset();
  // Files go only after the new copy is stored, and only when no field of the merged record names
  // them, so a path shared with another entry survives.
  if (ORVCore::storeDefault()) {
    const auto named = config::namedPictures(*base_);
    for (const std::string& path : replaced_)
      if (!named.count(path)) Tools::fileRemove(path);
  } else {
    // The previous copy stays, and with it the files it names.
    ORVCore::traceFailure(kOperation, "the merged configuration could not be stored");
  }
  // Converted after storing, so the stored copy keeps the date in milliseconds.
  config::readDateOfValues(*base_);
  // Launched last, and also when storing failed, so loading goes on with the merged record in
  // memory.
  if (const auto& misc = Constants::MISC()) misc->Launch(state.dataDefaultLoad.callback);
}

}  // namespace orv
