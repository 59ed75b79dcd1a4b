// The demo board's circuit packages as the guide reads them: safe archives whose way
// descriptions hold every step and page under the keys the screens look up, and name
// exactly the files that the archive carries; commentary that decodes, with time codes
// inside it; plan markers on their pictures.
#include <gtest/gtest.h>

#include <set>

#include "DemoBoard.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/sound/MpegDecoder.h"
#include "platform/xml/XmlParser.h"
#include "platform/zip/ZipEntryName.h"
#include "support/TestRuntime.h"

using namespace demo_test;
using platform::XmlNode;

namespace {

// The files a way description names, as archive entry names.
std::set<std::string> referencedFiles(const Package& p, const XmlNode::Ptr& way) {
  // The description does not name itself, yet the archive holds it, so it is put in by hand;
  // without it the comparison with the archive's files would fail for each package.
  std::set<std::string> out = {"build/way.xml"};
  auto add = [&](const std::string& folder, const std::string& name) {
    // An absent or empty attribute must add nothing. Otherwise the bare folder, such as "audio/",
    // would enter the set as if it were a file.
    if (!name.empty()) out.insert(folder + name);
  };
  for (const auto& loc : children(way, "localisation")) {
    if (attribute(loc, "type") != "plan") continue;
    // Plan pictures are written as whole entry names, so they get no folder, whereas the pictures
    // and sounds of steps and pages are bare names under "image/" and "audio/".
    for (const char* a : {"image", "imageSeen", "imageActive"}) add("", attribute(loc, a));
    for (const auto& plan : children(loc, "plan")) add("", attribute(plan, "path"));
  }
  for (const auto& step : children(way, "step")) {
    add("image/", attribute(step, "image"));
    for (const auto& page : children(step, "page")) {
      add("audio/", attribute(page, "audio"));
      for (const auto& images : children(page, "images"))
        for (const auto& image : images->elementChildren()) {
          add("image/", attribute(image, "small"));
          add("image/", attribute(image, "full"));
        }
      if (attribute(page, "module").empty()) continue;
      // The path is joined without a separator, so it has to end in a slash: "quiz/a/" gives
      // "quiz/a/test_quiz.xml", and its pictures come from "quiz/a/Images/".
      const std::string folder = attribute(page, "path");
      // Named before it is parsed, so that a quiz the archive lacks still enters the set and shows
      // up as a difference.
      add(folder, "test_quiz.xml");
      auto quiz = platform::XmlParser::parse(p.bytes(folder + "test_quiz.xml"));
      if (!quiz.ok()) continue;  // reported as a missing or broken file below
      for (const auto& list : children(quiz.root, "list"))
        for (const auto& question : children(list, "question")) {
          add(folder + "Images/", attribute(question, "image"));
          for (const auto& part : question->elementChildren())
            add(folder + "Images/", attribute(part, "image"));
        }
    }
  }
  return out;
}

// "m:ss" in milliseconds.
double timeCodeMs(const std::string& value) {
  // The value needs its colon, and stod throws on a part that does not start with a number. "1:05"
  // becomes (1 * 60 + 5) * 1000 = 65000, and fractions of a second are kept.
  const auto colon = value.find(':');
  return (std::stod(value.substr(0, colon)) * 60 + std::stod(value.substr(colon + 1))) * 1000;
}

class DemoPackageTest : public testing_support::RuntimeTest {};

}  // namespace

