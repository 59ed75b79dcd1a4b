// The configuration merge of a stored and a new configuration, as the start runs it. The
// input is the stored side, then a NUL byte, then the board's document: the stored side
// is a record in the stored form whose members are written to the local storage under
// their keys ("dataDefault", "listWayDownloaded"...), the document is read as the fetch
// reads the board's answer. Every picture it names downloads as the same small PNG (no
// network: the HTTP client answers at once). After the merge: it ended once, the stored
// copy reads back as a record and none of its entries holds nothing. The program then
// starts again on the same storage and merges the same document: it stores the same copy.
// Nothing was written or removed outside the storage folder's own files ("store/",
// "default/", the trash).
#include <optional>
#include <string>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/device/HeadlessConnectivityMonitor.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "platform/net/Fetcher.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "support/FuzzRuntime.h"
#include "support/OfflineHttpClient.h"

namespace fs = std::filesystem;
using orv::Constants;
using orv::ORVCore;
using platform::Value;

namespace {

std::string picture;

// Files of the storage folder that the merge must leave alone.
const char* const kSentinels[] = {"sentinel.txt", "ways/w1/build/way.xml", "other/keep.txt"};

void services(platform::Runtime& rt) {
  rt.add<platform::Fetcher>(std::make_shared<platform::Fetcher>(
      std::make_shared<fuzz::OfflineHttpClient>(rt.loop(), picture),
      platform::AddressResolver(rt.settings().packageDir, rt.settings().storageDir), rt.loop()));
  Constants::WEB() = kaLIpe::WebLink::create();
  Constants::MISC() = kaLIpe::MiscTools::create();
  ORVCore::Paper() = kaLIpe::PaperTools::create();
  rt.add<platform::NativeAlert>(std::make_shared<platform::HeadlessNativeAlert>());
  rt.add<platform::ConnectivityMonitor>(
      std::make_shared<platform::HeadlessConnectivityMonitor>(true));
  orv::Tools::create(orv::ORVRoot::traceRoot());
}

void release() {
  Constants::WEB().reset();
  Constants::MISC().reset();
  ORVCore::Paper().reset();
  ORVCore::dataDefault() = Value();
}

// Both texts from a little before their first difference.
std::string whereTheyDiffer(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at > 200 ? at - 200 : 0;
  return "first:  ..." + a.substr(from, 600) + "\nsecond: ..." + b.substr(from, 600);
}

// One start's merge of the document into what the storage holds; answers the stored copy
// as JSON, or nothing when the document does not read as a configuration.
std::optional<std::string> start(fuzz::InputRuntime& run, const std::string& document) {
  services(run.rt());
  const Value ways = Constants::WEB()->GetShareVar("listWayDownloaded");
  if (ways.isObject()) ORVCore::listWayDownloaded() = ways;
  std::string error;
  const Value fresh = ORVCore::Paper()->XMLToObject(Value(document), "", &error);
  std::optional<std::string> stored;
  if (error.empty() && fresh.isObject()) {
    ORVCore::dataDefault() = ORVCore::Paper()->XMLSmooth(fresh);
    int ends = 0;
    ORVCore::defineDefaultValues(Value(platform::Function::make0([&ends] { ++ends; })));
    fuzz::check(run.loop().pumpUntil([&] { return ends > 0; }, 20000), "the merge did not end");
    for (int i = 0; i < 3; ++i) run.loop().stepFrame();
    fuzz::check(ends == 1, "the merge ended " + std::to_string(ends) + " times");
    const Value copy = Constants::WEB()->GetShareVar("dataDefault");
    fuzz::check(copy.isRecord() || copy.isNull(), "the stored configuration is no record");
    for (const std::string& key : kaLIpe::keysOf(copy))
      fuzz::check(!copy.get(key).isNothing(), "the stored entry \"" + key + "\" holds nothing");
    stored = platform::Json::stringify(copy);
  }
  release();
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  picture = fuzz::readFile(fuzz::shippedData() / "ORV/data/bitmap/interfaces/flag_fr.png");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::textOf(data, size);
  const auto nul = input.find('\0');
  const std::string_view storedText = nul == std::string_view::npos ? "" : input.substr(0, nul);
  const std::string document(nul == std::string_view::npos ? input : input.substr(nul + 1));

  fuzz::InputRuntime run(fuzz::shippedData());
  const fs::path storage = run.storageDir();
  for (const char* file : kSentinels) fuzz::writeFile(storage / file, file);

  if (!storedText.empty()) {
    const auto stored = platform::Json::fromStored(storedText);
    if (stored.ok())
      if (auto* record = stored.value.ptr<platform::Record>()) {
        Constants::WEB() = kaLIpe::WebLink::create();
        for (const std::string& key : record->keys())
          Constants::WEB()->SetShareVar(Value(key), record->at(key));
        Constants::WEB().reset();
      }
  }

  // The board's document does not change: the next start stores the same copy.
  const auto first = start(run, document);
  if (first) {
    run.restart();
    const auto second = start(run, document);
    fuzz::check(second == first, "the same document stored another copy at the next start:\n" +
                                     whereTheyDiffer(*first, second.value_or("(none)")));
  }

  for (const char* file : kSentinels)
    fuzz::check(fuzz::readFile(storage / file) == file,
                std::string("the merge changed or removed ") + file);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(storage.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    fuzz::check(name == "storage" || name == "package",
                "the merge wrote beside the storage: " + name);
  }
  return 0;
}
