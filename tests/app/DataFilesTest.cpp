// The data files: the shipped ones as the core reads them, paths joined, values converted,
// and broken copies (missing, malformed, without their element) that keep the built-in
// values, show the error alert once and still let the guide start.
#include <gtest/gtest.h>

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Values.h"
#include "platform/device/HeadlessNativeAlert.h"
#include "support/GuideTest.h"

using kaLIpe::readMember;
using kaLIpe::textOf;
using orv::ORVCore;
using platform::Value;

namespace {

class DataFilesTest : public app_test::GuideTest {};

TEST_F(DataFilesTest, PathsJoinNonEmptyPartsWithASlash) {
  EXPECT_EQ(ORVCore::getPath("", "ORV"), "ORV");
  EXPECT_EQ(ORVCore::getPath("ORV", "data/build", "design", "home"), "ORV/data/build/design/home");
  EXPECT_EQ(ORVCore::getPath("ORV"), "ORV");
  // An empty last part still leaves its slash, while an empty part before or between others
  // vanishes along with its slash, as the next case shows.
  EXPECT_EQ(ORVCore::getPath("ORV", ""), "ORV/");
  EXPECT_EQ(ORVCore::getPath("", "", "a", "", "b"), "a/b");
}

TEST_F(DataFilesTest, ConversionMakesNumbersAndAlertListsOnce) {
  // One field for each rule: "1.0" reads as the number 1, but "1.0.0" is no number and stays text;
  // spaces around a number are ignored, and hexadecimal is understood.
  auto record = platform::makeRecord({{"version", "1.0"},
                                      {"full", "1.0.0"},
                                      {"tolerance", " 250 "},
                                      {"hex", "0x10"},
                                      {"blank", ""},
                                      {"flag", true},
                                      {"jingle", "sounds , chime"},
                                      {"pair", "2 , 9"},
                                      {"text", "a,b"}});
  // The conversion works in place: the results are read back through the same record.
  ORVCore::applyMultiConversion(Value(record));
  EXPECT_EQ(record->at("version"), Value(1));
  EXPECT_EQ(record->at("full"), Value("1.0.0"));
  EXPECT_EQ(record->at("tolerance"), Value(250));
  EXPECT_EQ(record->at("hex"), Value(16));
  // A blank text becomes 0, so after the conversion it can no longer be told from a written zero.
  EXPECT_EQ(record->at("blank"), Value(0));
  EXPECT_EQ(record->at("flag"), Value(1));
  // A list needs the comma with spaces around it, which is why "a,b" stays text. Its items are
  // converted in turn: the "9" of the pair comes out as a number.
  EXPECT_EQ(kaLIpe::itemsOf(record->at("jingle")).size(), 2u);
  EXPECT_EQ(kaLIpe::itemsOf(record->at("pair"))[1], Value(9));
  EXPECT_EQ(record->at("text"), Value("a,b"));
  // Kept from the first pass, to show that a value which is already a list is left alone by the
  // next one.
  const Value list = record->at("jingle");
  ORVCore::applyMultiConversion(Value(record));
  EXPECT_EQ(record->at("jingle"), list) << "a second conversion changes nothing";
}

TEST_F(DataFilesTest, ShippedFilesFillTheRecords) {
  start();
  // The records are checked only once the start has completed; an ASSERT stops the test here if it
  // does not.
  ASSERT_TRUE(runUntilStarted());
  EXPECT_EQ(textOf(ORVCore::dataValues()->at("version")), "1.0.0");
  EXPECT_EQ(ORVCore::dataValues()->at("swipTolerance"), Value(250));
  // A value written as 0 and one that holds nothing are different results: compare the jingle on
  // the next line.
  EXPECT_EQ(ORVCore::dataValues()->at("hasBookmark"), Value(0));
  EXPECT_TRUE(ORVCore::dataValues()->at("audioJingle").isNothing());
  EXPECT_EQ(textOf(ORVCore::dataPath()->at("build")), "data/build");
  EXPECT_EQ(textOf(ORVCore::dataPath()->at("defaultBuilder")), "define/default");
  EXPECT_EQ(textOf(ORVCore::dataPath()->at("defaultServer")), url("/?xml=config"))
      << "the board's address in place of the shipped one";
  EXPECT_EQ(textOf(ORVCore::dataImages()->at("defaultImage")),
            "data/bitmap/interfaces/default.jpg");
  EXPECT_FALSE(textOf(ORVCore::dataTexts()->at("credits1")).empty());
  EXPECT_EQ(ORVCore::dataDesign()->at("pageVignetteAlphaFocus"), Value(0.5));
  EXPECT_EQ(ORVCore::dataDesign()->at("headerTitleScrollTime"), Value(3));

  const auto& footers = *ORVCore::dataFooter();
  // The thirteenth is `mapUnity`, the one mode that remains when the footer file is missing, as
  // the broken-file case below shows.
  EXPECT_EQ(footers.keys().size(), 13u) << "twelve modes and the core's own";
  // What a footer mode should hold: its id, then the forms of its buttons in the order of their
  // keys.
  struct Mode {
    const char* name;
    const char* id;
    std::vector<const char*> forms;
  };
  // A mode's name and its id may differ: `search` carries the id `home` and the same five buttons.
  const std::vector<Mode> modes = {
      {"home", "home", {"share", "url", "search", "setting", "credits"}},
      {"search", "home", {"share", "url", "search", "setting", "credits"}},
      {"way_score", "way_score", {"map", "share", "search", "score"}},
      {"page_quiz", "page_quiz", {"map"}},
      {"mapUnity", "mapUnity", {"map"}},
  };
  for (const Mode& m : modes) {
    const Value mode = footers.at(m.name);
    // An element's attributes sit under its `Parametres` member, so the id is reached through
    // mode, `values`, `Parametres`, `id`.
    EXPECT_EQ(textOf(readMember(readMember(readMember(mode, "values"), "Parametres"), "id")), m.id);
    std::vector<std::string> forms;
    // Buttons are found by their key, because several in one mode get numbered keys such as
    // `button2`; other members, such as `values`, are passed over.
    for (const std::string& key : kaLIpe::keysOf(mode))
      if (key.find("button") != std::string::npos)
        forms.push_back(
            textOf(readMember(readMember(readMember(mode, key), "Parametres"), "form")));
    EXPECT_EQ(forms, std::vector<std::string>(m.forms.begin(), m.forms.end())) << m.name;
  }
  EXPECT_FALSE(readMember(footers.at("page_quiz"), "button").isNothing())
      << "a single button stands under `button`";
  EXPECT_FALSE(readMember(footers.at("home"), "button2").isNothing());
  // The mode has its button, but that button names no method.
  EXPECT_TRUE(
      readMember(readMember(readMember(footers.at("mapUnity"), "button"), "Parametres"), "method")
          .isNothing());
}

// One way to damage a data file. `file` is relative to the build folder, and `what` also gives the
// test its name, so it must stay unique once reduced to letters and digits.
struct Broken {
  const char* what;
  const char* file;
  const char* text;  // null: the file is removed
  std::function<void()> check;
};

class BrokenDataFile : public app_test::GuideTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenDataFile, KeepsTheBuiltInValuesAndStartsAfterOneAlert) {
  // The damage is done before start(), because the files are read during the start.
  const Broken& b = GetParam();
  if (b.text)
    writePackageFile(std::string("ORV/data/build/") + b.file, b.text);
  else
    removePackageFile(std::string("ORV/data/build/") + b.file);
  start();
  // The message prints the loading progress, scene, language and alert count, so that a start that
  // never ends shows where it stopped.
  ASSERT_TRUE(runUntilStarted()) << b.what << ": the start froze at " << core().actualLoad << " on "
                                 << core().actualSceneName() << " under way "
                                 << core().openingUnderWay << " language "
                                 << ORVCore::actualLanguage() << " alerts "
                                 << guide().alerts().shown().size();
  EXPECT_GE(core().actualLoad, 100);
  // Exactly one alert, whatever the file. It is an ASSERT because the next line reads the first
  // alert, which must exist.
  ASSERT_EQ(guide().alerts().shown().size(), 1u) << b.what;
  EXPECT_FALSE(guide().alerts().shown()[0].message.empty());
  ASSERT_FALSE(core().loadFailures.empty());
  // Runs last, on a started guide; the cases with an empty check rely on the assertions above
  // alone.
  b.check();
}