TEST_F(DemoPackageTest, ArchivesAreSafeAndNameExactlyTheFilesTheyHold) {
  const auto all = packages();
  // Asserted first, because the loop below would pass on an empty list without checking anything.
  ASSERT_EQ(all.size(), 5u);  // two circuits in French and English, one in French only
  for (const auto& p : all) {
    SCOPED_TRACE(p.file);
    std::set<std::string> files;
    for (const auto& [name, entry] : p.entries) {
      EXPECT_TRUE(platform::isSafeEntryName(name)) << name;
      // Applies to each entry before folders are set aside, so an entry of size 0 fails whatever
      // its kind.
      EXPECT_GT(entry.size, 0u) << name;
      if (!entry.isFolder()) files.insert(name);
    }
    std::string error;
    const auto way = p.way(&error);
    ASSERT_TRUE(way) << error;
    EXPECT_TRUE(way->attributes().empty());
    const auto data = children(way, "data");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(attribute(data[0], "id"), p.id);
    EXPECT_EQ(attribute(data[0], "language"), p.language);
    // Equality of the sets checks both directions: a named file that is not packed fails, and so
    // does a packed file that nothing names.
    EXPECT_EQ(referencedFiles(p, way), files);
    EXPECT_LT(p.zip->fileSize(), 1200u * 1024);
  }
}

// The screens reach steps, pages and pictures through the XML object's keys: step1..N,
// page1..N and image1..N with no gap, numero 1..N once each, time codes naming pictures
// of their page.
TEST_F(DemoPackageTest, StepsPagesAndPicturesSitUnderTheKeysTheScreensRead) {
  auto misc = kaLIpe::MiscTools::create();
  for (const auto& p : packages()) {
    SCOPED_TRACE(p.file);
    const auto way = p.way();
    ASSERT_TRUE(way);
    // The same file is read twice: the node tree gives the expected counts and ids, and this
    // object shows which keys they end up under.
    const platform::Value object = misc->XMLToObject(p.bytes("build/way.xml"));
    const auto steps = children(way, "step");
    ASSERT_GE(steps.size(), 5u);
    std::set<int> numeros;
    for (std::size_t s = 0; s < steps.size(); ++s) {
      // Nodes count from 0 and keys from 1, so steps[0] has to be found under "step1".
      const platform::Value step = object.get("step" + std::to_string(s + 1));
      ASSERT_TRUE(step.isRecord()) << "step" << s + 1;
      const platform::Value fields = step.get("Parametres");
      EXPECT_EQ(fields.get("id").toText(), attribute(steps[s], "id"));
      EXPECT_TRUE(fields.get("id").toText().find('-') == std::string::npos);
      numeros.insert(static_cast<int>(fields.get("numero").toNumber()));
      const auto pages = children(steps[s], "page");
      ASSERT_FALSE(pages.empty());
      // Three page nodes must leave "page4" absent; together with the loop below this fixes the
      // keys to exactly page1..N.
      EXPECT_FALSE(step.has("page" + std::to_string(pages.size() + 1)));
      for (std::size_t n = 0; n < pages.size(); ++n) {
        const platform::Value page = step.get("page" + std::to_string(n + 1));
        ASSERT_TRUE(page.isRecord()) << "page" << n + 1;
        std::set<std::string> ids;
        const platform::Value images = page.get("images");
        // Stops at the first missing key, so image1, image2 and image4 would yield two ids. The
        // count of nodes below then differs, as it also does when two pictures share an id and
        // collapse in the set.
        for (int i = 1; images.isRecord() && images.has("image" + std::to_string(i)); ++i)
          ids.insert(images.get("image" + std::to_string(i)).get("Parametres").get("id").toText());
        const auto imageNodes = children(pages[n], "images");
        EXPECT_EQ(ids.size(), imageNodes.empty() ? 0 : imageNodes[0]->elementChildren().size());
        // Sound and time codes go together: a page has both or neither.
        const bool hasAudio = !page.get("Parametres").get("audio").isNothing();
        EXPECT_EQ(hasAudio, page.has("timeCode"));
        for (const auto& codes : children(pages[n], "timeCode"))
          for (const auto& code : codes->elementChildren())
            EXPECT_TRUE(ids.count(attribute(code, "image"))) << attribute(code, "image");
      }
    }
    std::set<int> expected;
    for (int i = 1; i <= static_cast<int>(steps.size()); ++i) expected.insert(i);
    // Repeated numbers collapse in the set, so five steps numbered 1, 2, 2, 4, 5 give four values
    // and differ from {1..5}. The order of the steps is not constrained.
    EXPECT_EQ(numeros, expected);
  }
}

