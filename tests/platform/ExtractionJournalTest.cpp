/*
 * Checks that an archive extraction interrupted by the end of the program is recovered at the next
 * start. An extraction keeps an entry in the journal folder while it runs; after restart(), the
 * first use of FileStorage reads what is left there and finishes or undoes the work, tracing one
 * line about the outcome. Some tests interrupt a real extraction, others write the journal entry
 * and the half-done folders by hand to reach an exact state. In all of them the journal folder
 * must end up empty, or the same recovery would run again.
 */
#include <gtest/gtest.h>

#include "platform/storage/FileStorage.h"
#include "platform/zip/ExtractionJournal.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipWriter.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {
// With 200000 bytes per file this unpacks to about 8 MB, which leaves work to do when an
// extraction is cancelled right after its start.
constexpr int kFiles = 40;
}  // namespace

// A circuit package extracted into the storage folder, cut short by the program's end.
class ExtractionJournalTest : public RuntimeTest {
 protected:
  ExtractionJournalTest() { makePackage(); }
  // Installs version 1 of way.xml and packs version 2 into the archive beside it, so the version
  // found later tells whether the extraction took effect.
  void makePackage() {
    files().write("ways/w1/build/way.xml", "<way version='1'/>");
    ZipWriter w(folder() / "zipFile.zip");
    w.add("build/way.xml", "<way version='2'/>");
    for (int i = 0; i < kFiles; ++i)
      w.add("audio/a" + std::to_string(i) + ".mp3",
            std::string(200000, static_cast<char>('a' + i % 26)));
    // The archive is complete once close has succeeded, so a failure here would make the later
    // results meaningless.
    EXPECT_TRUE(w.close());
  }
  // Also the trigger for recovery: the first call after restart() creates the storage, which is
  // why tests call it without using the result.
  FileStorage& files() { return rt().get<FileStorage>(); }
  std::filesystem::path folder() const { return dir() / "storage" / "files" / "ways" / "w1"; }
  // The extraction starts, and the program ends before it could report.
  void cutShort() {
    ZipExtraction::Options one;
    // One thread keeps the extraction from getting far before the cancel.
    one.threads = 1;
    auto x = ZipExtraction::start(folder() / "zipFile.zip", folder(), one);
    x->cancel();
    // A cancelled extraction must leave its entry behind, as that is all the next start has to go
    // by.
    EXPECT_FALSE(std::filesystem::is_empty(ExtractionJournal().folder())) << "still recorded";
    restart();
    // Takes the lines traced so far, so that the tests see those of the recovery alone.
    traces();
  }
  // Compares the sizes of the audio files, not their bytes. A missing file makes file_size throw,
  // so it shows up as an exception rather than as false.
  bool whole() const {
    std::string way;
    AtomicFile::read(folder() / "build" / "way.xml", way, way);
    for (int i = 0; i < kFiles; ++i)
      if (std::filesystem::file_size(folder() / "audio" / ("a" + std::to_string(i) + ".mp3")) !=
          200000)
        return false;
    return way == "<way version='2'/>";
  }
};

TEST_F(ExtractionJournalTest, CompletedExtractionLeavesNothingToRecover) {
  auto x = ZipExtraction::start(folder() / "zipFile.zip", folder());
  ASSERT_TRUE(loop().pumpUntil([&] { return x->finished(); }));
  EXPECT_FALSE(x->failed());
  EXPECT_TRUE(whole());
  // The restart and first use would trace a line if the finished extraction had left an entry.
  restart();
  files();
  EXPECT_TRUE(traces().empty());
  EXPECT_TRUE(std::filesystem::is_empty(ExtractionJournal().folder()));
}

TEST_F(ExtractionJournalTest, NextStartFinishesAnExtractionCutShort) {
  cutShort();
  files();
  EXPECT_EQ(traces(), std::vector<std::string>{"FileStorage: the extraction into \"ways/w1\" was "
                                               "cut short; finished from its archive"});
  EXPECT_TRUE(whole());
  EXPECT_TRUE(std::filesystem::is_empty(ExtractionJournal().folder()));
  // A second restart shows that the recovery removed its entry and is not repeated.
  restart();
  files();
  EXPECT_TRUE(traces().empty()) << "recovered once";
}

TEST_F(ExtractionJournalTest, NextStartDiscardsAFolderWhoseArchiveIsGoneOrDamaged) {
  for (const bool damaged : {false, true}) {
    // The previous pass ended with the folder discarded, so the package has to be built again.
    makePackage();
    cutShort();
    std::string error;
    if (damaged)
      AtomicFile::write(folder() / "zipFile.zip", "PK\x03\x04 not a whole archive", error);
    else
      std::filesystem::remove(folder() / "zipFile.zip");
    files();
    const auto lines = traces();
    // A damaged archive is opened and fails, which adds a line from ZipExtraction before the
    // storage's own; a missing one gives the storage's line alone.
    ASSERT_EQ(lines.size(), damaged ? 2u : 1u);
    EXPECT_EQ(lines.back(),
              "FileStorage: the extraction into \"ways/w1\" was cut short and its archive is gone "
              "or damaged; the folder is discarded");
    if (damaged) {
      // Tests for a prefix, since the rest of the message depends on how the archive failed.
      EXPECT_EQ(lines[0].rfind("ZipExtraction: ", 0), 0u) << lines[0];
    }
    EXPECT_FALSE(std::filesystem::exists(folder())) << "no half circuit";
    EXPECT_TRUE(std::filesystem::is_empty(ExtractionJournal().folder()));
  }
}