// Breaks off inside an open tag, so the document cannot be parsed to its end.
const char* kMalformed = "<?xml version=\"1.0\"?><DATA><values quality=\"HIGH\"";

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDataFile,
    ::testing::Values(
        Broken{"data.xml missing", "data.xml", nullptr,
               [] {
                 // With the file removed, these values can only be the built-in ones, which agree
                 // with the shipped file here.
                 EXPECT_EQ(textOf(ORVCore::dataValues()->at("version")), "1.0.0");
                 EXPECT_EQ(textOf(ORVCore::dataPath()->at("footerBuilder")), "define/footer");
               }},
        Broken{"data.xml malformed", "data.xml", kMalformed,
               [] { EXPECT_EQ(ORVCore::dataValues()->at("swipTolerance"), Value(250)); }},
        Broken{"data.xml without paths", "data.xml",
               "<DATA><values quality=\"LOW\" version=\"1.0.0\"/></DATA>",
               [] {
                 // The file parses but lacks one element: what it does give is used, LOW for the
                 // quality, and the built-in paths fill the gap.
                 EXPECT_EQ(textOf(ORVCore::dataValues()->at("quality")), "LOW");
                 EXPECT_EQ(textOf(ORVCore::dataPath()->at("build")), "data/build");
               }},
        Broken{"image.xml missing", "image.xml", nullptr,
               [] {
                 EXPECT_EQ(textOf(ORVCore::dataImages()->at("defaultImage")),
                           "data/bitmap/interfaces/default.jpg");
               }},
        Broken{"text.xml malformed", "text.xml", "<TEXT><texts",
               [] { EXPECT_TRUE(ORVCore::dataTexts()->keys().empty()); }},
        Broken{"define/design.xml without its element", "define/design.xml", "<DESIGN/>",
               [] { EXPECT_EQ(ORVCore::dataDesign()->at("headerTitleScrollSpeed"), Value(2)); }},
        Broken{
            "define/footer.xml missing", "define/footer.xml", nullptr,
            [] { EXPECT_EQ(ORVCore::dataFooter()->keys(), std::vector<std::string>{"mapUnity"}); }},
        Broken{"define/default.xml missing", "define/default.xml", nullptr, [] {}},
        Broken{"the sound archive missing", "audio.xml", nullptr, [] {}},
        Broken{"a design file missing", "design/home.xml", nullptr, [] {}}),
    [](const ::testing::TestParamInfo<Broken>& info) {
      // Test names may not hold spaces, dots or slashes, so only letters and digits are kept:
      // "data.xml missing" becomes "dataxmlmissing".
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
