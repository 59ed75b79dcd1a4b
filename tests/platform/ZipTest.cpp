/*
 * Checks the zip code from single names up to whole folders: the rule for entry names, reading
 * with ZipArchive, extraction into a folder and the replacement of an installed folder. Archives
 * come from the test data or are built with ZipWriter in the test's own folder, and damaged ones
 * are made by changing bytes of a finished archive. An extraction sends no event inside start but
 * reports as the loop is pumped, so listeners and hooks are attached after start and before
 * pumping. The replacement tests run with one and with four workers and demand the same result
 * from both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

#include "platform/value/Function.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipWriter.h"
#include "support/TestRuntime.h"

using namespace platform;
namespace fs = std::filesystem;
using testing_support::RuntimeTest;

namespace {

const fs::path kFixture = fs::path(GUIDE_TEST_DATA) / "zip" / "package.zip";

// A file that cannot be opened reads as an empty string, so a missing file shows up as a content
// mismatch.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content of an existing file, which lets a test overwrite an archive with its
// damaged copy. The parent folder has to exist, and a failed write goes unreported.
void writeFile(const fs::path& p, std::string_view content) {
  std::ofstream out(p, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The same n and seed give the same bytes, so a test can make the expected content again instead
// of keeping it.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

std::string text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(ZipEntryNameTest, SafeNameTable) {
  // Two dots are refused only as a whole path segment: ..data and a..b pass, a/.. does not. One
  // closing slash passes as a folder, while an empty segment, a backslash, a drive letter or a
  // zero byte fails. The last name is given with its length of 7, as a view made from the bare
  // literal would end at the zero byte and hide the rest.
  const std::pair<std::string_view, bool> cases[] = {
      {"build/way.xml", true},
      {"image/", true},
      {"quiz1/Images/a.png", true},
      {"été/photo.jpg", true},
      {"..data/x", true},
      {"a..b", true},
      {"", false},
      {"/", false},
      {"/etc/passwd", false},
      {"../x", false},
      {"a/../../x", false},
      {"a/..", false},
      {"..", false},
      {"./a", false},
      {"a/./b", false},
      {"a//b", false},
      {"a//", false},
      {"a\\b", false},
      {"..\\x", false},
      {"C:/x", false},
      {"c:x", false},
      {"C:\\x", false},
      {std::string_view("a\0/../x", 7), false},
  };
  for (const auto& [name, safe] : cases)
    EXPECT_EQ(isSafeEntryName(name), safe) << '"' << name << '"';
}

class ZipArchiveTest : public RuntimeTest {};

TEST_F(ZipArchiveTest, ReadsEntriesInArchiveOrderWithContent) {
  std::string error;
  auto zip = ZipArchive::open(kFixture, &error);
  ASSERT_TRUE(zip) << error;
  std::vector<std::string> names;
  for (const auto& e : zip->entries()) names.push_back(e.name + ":" + std::to_string(e.size));
  EXPECT_EQ(names,
            (std::vector<std::string>{"build/:0", "build/way.xml:15", "image/:0",
                                      "image/photo.jpg:550", "audio/:0", "audio/empty.mp3:0",
                                      "quiz1/:0", "quiz1/Images/:0", "quiz1/test_quiz.xml:1"}));
  EXPECT_TRUE(zip->entries()[0].isFolder());
  EXPECT_EQ(zip->fileSize(), fs::file_size(kFixture));

  auto way = zip->bytes(zip->entries()[1], &error);
  ASSERT_TRUE(way) << error;
  EXPECT_EQ(text(*way), "<way id=\"w1\"/>\n");
  // Fifty lines of 11 bytes make the 550 listed above.
  std::string photo;
  for (int i = 0; i < 50; ++i) photo += "pixel data\n";
  auto pic = zip->bytes(zip->entries()[3]);
  ASSERT_TRUE(pic);
  EXPECT_EQ(text(*pic), photo);
  // The counter adds up compressed bytes, and so far only entries 1 and 3 have been read. Another
  // read placed above this line would change the sum.
  EXPECT_EQ(zip->bytesRead(), zip->entries()[1].compressedSize + zip->entries()[3].compressedSize);
  auto empty = zip->bytes(zip->entries()[5]);
  // An entry without content is a successful read of no bytes, which must stay distinct from a
  // failed read.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST_F(ZipArchiveTest, StreamsLargeEntriesInChunks) {
  // Three full chunks and a rest of 123 bytes must reach the sink as four calls.
  const std::string big = randomBytes(3 * ZipArchive::kChunkSize + 123, 7);
  std::string repeated;
  for (int i = 0; i < 20000; ++i) repeated += "Une étape du circuit. ";
  ZipWriter w(dir() / "big.zip");
  w.add("audio/big.bin", big, ZipWriter::Method::Store);
  w.add("text.txt", repeated);
  // The archive can be opened again only after close, since a zip file ends with its directory of
  // entries.
  ASSERT_TRUE(w.close());
  auto zip = ZipArchive::open(dir() / "big.zip");
  ASSERT_TRUE(zip);
  std::vector<std::size_t> chunks;
  std::string got;
  ASSERT_TRUE(zip->read(zip->entries()[0], [&](const std::uint8_t* d, std::size_t n) {
    chunks.push_back(n);
    got.append(reinterpret_cast<const char*>(d), n);
    return true;
  }));
  EXPECT_EQ(got, big);
  EXPECT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks.front(), ZipArchive::kChunkSize);
  EXPECT_LT(zip->entries()[1].compressedSize, repeated.size() / 10);  // deflated
  EXPECT_EQ(text(*zip->bytes(zip->entries()[1])), repeated);
  // A sink that stops makes the read fail.
  std::string error;
  EXPECT_FALSE(zip->read(
      zip->entries()[0], [](const std::uint8_t*, std::size_t) { return false; }, &error));
  EXPECT_EQ(error, "reading of entry audio/big.bin stopped");
}

TEST_F(ZipArchiveTest, RefusesFilesThatAreNotWholeArchives) {
  const std::string archive = readFile(kFixture);
  writeFile(dir() / "notzip.zip", "<html>404 Not Found</html>");
  // Both cuts lose bytes from the end, where a zip archive keeps its directory. Even 10 missing
  // bytes leave the closing record of at least 22 bytes incomplete.
  writeFile(dir() / "truncated.zip", archive.substr(0, archive.size() / 2));
  writeFile(dir() / "tail-cut.zip", archive.substr(0, archive.size() - 10));
  writeFile(dir() / "empty.zip", "");
  // missing.zip is not written above: a file that is not there must be refused with a message too.
  for (const char* name :
       {"notzip.zip", "truncated.zip", "tail-cut.zip", "empty.zip", "missing.zip"}) {
    std::string error;
    EXPECT_EQ(ZipArchive::open(dir() / name, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  ZipArchive::open(dir() / "notzip.zip", &error);
  EXPECT_EQ(error,
            "not a readable archive: " + (dir() / "notzip.zip").string() + " (Not a zip archive)");
}

TEST_F(ZipArchiveTest, DamagedContentFailsTheRead) {
  std::string body;
  for (int i = 0; i < 4000; ++i) body += "line " + std::to_string(i) + "\n";
  ZipWriter w(dir() / "ok.zip");
  w.add("data.txt", body);
  ASSERT_TRUE(w.close());
  std::string archive = readFile(dir() / "ok.zip");
  // Flip bytes in the middle of the compressed data (after the 30-byte local header and name).
  for (std::size_t i = 200; i < 260; ++i) archive[i] = static_cast<char>(archive[i] ^ 0x5A);
  writeFile(dir() / "bad.zip", archive);
  auto zip = ZipArchive::open(dir() / "bad.zip");
  ASSERT_TRUE(zip);
  std::string error;
  EXPECT_FALSE(zip->bytes(zip->entries()[0], &error));
  // Searching backwards from position 0 tests for a prefix; the reason after the colon is left
  // open.
  EXPECT_EQ(error.rfind("damaged entry data.txt: ", 0), 0u) << error;
}

class ZipExtractionTest : public RuntimeTest {
 protected:
  struct Log {
    std::vector<std::string> events;
    std::vector<double> progress;
  };
  // Starts an extraction, attaches listeners for progress, completion and error, and pumps the
  // loop until it is finished. The listeners hold a reference to log, so log must live as long as
  // events can arrive. Attaching them after start loses nothing because the loop has not run yet.
  std::shared_ptr<ZipExtraction> run(const fs::path& archive, const fs::path& target, Log& log,
                                     ZipExtraction::Options options = {}) {
    auto x = ZipExtraction::start(archive, target, options);
    for (const char* type : {events::kProgress, events::kComplete, events::kIoError})
      x->addEventListener(type, Value(Function::make1([&log, type](const Value& ev) {
                            log.events.push_back(type);
                            if (auto* p = ev.ptr<ProgressEvent>())
                              log.progress.push_back(p->bytesLoaded / p->bytesTotal);
                            if (auto* e = ev.ptr<ErrorEvent>()) log.events.back() += ": " + e->text;
                          })));
    EXPECT_TRUE(log.events.empty());  // nothing inside start()
    EXPECT_TRUE(loop().pumpUntil([&] { return x->finished(); }));
    return x;
  }
};

TEST_F(ZipExtractionTest, WritesFilesUnderTheFolderSkippingEmptyEntries) {
  Log log;
  std::vector<std::string> hooked;
  // Neither storage nor ways exists yet, so the extraction has to make the parents of its target.
  const fs::path target = dir() / "storage" / "ways" / "w1";
  auto x = ZipExtraction::start(kFixture, target);
  x->setFileWrittenHook(
      [&](const fs::path& p) { hooked.push_back(fs::relative(p, target).string()); });
  x->addEventListener(
      events::kComplete,
      Value(Function::make1([&](const Value&) { log.events.push_back("complete"); })));
  x->addEventListener(events::kProgress, Value(Function::make1([&](const Value& ev) {
                        log.progress.push_back(ev.ptr<ProgressEvent>()->bytesLoaded /
                                               ev.ptr<ProgressEvent>()->bytesTotal);
                      })));
  ASSERT_TRUE(loop().pumpUntil([&] { return x->finished(); }));
  EXPECT_EQ(log.events, std::vector<std::string>{"complete"});
  ASSERT_FALSE(log.progress.empty());
  EXPECT_EQ(log.progress.back(), 1.0);
  // Progress may repeat a value but must not fall, and it ends at exactly 1.
  EXPECT_TRUE(std::is_sorted(log.progress.begin(), log.progress.end()));
  EXPECT_EQ(hooked,
            (std::vector<std::string>{"build/way.xml", "image/photo.jpg", "quiz1/test_quiz.xml"}));
  EXPECT_EQ(readFile(target / "build" / "way.xml"), "<way id=\"w1\"/>\n");
  EXPECT_EQ(fs::file_size(target / "image" / "photo.jpg"), 550u);
  // audio holds nothing but an empty file and Images nothing at all. With empty entries skipped,
  // which the default options do, their folders are not made either.
  EXPECT_FALSE(fs::exists(target / "audio"));
  EXPECT_FALSE(fs::exists(target / "quiz1" / "Images"));
  std::vector<std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(target))
    if (e.is_regular_file()) all.push_back(fs::relative(e.path(), target).string());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all,
            (std::vector<std::string>{"build/way.xml", "image/photo.jpg", "quiz1/test_quiz.xml"}));
  EXPECT_TRUE(traces().empty());
}

TEST_F(ZipExtractionTest, RefusesUnsafeNamesAndWritesNothingOutside) {
  // Taken literally, ../escape.txt and ok/../../up.txt would land in out, the parent of the
  // target. That is still inside dir(), so the count of .txt files below would notice them.
  ZipWriter w(dir() / "evil.zip");
  for (const char* name : {"../escape.txt", "/tmp/abs.txt", "a\\..\\b.txt", "C:/drive.txt",
                           "ok/../../up.txt", "good.txt"})
    w.add(name, std::string("content of ") + name);
  ASSERT_TRUE(w.close());
  const fs::path target = dir() / "out" / "w";
  Log log;
  auto x = run(dir() / "evil.zip", target, log);
  // Refused names do not fail the extraction: they are skipped, recorded and traced in archive
  // order, and good.txt is still written.
  EXPECT_EQ(log.events.back(), "complete");
  EXPECT_EQ(x->skippedNames(),
            (std::vector<std::string>{"../escape.txt", "/tmp/abs.txt", "a\\..\\b.txt",
                                      "C:/drive.txt", "ok/../../up.txt"}));
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "ZipExtraction: unsafe entry name skipped: ../escape.txt",
                          "ZipExtraction: unsafe entry name skipped: /tmp/abs.txt",
                          "ZipExtraction: unsafe entry name skipped: a\\..\\b.txt",
                          "ZipExtraction: unsafe entry name skipped: C:/drive.txt",
                          "ZipExtraction: unsafe entry name skipped: ok/../../up.txt"}));
  EXPECT_EQ(readFile(target / "good.txt"), "content of good.txt");
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir()))
    if (e.is_regular_file() && e.path().extension() == ".txt") ++files;
  EXPECT_EQ(files, 1u);
  EXPECT_FALSE(fs::exists("/tmp/abs.txt"));
}

TEST_F(ZipExtractionTest, ManyEntriesOnSeveralWorkers) {
  ZipWriter w(dir() / "many.zip");
  std::vector<std::string> contents;
  for (int i = 0; i < 60; ++i) {
    // Odd entries are random and stored, even ones repeat one letter and are deflated. Each has
    // its own length, so content swapped between workers would show.
    contents.push_back(i % 2 ? randomBytes(40000 + i, i)
                             : std::string(30000 + i, static_cast<char>('a' + i % 26)));
    w.add("d" + std::to_string(i % 5) + "/f" + std::to_string(i) + ".bin", contents.back(),
          i % 2 ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
  }
  ASSERT_TRUE(w.close());
  Log log;
  auto x = run(dir() / "many.zip", dir() / "t", log, {.skipEmpty = true, .threads = 4});
  EXPECT_EQ(log.events.back(), "complete");
  EXPECT_EQ(x->writtenFiles().size(), 60u);
  EXPECT_EQ(x->writtenFiles()[1], dir() / "t" / "d1" / "f1.bin");  // archive order
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(
        readFile(dir() / "t" / ("d" + std::to_string(i % 5)) / ("f" + std::to_string(i) + ".bin")),
        contents[i])
        << i;
  EXPECT_EQ(x->bytesLoaded(), x->bytesTotal());
}

TEST_F(ZipExtractionTest, LaterEntryOfTheSameNameWins) {
  Log log;
  auto x = run(fs::path(GUIDE_TEST_DATA) / "zip" / "duplicate.zip", dir() / "t", log);
  EXPECT_EQ(log.events.back(), "complete");
  EXPECT_EQ(readFile(dir() / "t" / "build" / "way.xml"), "second");
  // The path that occurs twice is listed once, after other.txt.
  EXPECT_EQ(x->writtenFiles(),
            (std::vector<fs::path>{dir() / "t" / "other.txt", dir() / "t" / "build" / "way.xml"}));
}

TEST_F(ZipExtractionTest, FailuresAreReportedOnALaterTurn) {
  writeFile(dir() / "page.zip", "<html>500</html>");
  Log log;
  auto x = run(dir() / "page.zip", dir() / "t", log);
  // run has already checked that start itself sends nothing, so even an archive that cannot be
  // opened is reported from the loop.
  EXPECT_EQ(log.events,
            std::vector<std::string>{"ioError: not a readable archive: " +
                                     (dir() / "page.zip").string() + " (Not a zip archive)"});
  EXPECT_EQ(traces(),
            std::vector<std::string>{"ZipExtraction: not a readable archive: " +
                                     (dir() / "page.zip").string() + " (Not a zip archive)"});

  // A folder standing where a file must go: the entry fails, no partial file is left.
  ZipWriter w(dir() / "p.zip");
  w.add("build/way.xml", "<way/>");
  ASSERT_TRUE(w.close());
  // The folder inner makes way.xml a folder that is not empty, so no file can be renamed onto it.
  fs::create_directories(dir() / "u" / "build" / "way.xml" / "inner");
  Log log2;
  run(dir() / "p.zip", dir() / "u", log2);
  EXPECT_EQ(std::count(log2.events.begin(), log2.events.end(), "complete"), 0);
  EXPECT_EQ(log2.events.back().rfind(
                "ioError: cannot move " + (dir() / "u" / "build" / "way.xml").string(), 0),
            0u);
  // The folder for parts beside the target must be gone after the failure as well.
  EXPECT_FALSE(fs::exists(dir() / ".u.parts"));
}

TEST_F(ZipExtractionTest, CancelStopsWithoutEvents) {
  ZipWriter w(dir() / "c.zip");
  w.add("a.bin", randomBytes(2 << 20, 3), ZipWriter::Method::Store);
  ASSERT_TRUE(w.close());
  Log log;
  auto x = ZipExtraction::start(dir() / "c.zip", dir() / "t");
  x->addEventListener(
      events::kComplete,
      Value(Function::make1([&](const Value&) { log.events.push_back("complete"); })));
  // Cancelled before the loop is pumped at all, so no complete event may come out of the three
  // frames that follow, and the extraction still counts as finished.
  x->cancel();
  loop().stepFrames(3);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(x->finished());
}

// An update of an installed folder: all of it or nothing of it, whatever the workers.
class ZipReplacementTest : public ZipExtractionTest, public ::testing::WithParamInterface<int> {
 protected:
  // oldFiles is filled by its own initializer before this body runs, so a test starts with those
  // three files installed. The image folder is created first because writeFile makes no folders.
  ZipReplacementTest() {
    installed = dir() / "ways" / "w1";
    fs::create_directories(installed / "image");
    for (const auto& [name, content] : oldFiles) writeFile(installed / name, content);
  }
  // Every file under the folder with its content.
  static std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file())
        out[fs::relative(e.path(), folder).generic_string()] = readFile(e.path());
    return out;
  }
  // Three entries; with `damaged`, the third fails its check.
  fs::path update(bool damaged) {
    // The archive lies inside the folder it is to replace, so filesUnder(installed) includes
    // zipFile.zip from here on.
    const fs::path archive = installed / "zipFile.zip";
    ZipWriter w(archive);
    w.add("build/way.xml", "<way version=\"2\"/>");
    w.add("image/photo.jpg", randomBytes(300000, 5), ZipWriter::Method::Store);
    w.add("audio/step1.mp3", std::string(200000, 'm'), ZipWriter::Method::Store);
    EXPECT_TRUE(w.close());
    if (damaged) {
      std::string bytes = readFile(archive);
      // The audio entry is stored, so its run of m stands unchanged in the archive and can be
      // found. One altered byte inside it leaves names, sizes and directory valid; what fails is
      // the check of the content, behind two good entries.
      const std::size_t at = bytes.find(std::string(1000, 'm'));
      EXPECT_NE(at, std::string::npos);
      bytes[at + 5000] = 'x';
      writeFile(archive, bytes);
    }
    return archive;
  }
  // The worker count comes from the test parameter. The retire callback gets the former folder,
  // records its content for comparison and then deletes it, so that nothing of it stays on disk.
  // It writes to the fixture, which must therefore outlive the extraction.
  ZipExtraction::Options options() {
    return {.skipEmpty = true,
            .threads = GetParam(),
            .wholeFolder = true,
            .retire = [this](const fs::path& former) {
              retired = filesUnder(former);
              fs::remove_all(former);
            }};
  }

  fs::path installed;
  const std::map<std::string, std::string> oldFiles = {
      {"build.xml", "<old/>"}, {"image/photo.jpg", "old photo"}, {"notes.txt", "old notes"}};
  std::map<std::string, std::string> retired;
};

TEST_P(ZipReplacementTest, ADamagedUpdateLeavesTheInstalledFolderAsItWas) {
  const fs::path archive = update(true);
  // Taken after update, so the damaged archive itself is part of what must remain.
  auto before = filesUnder(installed);
  Log log;
  auto x = run(archive, installed, log, options());
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "complete"), 0);
  EXPECT_EQ(log.events.back().rfind("ioError: damaged entry audio/step1.mp3", 0), 0u)
      << log.events.back();
  EXPECT_EQ(filesUnder(installed), before);
  EXPECT_TRUE(x->writtenFiles().empty());
  EXPECT_TRUE(retired.empty());
  EXPECT_FALSE(fs::exists(dir() / "ways" / ".w1.incoming"));
  // The folder w1 is the one thing left in ways; a staging or former folder beside it would raise
  // the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir() / "ways"), {}), 1);
}

TEST_P(ZipReplacementTest, AGoodUpdateReplacesTheFolderWhole) {
  const fs::path archive = update(false);
  // Four files at this point: the three old ones and the archive.
  auto former = filesUnder(installed);
  Log log;
  std::vector<fs::path> hooked;
  auto x = ZipExtraction::start(archive, installed, options());
  x->setFileWrittenHook([&](const fs::path& p) { hooked.push_back(p); });
  ASSERT_TRUE(loop().pumpUntil([&] { return x->finished(); }));
  EXPECT_FALSE(x->failed()) << x->error();
  auto now = filesUnder(installed);
  EXPECT_EQ(now.size(), 3u);
  EXPECT_EQ(now["build/way.xml"], "<way version=\"2\"/>");
  EXPECT_EQ(now["image/photo.jpg"], randomBytes(300000, 5));
  EXPECT_FALSE(now.count("notes.txt"));
  // The archive is no part of the package: it leaves with the former folder, which went
  // to `retire` after the swap.
  EXPECT_FALSE(now.count("zipFile.zip"));
  EXPECT_EQ(retired, former);
  // Both lists must name the final places in archive order, not the staging folder the files
  // passed through.
  const std::vector<fs::path> expected = {
      installed / "build/way.xml", installed / "image/photo.jpg", installed / "audio/step1.mp3"};
  EXPECT_EQ(x->writtenFiles(), expected);
  EXPECT_EQ(hooked, expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir() / "ways"), {}), 1);
}

// A first installation (no folder yet) and a staging folder left by an interrupted run.
TEST_P(ZipReplacementTest, AFreshStagingFolderEvenAfterAnInterruptedRun) {
  const fs::path archive = update(false);
  // The archive is moved out first because it would be deleted together with the installed folder.
  fs::rename(archive, dir() / "update.zip");
  fs::remove_all(installed);
  fs::create_directories(dir() / "ways" / ".w1.incoming");
  // stale.txt would turn up in the result if the old staging folder were reused as it is.
  writeFile(dir() / "ways" / ".w1.incoming" / "stale.txt", "left over");
  Log log;
  auto x = run(dir() / "update.zip", installed, log, options());
  EXPECT_EQ(log.events.back(), "complete");
  auto now = filesUnder(installed);
  EXPECT_EQ(now.size(), 3u);
  EXPECT_FALSE(now.count("stale.txt"));
  // There was no former folder, so there is nothing to retire.
  EXPECT_TRUE(retired.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir() / "ways"), {}), 1);
}

// Entries named as an extraction's temporary file of another entry would be: the tree is
// the archive's entries byte for byte, and nothing is left beside it.
TEST_P(ZipReplacementTest, EntriesNamedLikeTemporaryFilesKeepTheirOwnBytes) {
  const fs::path archive = dir() / "names.zip";
  std::map<std::string, std::string> entries;
  ZipWriter w(archive);
  for (int i = 0; i < 24; ++i) {
    const std::string name = i == 0 ? "way" : "f" + std::to_string(i);
    // The seeds 2i and 2i + 1 differ for all 48 entries, so bytes that end up under the wrong name
    // show in the comparison.
    entries["build/" + name + ".xml"] = randomBytes(20000 + i, 2 * i);
    entries["build/." + name + ".xml.part"] = randomBytes(30000 + i, 2 * i + 1);
  }
  // The map is sorted and a dot comes before the letters, so the .part entries precede the plain
  // files in the archive.
  for (const auto& [name, content] : entries) w.add(name, content, ZipWriter::Method::Store);
  ASSERT_TRUE(w.close());
  Log log;
  run(archive, installed, log, options());
  EXPECT_EQ(log.events.back(), "complete");
  // The whole tree is compared, so the old files must be gone too.
  EXPECT_EQ(filesUnder(installed), entries);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir() / "ways"), {}), 1);
}

// One worker takes the entries in turn, while four let them overlap; every replacement test runs
// once with each count.
INSTANTIATE_TEST_SUITE_P(Workers, ZipReplacementTest, ::testing::Values(1, 4));

// Into the folder itself, a failure still counts the files that reached their place.
TEST_F(ZipExtractionTest, AFailureCountsTheFilesAlreadyInPlace) {
  ZipWriter w(dir() / "d.zip");
  w.add("a.txt", "first");
  w.add("b.txt", std::string(100000, 'b'), ZipWriter::Method::Store);
  ASSERT_TRUE(w.close());
  std::string bytes = readFile(dir() / "d.zip");
  // The content is stored, so the run of b can be found in the archive, and one changed byte makes
  // the entry fail its check.
  bytes[bytes.find(std::string(1000, 'b')) + 500] = 'x';
  writeFile(dir() / "d.zip", bytes);
  Log log;
  // With a single worker a.txt is in place before b.txt fails, which makes the list of written
  // files predictable.
  auto x = run(dir() / "d.zip", dir() / "t", log, {.skipEmpty = true, .threads = 1});
  EXPECT_EQ(log.events.back().rfind("ioError: damaged entry b.txt", 0), 0u);
  EXPECT_EQ(x->writtenFiles(), std::vector<fs::path>{dir() / "t" / "a.txt"});
  EXPECT_FALSE(fs::exists(dir() / "t" / "b.txt"));
}
