// The application's data files: data.xml (paths and values), image.xml, text.xml,
// define/design.xml and define/footer.xml, read into the core's records, with the values
// of the shipped files as the fallback of a file or element that cannot be read.
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Values.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// A shallow copy of the attributes of the file's element, or null.
ORVCore::RecordPtr attributesOf(const Value& xmlObject, const char* element) {
  // The attributes of an element sit in its "Parametres" member; without a plain record there, the
  // element counts as missing.
  const Value attributes = readMember(readMember(xmlObject, element), "Parametres");
  auto* source = attributes.ptr<platform::Record>();
  if (!source || !kaLIpe::isPlainRecord(attributes)) return nullptr;
  // Callers convert and overwrite fields in what they get, which must not reach the parsed XML
  // object.
  auto copy = std::make_shared<platform::Record>();
  for (const std::string& key : source->keys()) copy->put(key, source->at(key));
  return copy;
}

// The result is fixed at false, so a reader can trace the gap and report failure in one
// expression.
bool missing(const char* file, const char* element) {
  ORVCore::tError("data files",
                  std::string(file) + " has no element " + element + ": the built-in values stay");
  return false;
}

}  // namespace

// Empty parts add no slash: "data", "" and "a.jpg" give "data/a.jpg". The last part gets none
// either, but an empty last part leaves the slash before it, so "data" and "" give "data/".
std::string ORVCore::getPath(const std::vector<std::string>& parts) {
  std::string path;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    path += parts[i];
    if (!parts[i].empty() && i + 1 < parts.size()) path += "/";
  }
  return path;
}

// Makes a new record on each call, which lets readDataFile write the file's paths into it without
// changing the defaults.
ORVCore::RecordPtr ORVCore::builtInPaths() {
  return platform::makeRecord({
      {"audio", "data/audio"},
      {"bitmap", "data/bitmap"},
      {"build", "data/build"},
      {"video", "data/video"},
      {"graphics", "data/graphics"},
      {"design", "design"},
      {"audioBuilder", "audio"},
      {"imageBuilder", "image"},
      {"textBuilder", "text"},
      {"designBuilder", "define/design"},
      {"defaultBuilder", "define/default"},
      {"footerBuilder", "define/footer"},
  });
}

ORVCore::RecordPtr ORVCore::builtInValues() {
  return platform::makeRecord({
      {"quality", "HIGH"},
      {"swipTolerance", 250},
      {"version", "1.0.0"},
      {"hasBookmark", 0},
  });
}

// The two elements are read independently. A missing one leaves its current record in place and
// makes the result false, while the other is still taken over.
bool ORVCore::readDataFile(const Value& xmlObject) {
  bool complete = true;
  if (RecordPtr values = attributesOf(xmlObject, "values")) {
    // The version stays as written, to be compared part by part ("1.10" is no 1.1).
    const Value version = values->at("version");
    applyMultiConversion(Value(values));
    // The conversion has replaced the fields in place, so the version saved beforehand is put back
    // as text.
    if (!version.isNothing()) values->put("version", Value(kaLIpe::textOf(version)));
    dataValues() = values;
  } else {
    complete = missing("data.xml", "values");
  }
  if (RecordPtr paths = attributesOf(xmlObject, "paths")) {
    // Keys the file leaves out keep their shipped folder names.
    RecordPtr merged = builtInPaths();
    // A path from the file wins over the shipped one of the same key, and keys unknown to the
    // defaults are added.
    for (const std::string& key : paths->keys()) merged->put(key, paths->at(key));
    dataPath() = merged;
  } else {
    // missing() stands on the left so that its trace is made even when complete is already false;
    // the other way round, the short circuit would skip it.
    complete = missing("data.xml", "paths") && complete;
  }
  return complete;
}

bool ORVCore::readImageFile(const Value& xmlObject) {
  if (RecordPtr images = attributesOf(xmlObject, "paths")) {
    dataImages() = images;
    return true;
  }
  // Unlike readDataFile, which keeps the earlier record, a failed read here replaces the images
  // with this single default.
  dataImages() = platform::makeRecord({{"defaultImage", "data/bitmap/interfaces/default.jpg"}});
  return missing("image.xml", "paths");
}

bool ORVCore::readTextFile(const Value& xmlObject) {
  if (RecordPtr texts = attributesOf(xmlObject, "texts")) {
    // Texts are not converted, so a text such as "12" remains a text.
    dataTexts() = texts;
    return true;
  }
  dataTexts() = std::make_shared<platform::Record>();
  return missing("text.xml", "texts");
}

bool ORVCore::readDesignFile(const Value& xmlObject) {
  if (RecordPtr design = attributesOf(xmlObject, "design")) {
    // Numerals become numbers and texts joined by " , " become lists: "1 , 2" turns into a list of
    // 1 and 2. This makes file values comparable with the numeric fallbacks below.
    applyMultiConversion(Value(design));
    dataDesign() = design;
    return true;
  }
  dataDesign() = platform::makeRecord({
      {"headerTitleScrollTime", 3},
      {"headerTitleScrollSpeed", 2},
      {"homeStaticPositionX", 100},
      {"pageVignetteShiftX", 20},
      {"pageVignetteAlphaFocus", 0.5},
  });
  return missing("define/design.xml", "design");
}

// Each key except "Parametres" is taken as a footer mode. One unusable mode makes the result
// false, but the usable ones are still kept.
bool ORVCore::readFooterFile(const Value& xmlObject) {
  auto footers = std::make_shared<platform::Record>();
  bool complete = kaLIpe::isPlainRecord(xmlObject);
  for (const std::string& mode : kaLIpe::keysOf(xmlObject)) {
    if (mode == "Parametres") continue;
    const Value definition = readMember(xmlObject, mode);
    if (!kaLIpe::isPlainRecord(definition) || readMember(definition, "values").isNothing()) {
      tError("data files", "define/footer.xml: the mode " + mode + " has no values: left out");
      complete = false;
      continue;
    }
    footers->put(mode, definition);
  }
  // Replaces the whole record even when nothing could be read, so a mode added by addMapUnity is
  // lost; that call has to come after this one.
  dataFooter() = footers;
  // Only for a file that yields no mode at all; single bad modes were traced in the loop.
  if (!complete && footers->keys().empty()) missing("define/footer.xml", "of any footer mode");
  return complete;
}

// Builds the same nesting that readFooterFile stores, with the fields under "Parametres". The
// footer record must exist, and an earlier "mapUnity" mode is replaced.
void ORVCore::addMapUnity() {
  auto button = platform::makeRecord(
      {{"numero", "1"}, {"form", "map"}, {"position", "left"}, {"state", "active"}});
  dataFooter()->put(
      "mapUnity",
      Value(platform::makeRecord({
          {"values", Value(platform::makeRecord(
                         {{"Parametres", Value(platform::makeRecord({{"id", "mapUnity"}}))}}))},
          {"button", Value(platform::makeRecord({{"Parametres", Value(button)}}))},
      })));
}

}  // namespace orv
