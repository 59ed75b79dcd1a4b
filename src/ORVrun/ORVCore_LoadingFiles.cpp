// The loading chain's files: data.xml, then the sound archive and the five builder files
// together. A file that cannot be loaded or read is reported once, its record keeps the
// built-in values and its share counts, so the start goes on.
#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Media/SoundProcess.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

using Reader = void (ORVCore::*)(const Value&);

// The options of a builder file: its reader for the result, and the same reader with
// nothing after a failure to load or to parse.
Value builderOptions(ORVCore& core, const std::string& file, Reader reader) {
  auto failed = [file, reader](ORVCore& c) {
    c.loadFailed(file);
    (c.*reader)(Value::null());
  };
  return Value(platform::makeRecord({
      {"fonction", coreStep1(
                       core, [reader](ORVCore& c, const Value& xml) { (c.*reader)(xml); }, file)},
      {"fonctionError", coreStep(core, failed, file + "_error")},
      {"fonctionCompilationError", coreStep(core, failed, file + "_malformed")},
  }));
}

// The board's address in a shipped server address: the setting, when one is given, takes
// the place of the scheme, host and port; the path and query stay.
std::string onBoard(const std::string& address) {
  const std::string& board = ServiceSettings::current().BOARD_SERVER;
  if (board.empty()) return address;
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  const auto path = address.find_first_of("/?", scheme + 3);
  std::string base = board;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + (path == std::string::npos ? "" : address.substr(path));
}

}  // namespace

void ORVCore::loadData__endLoad(const Value& xmlObject) {
  if (!xmlObject.isNothing() && !readDataFile(xmlObject)) loadFailed("data.xml");
  RecordPtr paths = dataPath();
  for (const char* key :
       {"defaultServer", "defaultDemo", "APIgoogleMap", "APIvideoiOS", "APIvideoAndroid"})
    if (!paths->at(key).isNothing()) paths->put(key, onBoard(kaLIpe::textOf(paths->at(key))));
  ORVBridge::defaultPathList()->put("server", kaLIpe::textOf(paths->at("defaultServer")));
  ORVBridge::defaultPathList()->put("demo", kaLIpe::textOf(paths->at("defaultDemo")));
  Constants::applyHasBookmark(dataValues()->at("hasBookmark"));

  loadAudio();
  const std::string build = kaLIpe::textOf(paths->at("build"));
  const std::pair<const char*, Reader> builders[] = {
      {"imageBuilder", &ORVCore::loadImage},     {"textBuilder", &ORVCore::loadText},
      {"designBuilder", &ORVCore::loadDesign},   {"footerBuilder", &ORVCore::loadFooter},
      {"defaultBuilder", &ORVCore::loadDefault},
  };
  for (const auto& [key, reader] : builders) {
    const std::string file = kaLIpe::textOf(paths->at(key));
    Paper()->XMLLoad(getPath(pathDefault(), build, file), builderOptions(*this, file, reader));
  }
  addLoad("data");
}

void ORVCore::loadAudio() {
  Sound()->rootLink = pathDefault();
  Sound()->EndLoadLaunch(coreStep(
      *this, [](ORVCore& c) { c.addLoad("audio"); }, "audio_end"));
  const std::string build = kaLIpe::textOf(dataPath()->at("build"));
  const std::string archive = kaLIpe::textOf(dataPath()->at("audioBuilder"));
  Assist()->archiveSound(
      Value(Sound()), getPath(pathDefault(), build, archive.empty() ? "audio" : archive),
      Value::null(),
      Value(platform::makeRecord({{"fonctionError", coreStep(
                                                        *this,
                                                        [](ORVCore& c) {
                                                          c.loadFailed("the sound archive");
                                                          c.addLoad("audio");
                                                        },
                                                        "audio_error")}})));
}

void ORVCore::loadImage(const Value& xmlObject) {
  if (!readImageFile(xmlObject) && !xmlObject.isNothing()) loadFailed("image.xml");
  addLoad("images_data");
}

void ORVCore::loadText(const Value& xmlObject) {
  if (!readTextFile(xmlObject) && !xmlObject.isNothing()) loadFailed("text.xml");
  addLoad("texts_data");
}

void ORVCore::loadDesign(const Value& xmlObject) {
  if (!readDesignFile(xmlObject) && !xmlObject.isNothing()) loadFailed("define/design.xml");
  addLoad("designValue_data");
}

void ORVCore::loadFooter(const Value& xmlObject) {
  if (!readFooterFile(xmlObject) && !xmlObject.isNothing()) loadFailed("define/footer.xml");
  addMapUnity();
  addLoad("footer_data");
}

void ORVCore::loadDefault(const Value& xmlObject) {
  if (kaLIpe::isPlainRecord(xmlObject))
    dataDefault() = Paper()->XMLSmooth(xmlObject);
  else if (!xmlObject.isNothing())
    loadFailed("define/default.xml");
  addLoad("default_data");
}

}  // namespace orv
