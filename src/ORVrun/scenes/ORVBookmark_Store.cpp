// The bookmark store: records {way, step, page, image, param} kept under "listBookmark",
// the list stored whole after every addition and removal.
#include "ORVrun/scenes/ORVBookmark.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"
#include "platform/value/List.h"

namespace orv {

using platform::Value;

namespace {

// Kept in the current runtime, so the static methods share one list. lines holds the clips on
// screen and is not written to storage.
struct BookmarkStore {
  Value list = Value(platform::makeList());
  std::vector<Value> lines;
};
BookmarkStore& state() {
  return platform::Runtime::current().get<BookmarkStore>();
}

platform::List& items() {
  Value& list = state().list;
  // listBookmark hands out a writable reference, so the value may have been replaced by something
  // else; a fresh list then takes its place.
  if (!list.isList()) list = Value(platform::makeList());
  return *list.ptr<platform::List>();
}

void store() {
  // Without the web link the change lives in memory only.
  if (const auto& web = Constants::WEB()) web->SetShareVar("listBookmark", state().list);
}

bool same(const Value& record, const std::string& way, const std::string& step, double page) {
  return kaLIpe::textOf(record.get("way")) == way && kaLIpe::textOf(record.get("step")) == step &&
         record.get("page").toNumber() == page;
}

}  // namespace

Value& ORVBookmark::listBookmark() {
  // Called for its repair: the caller then gets a value that is a list.
  items();
  return state().list;
}

std::vector<Value>& ORVBookmark::listStep() {
  return state().lines;
}

void ORVBookmark::readStore() {
  const auto& web = Constants::WEB();
  std::vector<Value> read;
  if (web)
    for (const Value& record : kaLIpe::itemsOf(web->GetShareVar("listBookmark")))
      if (record.isObject()) read.push_back(record);
  // Entries that are not objects are dropped, and the result replaces the list in memory without
  // being written back.
  state().list = Value(platform::makeList(std::move(read)));
}

void ORVBookmark::addBookmark(const std::string& way, const std::string& step, double page,
                              const std::string& image, const Value& param) {
  // A duplicate leaves the first record as it is, so a new image or param for the same page is
  // ignored.
  if (isBookmarked(way, step, page) == -1)
    items().push(Value(platform::makeRecord(
        {{"way", way},
         {"step", step},
         {"page", page},
         {"image", image},
         {"param", param.isObject() ? param : Value(platform::makeRecord())}})));
  store();
}

void ORVBookmark::removeBookmark(const std::string& way, const std::string& step, double page) {
  // items() runs before the search, so the index found refers to this same list.
  auto& list = items().items();
  const int index = isBookmarked(way, step, page);
  if (index != -1) list.erase(list.begin() + index);
  store();
}

void ORVBookmark::removeAllBookmark(const std::string& way) {
  // Walks a copy: each removal stores the list as it then is.
  const std::vector<Value> records = items().items();
  for (const Value& record : records) {
    if (!way.empty() && kaLIpe::textOf(record.get("way")) != way) continue;
    // Each call removes the first match, so two equal records in the copy remove both from the
    // store.
    removeBookmark(kaLIpe::textOf(record.get("way")), kaLIpe::textOf(record.get("step")),
                   record.get("page").toNumber());
  }
}

int ORVBookmark::isBookmarked(const std::string& way, const std::string& step, double page) {
  const auto& list = items().items();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (same(list[i], way, step, page)) return static_cast<int>(i);
  return -1;
}

}  // namespace orv