TEST_F(DemoPackageTest, CommentaryDecodesAndItsTimeCodesFallInsideIt) {
  int commentaries = 0;
  for (const auto& p : packages()) {
    for (const auto& step : children(p.way(), "step"))
      for (const auto& page : children(step, "page")) {
        const std::string audio = attribute(page, "audio");
        if (audio.empty()) continue;
        SCOPED_TRACE(p.file + " " + audio);
        ++commentaries;
        const std::string bytes = p.bytes("audio/" + audio);
        auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        std::string error;
        const auto sound = platform::MpegDecoder::probe(shared, &error);
        ASSERT_TRUE(sound) << error;
        EXPECT_GT(sound->lengthMs(), 3000);
        auto decoder = platform::MpegDecoder::open(*sound, &error);
        ASSERT_TRUE(decoder) << error;
        // Sized in samples while read() is asked for frames: 4096 stereo frames need 8192 samples.
        std::vector<std::int16_t> pcm(4096 * sound->channels);
        // Counts what is really decoded until read() returns 0, to compare it with the length that
        // probe() announced.
        std::int64_t frames = 0;
        while (std::size_t n = decoder->read(pcm.data(), 4096)) frames += n;
        // The tolerance is one MPEG audio frame of 1152 samples per channel.
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(sound->frames), 1152);
        // Starts below zero so that a first code at "0:00" passes the strict comparison. It runs
        // on over all the codes of the page, which must therefore rise without repeating a time.
        double previous = -1;
        for (const auto& codes : children(page, "timeCode"))
          for (const auto& code : codes->elementChildren()) {
            const double at = timeCodeMs(attribute(code, "value"));
            EXPECT_GT(at, previous) << attribute(code, "value");
            EXPECT_LT(at, sound->lengthMs()) << attribute(code, "value");
            previous = at;
          }
        // Fails when the page has no code at all, with previous still -1, and when its only code
        // is "0:00".
        EXPECT_GT(previous, 0) << "a time code past the start";
      }
  }
  // Keeps the test from passing when pages without commentary are all it met.
  EXPECT_GE(commentaries, 10);
}

TEST_F(DemoPackageTest, PlanMarkersStandOnTheirPlanPictures) {
  int markers = 0;
  for (const auto& p : packages()) {
    for (const auto& loc : children(p.way(), "localisation")) {
      if (attribute(loc, "type") != "plan") continue;
      const auto plans = children(loc, "plan");
      ASSERT_GE(plans.size(), 2u) << p.file;
      for (std::size_t n = 0; n < plans.size(); ++n) {
        EXPECT_EQ(attribute(plans[n], "name"), "image" + std::to_string(n + 1));
        std::string error;
        const auto picture =
            platform::PictureCodec::decode(p.bytes(attribute(plans[n], "path")), error);
        ASSERT_TRUE(picture) << attribute(plans[n], "path") << ": " << error;
        for (const auto& marker : plans[n]->elementChildren()) {
          const std::string at = attribute(marker, "position");
          // A position is "x,y" in the pixels of the decoded picture: "120,80" gives 120 and 80.
          // The bounds are strict, so a marker on 0 or on the full width or height fails.
          const double x = std::stod(at.substr(0, at.find(','))),
                       y = std::stod(at.substr(at.find(',') + 1));
          EXPECT_GT(x, 0);
          EXPECT_LT(x, picture->width());
          EXPECT_GT(y, 0);
          EXPECT_LT(y, picture->height());
          ++markers;
        }
      }
    }
  }
  // Counted over all packages, since a plan without markers would skip the checks above unnoticed.
  EXPECT_GE(markers, 5);
}