// An update that replaces the folder whole, cut short by the program's end: the installed
// folder was never touched, so the next start finishes the update from its archive, or
// leaves the folder as it was and drops what was being staged.
TEST_F(ExtractionJournalTest, AnUpdateCutShortIsFinishedOrLeavesTheFolderAsItWas) {
  for (const bool archiveThere : {true, false}) {
    makePackage();
    // The archive sits outside the target folder, so it can be removed without touching the
    // installed files.
    const std::filesystem::path archive = dir() / "update.zip";
    std::filesystem::copy_file(folder() / "zipFile.zip", archive,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(folder() / "zipFile.zip");
    std::string error;
    const auto staging = ZipExtraction::stagingFolder(folder());
    // Writes the entry by hand, with no phase given, which stands for an update still being
    // staged.
    ASSERT_TRUE(ExtractionJournal().write({archive, folder(), staging}, error)) << error;
    std::filesystem::create_directories(staging / "audio");
    // The staging folder is a hidden sibling of the target, here .w1.incoming, and holds one file
    // that is too short.
    files().write("ways/.w1.incoming/audio/a0.mp3", "half");
    if (!archiveThere) std::filesystem::remove(archive);
    restart();
    traces();
    files();
    EXPECT_EQ(traces(),
              std::vector<std::string>{
                  archiveThere ? "FileStorage: the extraction into \"ways/w1\" was cut short; "
                                 "finished from its archive"
                               : "FileStorage: the update of \"ways/w1\" was cut short and its "
                                 "archive is gone or damaged; the folder stays as it was"});
    if (archiveThere) {
      EXPECT_TRUE(whole());
    } else {
      std::string way;
      AtomicFile::read(folder() / "build" / "way.xml", way, way);
      EXPECT_EQ(way, "<way version='1'/>");
      // No audio folder shows that the half-staged file was not merged into the installed one.
      EXPECT_FALSE(std::filesystem::exists(folder() / "audio"));
    }
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_TRUE(std::filesystem::is_empty(ExtractionJournal().folder()));
    // Clears the 40 audio files of the successful pass, which would otherwise break the check for
    // no audio folder in the next.
    std::filesystem::remove_all(folder());
  }
}

// While an update is swapped in, its entry names the staging folder and marks the swap.
TEST_F(ExtractionJournalTest, TheSwapOfAnUpdateIsRecordedWithItsStagingFolder) {
  std::string recorded;
  ZipExtraction::Options options;
  options.wholeFolder = true;
  // Called with the former folder while the journal entry still exists, which gives the test its
  // one chance to read it. Removing the former folder is left to this callback.
  options.retire = [&](const std::filesystem::path& former) {
    for (const auto& e : std::filesystem::directory_iterator(ExtractionJournal().folder()))
      AtomicFile::read(e.path(), recorded, recorded);
    std::filesystem::remove_all(former);
  };
  auto x = ZipExtraction::start(folder() / "zipFile.zip", folder(), options);
  ASSERT_TRUE(loop().pumpUntil([&] { return x->finished(); }));
  EXPECT_FALSE(x->failed()) << x->error();
  // The entry is plain text, one key=value per line, and phase=swap tells recovery that staging
  // was complete.
  EXPECT_EQ(recorded,
            "archive=" + (folder() / "zipFile.zip").string() + "\ntarget=" + folder().string() +
                "\nphase=swap\nstaging=" + ZipExtraction::stagingFolder(folder()).string() + "\n");
  EXPECT_TRUE(whole());
  EXPECT_TRUE(std::filesystem::is_empty(ExtractionJournal().folder()));
}

// Cut short at each step of the swap (nothing moved yet, the former folder aside, the new
// one in place): the next start finishes the swap without the archive, and the former
// folder goes to the trash.
TEST_F(ExtractionJournalTest, AnUpdateCutShortWhileSwappedInIsFinished) {
  namespace fs = std::filesystem;
  const fs::path staging = ZipExtraction::stagingFolder(folder());
  const fs::path aside = folder().parent_path() / ".w1.previous";
  // The steps build on each other. At 0 the old folder and the staging folder are both in place;
  // at 1 the old one has become .w1.previous; at 2 the staged one has also taken its name.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // Exists in the former folder alone, so finding it later would mean the old content was kept
    // or mixed in.
    files().write("ways/w1/old.txt", "old");
    files().write("ways/.w1.incoming/build/way.xml", "<way version='2'/>");
    std::string error;
    // gone.zip is not created: in the swap phase the staged files are enough, and recovery must
    // not need the archive.
    ASSERT_TRUE(ExtractionJournal().write(
        {dir() / "gone.zip", folder(), staging, ExtractionJournal::Phase::Swap}, error));
    if (step >= 1) fs::rename(folder(), aside);
    if (step >= 2) fs::rename(staging, folder());
    restart();
    traces();
    files();
    EXPECT_EQ(traces(), std::vector<std::string>{"FileStorage: the update of \"ways/w1\" was cut "
                                                 "short while it was swapped in; finished"});
    std::string way;
    AtomicFile::read(folder() / "build" / "way.xml", way, error);
    EXPECT_EQ(way, "<way version='2'/>");
    // The three checks cover what each step could leave behind: old content, the staging folder
    // and the folder set aside.
    EXPECT_FALSE(fs::exists(folder() / "old.txt"));
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_TRUE(fs::is_empty(ExtractionJournal().folder()));
    fs::remove_all(folder());
  }
}
