// The bookmark store: records {way, step, page, image, param} kept under "listBookmark";
// two records are one bookmark when their way, step and page are equal.
#include "ORVrun/scenes/ORVBookmark.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/value/List.h"

namespace orv {

using platform::Value;

namespace {

std::vector<Value> stored() {
  const auto& web = Constants::WEB();
  return web ? kaLIpe::itemsOf(web->GetShareVar("listBookmark")) : std::vector<Value>();
}
void store(std::vector<Value> list) {
  if (const auto& web = Constants::WEB())
    web->SetShareVar("listBookmark", Value(platform::makeList(std::move(list))));
}
bool same(const Value& record, const std::string& way, const std::string& step, double page) {
  return kaLIpe::textOf(record.get("way")) == way && kaLIpe::textOf(record.get("step")) == step &&
         record.get("page").toNumber() == page;
}

}  // namespace

void ORVBookmark::addBookmark(const std::string& way, const std::string& step, double page,
                              const std::string& image, const Value& param) {
  if (isBookmarked(way, step, page) != -1) return;
  auto list = stored();
  list.push_back(Value(
      platform::makeRecord({{"way", way},
                            {"step", step},
                            {"page", page},
                            {"image", image},
                            {"param", param.isObject() ? param : Value(platform::makeRecord())}})));
  store(std::move(list));
}

void ORVBookmark::removeBookmark(const std::string& way, const std::string& step, double page) {
  auto list = stored();
  const auto before = list.size();
  std::erase_if(list, [&](const Value& r) { return same(r, way, step, page); });
  if (list.size() != before) store(std::move(list));
}

int ORVBookmark::isBookmarked(const std::string& way, const std::string& step, double page) {
  const auto list = stored();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (same(list[i], way, step, page)) return static_cast<int>(i);
  return -1;
}

}  // namespace orv
