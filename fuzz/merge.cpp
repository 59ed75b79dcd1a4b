// The configuration merge of a stored and a new configuration, as the start runs it. The
// input is the stored side, then a NUL byte, then the board's document: the stored side
// is a record in the stored form whose members are written to the local storage under
// their keys ("dataDefault", "listWayDownloaded"...), the document is read as the fetch
// reads the board's answer. Every picture it names downloads as the same small PNG (no
// network: the HTTP client answers at once). After the merge: it
// ended once, the stored copy reads back as a record, and nothing was written or removed
// outside the storage folder's own files ("store/", "default/", the trash).
#include <string>

#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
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
  auto& rt = run.rt();
  const fs::path storage = rt.settings().storageDir;
  for (const char* file : kSentinels) fuzz::writeFile(storage / file, file);
  services(rt);

  if (!storedText.empty()) {
    const auto stored = platform::Json::fromStored(storedText);
    if (stored.ok())
      if (auto* record = stored.value.ptr<platform::Record>())
        for (const std::string& key : record->keys())
          Constants::WEB()->SetShareVar(Value(key), record->at(key));
  }
  const Value ways = Constants::WEB()->GetShareVar("listWayDownloaded");
  if (ways.isObject()) ORVCore::listWayDownloaded() = ways;

  std::string error;
  const Value fresh = ORVCore::Paper()->XMLToObject(Value(document), "", &error);
  if (error.empty() && fresh.isObject()) {
    ORVCore::dataDefault() = ORVCore::Paper()->XMLSmooth(fresh);
    int ends = 0;
    ORVCore::defineDefaultValues(Value(platform::Function::make0([&ends] { ++ends; })));
    fuzz::check(run.loop().pumpUntil([&] { return ends > 0; }, 20000), "the merge did not end");
    for (int i = 0; i < 3; ++i) run.loop().stepFrame();
    fuzz::check(ends == 1, "the merge ended " + std::to_string(ends) + " times");
    const Value stored = Constants::WEB()->GetShareVar("dataDefault");
    fuzz::check(stored.isRecord() || stored.isNull(), "the stored configuration is no record");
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
  release();
  return 0;
}
