#pragma once
// How the default configuration's field values read: texts (XML values included), picture
// values downloaded into "default/", addresses kept on the server (" -distant") and
// pictures deferred to the end of loading (" -afterLoad").

#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/value/Record.h"

namespace orv::config {

inline constexpr const char* kPictureFolder = "default/";
inline constexpr const char* kDistant = " -distant";
inline constexpr const char* kAfterLoad = " -afterLoad";

// The text of a text or XML value as the stored copy keeps it (bytes that are not UTF-8
// as U+FFFD), so that the next start compares it with what it reads back; nothing for
// other values.
std::optional<std::string> textOf(const platform::Value& value);
// An address holding "http" and ".jpg" or ".png", without either marker.
bool isPictureValue(const std::string& text);
bool isDeferred(const std::string& text);
// The address without any " -afterLoad".
std::string deferredAddress(const std::string& text);
// The text after the last "/".
std::string fileNameOf(const std::string& text);
// A name that may become a file of "default/": not "", "." or "..", no backslash or
// control character, and not the list separator " , " (such a field is a list).
bool isPlainFileName(const std::string& name);
// "default/" + the address's file name.
std::string localPathOf(const std::string& address);
// A local path of the configuration's pictures whose file is in the storage folder.
bool isPresent(const std::string& localPath);

// Every local picture path ("default/...") that a field of an entry names.
std::unordered_set<std::string> namedPictures(const platform::Record& configuration);
// The values' `date` from milliseconds to a date, when it reads as a number.
void readDateOfValues(const platform::Record& configuration);

// The downloaded circuits (the core's listWayDownloaded), and its change, stored at once.
platform::Value downloadedWays();
void setDownloadedWays(const platform::Value& list);

// The language entries by their `numero`, later ones replacing earlier ones; as a list in
// that order, without gaps.
class LanguageList {
 public:
  // Places the entry when its numero reads as a number from 1; false otherwise.
  bool place(const platform::Value& entry);
  platform::Value list() const;

 private:
  std::map<double, platform::Value> byNumero_;
};

}  // namespace orv::config
