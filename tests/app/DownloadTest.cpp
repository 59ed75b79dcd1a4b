/*
 * Downloads files and zip packages from a test board server into the app's storage and checks the
 * callbacks, the stored files and the trace lines. The work is asynchronous: a test starts it,
 * turns the loop with pump until the Calls recorder has counted enough ends, and reads the results
 * after that. Files to be served are written under boardDir(), while results are read back through
 * the storage helpers. Reading traces() also empties it, so each check sees the lines written
 * since the previous read. The package tests share one install helper and one target folder, which
 * lets a second install act as an update of the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppBoardTest.h"
#include "insert/Tools.h"

using app_test::AppBoardTest;
using app_test::Calls;
using orv::Tools;

namespace {

class DownloadTest : public AppBoardTest {};

TEST_F(DownloadTest, EachDownloadAsksAFreshCopyWithTimeAndPragma) {
  writeFile(boardDir() / "pictures" / "home.png", "PNG bytes");
  Calls calls;
  // Both downloads ask the same address but write to different paths, so an answer reused from the
  // first request would show up in the server's request list checked below.
  Tools::fileDownloadFromServer(url("/pictures/home.png"), "default/home.png", "home", calls.load(),
                                calls.onProgress(), calls.error());
  Tools::fileDownloadFromServer(url("/pictures/home.png"), "default/copy.png", "copy", calls.load(),
                                {}, calls.error());
  // The two transfers overlap and may end in either order. Waiting for two ends and sorting the
  // lines keeps the comparison independent of that order.
  ASSERT_TRUE(pump([&] { return calls.ended() == 2; }));
  std::sort(calls.lines.begin(), calls.lines.end());
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"load copy", "load home"}));
  EXPECT_EQ(storedText("default/home.png"), "PNG bytes");
  EXPECT_EQ(storedText("default/copy.png"), "PNG bytes");
  EXPECT_TRUE(storage().isExcludedFromBackup("default/home.png"));
  // The progress values come from the first download alone, because the second passes an empty
  // progress callback. That also shows that progress is optional.
  ASSERT_FALSE(calls.progress.empty());
  EXPECT_EQ(calls.progress.back(), 100);

  const auto seen = server().requests("file");
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& r : seen) {
    EXPECT_EQ(r.path, "/pictures/home.png");
    EXPECT_EQ(r.header("pragma"), "no-cache");
    const std::string time = r.param("time");
    EXPECT_GE(time.size(), 13u) << time;
    EXPECT_TRUE(std::all_of(time.begin(), time.end(), ::isdigit)) << time;
  }
  // The time value must differ even between two requests started back to back, since it is what
  // makes their addresses distinct.
  EXPECT_NE(seen[0].param("time"), seen[1].param("time"));
  EXPECT_TRUE(traces().empty());
}

TEST_F(DownloadTest, FailedTransferCallsTheErrorOnceAndKeepsTheOldFile) {
  writeFile(boardDir() / "p.png", std::string(4000, 'n'));
  struct Case {
    const char* name;
    board::Fault fault;
    std::string trace;
  };
  // The last row ends with status 200 but a body cut short, so a good status alone does not make a
  // transfer succeed. The third member is the reason text expected in the trace.
  const std::vector<Case> cases = {
      {"500", {.status = 500}, "status 500"},
      {"no answer", {.drop = true}, "dropped"},
      {"cut body", {.truncate = true}, "truncated 200"},
  };
  // An older picture is in place before the failures, so a download that wrote over its target
  // before it was complete would be noticed.
  ASSERT_TRUE(storage().write("default/p.png", "old picture"));
  for (const Case& c : cases) {
    // The server is shared by the rows, so the previous row's fault is taken away before the next
    // one is set.
    server().clearFaults();
    server().setFault("/p.png", c.fault);
    Calls calls;
    Tools::fileDownloadFromServer(url("/p.png"), "default/p.png", "p", calls.load(), {},
                                  calls.error());
    ASSERT_TRUE(pump([&] { return calls.ended() > 0; })) << c.name;
    // One more frame after the first end gives a second callback the chance to arrive. Without it
    // the check for a single error line could pass too early.
    loop().stepFrame();
    EXPECT_EQ(calls.lines, std::vector<std::string>{"error p"}) << c.name;
    EXPECT_EQ(storedText("default/p.png"), "old picture") << c.name;
    EXPECT_EQ(traces(),
              std::vector<std::string>{"Tools.fileDownloadFromServer: p: transfer failed (" +
                                       c.trace + ") " + url("/p.png")})
        << c.name;
  }
  // After three failed transfers the old picture is the only stored file, so no partial or
  // temporary file stays behind.
  EXPECT_EQ(storedFiles(), std::vector<std::string>{"default/p.png"});
}

TEST_F(DownloadTest, AFailingLoadCallbackOrWriteTurnsIntoTheError) {
  writeFile(boardDir() / "p.png", "bytes");
  Calls calls;
  // This load callback throws instead of recording a line. The download therefore counts as ended
  // only because the exception is caught and passed on as a call to the error callback.
  Tools::fileDownloadFromServer(
      url("/p.png"), "default/p.png", "thrown",
      [](const std::string&) { throw std::runtime_error("cannot open the archive"); }, {},
      calls.error());
  // The storage folder itself cannot be a file.
  Tools::fileDownloadFromServer(url("/p.png"), "", "nowhere", calls.load(), {}, calls.error());
  // A server-given name that climbs out of the storage folder.
  Tools::fileDownloadFromServer(url("/p.png"), "default/../../up.png", "up", calls.load(), {},
                                calls.error());
  ASSERT_TRUE(pump([&] { return calls.ended() == 3; }));
  std::sort(calls.lines.begin(), calls.lines.end());
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"error nowhere", "error thrown", "error up"}));
  // In default/../../up.png the first .. leads back to the storage root and the second to its
  // parent, so a file written by mistake would lie there.
  EXPECT_FALSE(std::filesystem::exists(storageRoot().parent_path() / "up.png"));
  auto lines = traces();
  std::sort(lines.begin(), lines.end());
  // Three failures give five lines. Each of the two refused writes is traced twice, by the storage
  // with its reason and by the download with the path, while the throwing callback is traced once.
  // They are sorted because the transfers may end in any order.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "FileStorage: the path \"default/../../up.png\" leaves the storage folder; "
                       "refused",
                       "FileStorage: the storage folder itself cannot be written",
                       "Tools.fileDownloadFromServer: nowhere: cannot write \"\"",
                       "Tools.fileDownloadFromServer: thrown: cannot open the archive",
                       "Tools.fileDownloadFromServer: up: cannot write \"default/../../up.png\""}));
}

// Installs packages into the fixed folder ways/w1 under the name w1. Calling install again within
// a test updates what the earlier call left there.
class PackageTest : public AppBoardTest {
 protected:
  // Downloads and extracts the package into ways/w1, to its end.
  Calls install(const std::string& file) {
    Calls calls;
    Tools::fileZipDownloadAndExtract(url("/" + file), "ways/w1", "w1", calls.load(),
                                     calls.onProgress(), calls.error());
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns Calls. The extra frame below lets a late second callback reach the
    // recorder before it is handed back.
    EXPECT_TRUE(pump([&] { return calls.ended() > 0; }));
    loop().stepFrame();
    return calls;
  }
};

TEST_F(PackageTest, PackageIsExtractedIntoItsFolderAndItsArchiveRemoved) {
  package("ways/w1.zip", {{"build/", ""},
                          {"build/way.xml", "<way id=\"w1\"/>"},
                          {"image/", ""},
                          {"image/photo.jpg", std::string(5000, 'j')},
                          {"audio/", ""},
                          {"audio/empty.mp3", ""},
                          {"quiz1/test_quiz.xml", "<quiz/>"},
                          {"quiz1/Images/q.png", "q"}});
  const Calls calls = install("ways/w1.zip");
  EXPECT_EQ(calls.lines, std::vector<std::string>{"load w1"});
  // Eight entries leave four files: the three folder entries and the zero-length audio/empty.mp3
  // write nothing. A file's folder is made when needed, as quiz1/ has no entry of its own.
  EXPECT_EQ(storedFiles(), (std::vector<std::string>{
                               "ways/w1/build/way.xml", "ways/w1/image/photo.jpg",
                               "ways/w1/quiz1/Images/q.png", "ways/w1/quiz1/test_quiz.xml"}));
  EXPECT_EQ(storedText("ways/w1/build/way.xml"), "<way id=\"w1\"/>");
  EXPECT_FALSE(stored("ways/w1/zipFile.zip"));
  // The audio folder held just its folder entry and an empty file, so it is not created at all.
  EXPECT_FALSE(stored("ways/w1/audio"));
  EXPECT_TRUE(storage().isExcludedFromBackup("ways/w1/image/photo.jpg"));
  EXPECT_TRUE(storage().isExcludedFromBackup(""));

  // 0 to 90 while downloading, 90 to 100 while extracting.
  ASSERT_GE(calls.progress.size(), 2u);
  // Progress must not step back where the download hands over to the extraction. The value 90
  // marks that border and has to be reported itself, and 100 has to be the last value.
  EXPECT_TRUE(std::is_sorted(calls.progress.begin(), calls.progress.end()));
  EXPECT_GE(calls.progress.front(), 0);
  EXPECT_NE(std::find(calls.progress.begin(), calls.progress.end(), 90.0), calls.progress.end());
  EXPECT_EQ(calls.progress.back(), 100);
  // The archive left with the folder it was downloaded into, which the package replaced.
  EXPECT_TRUE(traces().empty());
}

// A circuit already installed and an update of it whose third entry fails its check: the
// installed circuit stays whole and as it was; a good update then replaces it whole.
TEST_F(PackageTest, AnUpdateReplacesTheCircuitOnlyWhenEveryEntryIsIn) {
  package("v1.zip", {{"build/way.xml", "<way version=\"1\"/>"},
                     {"image/old.jpg", std::string(3000, 'o')},
                     {"audio/step1.mp3", "version 1 sound"}});
  ASSERT_EQ(install("v1.zip").lines, std::vector<std::string>{"load w1"});
  const std::vector<std::string> v1 = storedFiles();
  auto update = [&](bool damaged) {
    platform::ZipWriter w(boardDir() / "v2.zip");
    w.add("build/way.xml", "<way version=\"2\"/>");
    // Stored without compression, the bytes lie in the archive as they are, which lets the damaged
    // variant find and change one of them.
    w.add("image/new.jpg", std::string(150000, 'n'), platform::ZipWriter::Method::Store);
    w.add("audio/step1.mp3", std::string(150000, 's'), platform::ZipWriter::Method::Store);
    EXPECT_TRUE(w.close());
    if (!damaged) return;
    std::string bytes = packageBytes("v2.zip");
    // The first run of 1000 letters s is the start of the sound's data, since neither the entry
    // names nor the picture of n letters contain one. Changing the byte at offset 777 keeps every
    // length the same, so the entry's checksum is what no longer matches.
    bytes[bytes.find(std::string(1000, 's')) + 777] = 'x';
    writeFile(boardDir() / "v2.zip", bytes);
  };
  // The damaged entry is the last of three. By the time it fails, the new way.xml and new.jpg have
  // come before it, and neither may show in the installed circuit.
  update(true);
  EXPECT_EQ(install("v2.zip").lines, std::vector<std::string>{"error w1"});
  std::vector<std::string> withArchive = v1;
  withArchive.push_back("ways/w1/zipFile.zip");  // kept after a failed extraction
  std::sort(withArchive.begin(), withArchive.end());
  EXPECT_EQ(storedFiles(), withArchive);
  EXPECT_EQ(storedText("ways/w1/build/way.xml"), "<way version=\"1\"/>");
  EXPECT_EQ(storedText("ways/w1/audio/step1.mp3"), "version 1 sound");
  const std::vector<std::string> lines = traces();
  ASSERT_FALSE(lines.empty());
  // Calling rfind with position 0 and comparing with 0 tests for a prefix. The text after the
  // entry name is left open.
  EXPECT_EQ(lines.back().rfind("Tools.fileZipExtract: w1: damaged entry audio/step1.mp3", 0), 0u)
      << lines.back();

  update(false);
  EXPECT_EQ(install("v2.zip").lines, std::vector<std::string>{"load w1"});
  // The image old.jpg is gone although version 2 has no entry of that name: the folder is replaced
  // as a whole and not merged.
  EXPECT_EQ(storedFiles(),
            (std::vector<std::string>{"ways/w1/audio/step1.mp3", "ways/w1/build/way.xml",
                                      "ways/w1/image/new.jpg"}));
  EXPECT_EQ(storedText("ways/w1/build/way.xml"), "<way version=\"2\"/>");
  EXPECT_TRUE(storage().isExcludedFromBackup("ways/w1/image/new.jpg"));
  // The version it replaced is in the trash, and so are both archives once used (each in
  // the folder it was downloaded into).
  std::vector<std::string> trashed;
  for (const auto& e : std::filesystem::recursive_directory_iterator(storage().trash()))
    if (e.is_regular_file()) trashed.push_back(e.path().filename().string());
  std::sort(trashed.begin(), trashed.end());
  // Three installs leave two archives here. The good update was downloaded to the same path as the
  // damaged archive kept before it, and so took its place.
  EXPECT_EQ(trashed, (std::vector<std::string>{"old.jpg", "step1.mp3", "way.xml", "zipFile.zip",
                                               "zipFile.zip"}));
}

TEST_F(PackageTest, EntriesThatWouldLeaveThePackageFolderAreRefused) {
  package("evil.zip", {{"../w2/way.xml", "planted"},
                       {"../../files.txt", "planted"},
                       {"/etc/owned.txt", "planted"},
                       {"image/../../../up.txt", "planted"},
                       {"image\\..\\..\\back.txt", "planted"},
                       {"build/way.xml", "<way/>"}});
  // The refused entries do not end the extraction: the one good entry after them is still written
  // and the load callback is called.
  const Calls calls = install("evil.zip");
  EXPECT_EQ(calls.lines, std::vector<std::string>{"load w1"});
  EXPECT_EQ(storedFiles(), std::vector<std::string>{"ways/w1/build/way.xml"});
  // The search covers the whole test folder, because names that climb would land outside the
  // storage. The planted way.xml is left to the storedFiles check above, since ways/w2 would still
  // be inside the storage.
  std::size_t planted = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir()))
    if (e.is_regular_file() && e.path().filename() != "evil.zip" && e.path().extension() == ".txt")
      ++planted;
  EXPECT_EQ(planted, 0u);
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "ZipExtraction: unsafe entry name skipped: ../w2/way.xml",
                          "ZipExtraction: unsafe entry name skipped: ../../files.txt",
                          "ZipExtraction: unsafe entry name skipped: /etc/owned.txt",
                          "ZipExtraction: unsafe entry name skipped: image/../../../up.txt",
                          "ZipExtraction: unsafe entry name skipped: image\\..\\..\\back.txt"}));
}

TEST_F(PackageTest, ABodyThatIsNoWholeArchiveFailsAndKeepsTheArchive) {
  package("whole.zip", {{"build/way.xml", std::string(3000, 'w')}, {"image/a.jpg", "a"}});
  const std::string bytes = packageBytes("whole.zip");
  struct Case {
    const char* name;
    std::string body;
  };
  // The transfer succeeds in these rows and it is the extraction that fails. The cut archive keeps
  // its front half, while a zip file has its directory at the end, so the list of entries is lost.
  const std::vector<Case> cases = {
      {"cut archive", bytes.substr(0, bytes.size() / 2)},
      {"no archive", "<html>Not found</html>"},
      {"empty body", ""},
  };
  for (const Case& c : cases) {
    writeFile(boardDir() / "bad.zip", c.body);
    const Calls calls = install("bad.zip");
    EXPECT_EQ(calls.lines, std::vector<std::string>{"error w1"}) << c.name;
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"ways/w1/zipFile.zip"}) << c.name;
    // The kept archive equals the served body byte for byte, and even the empty body leaves a
    // file.
    EXPECT_EQ(storedText("ways/w1/zipFile.zip"), c.body) << c.name;
    const auto lines = traces();
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0].rfind("ZipExtraction: ", 0), 0u) << lines[0];
    // The prefix "ZipExtraction: " is 15 characters long, so substr(15) leaves the bare reason,
    // which the second line must repeat after the circuit's name.
    EXPECT_EQ(lines[1], "Tools.fileZipExtract: w1: " + lines[0].substr(15)) << c.name;
  }
}

TEST_F(PackageTest, AnArchiveOfFoldersAndEmptyFilesWritesNothingAndLoads) {
  package("hollow.zip", {{"build/", ""}, {"image/", ""}, {"image/none.jpg", ""}});
  const Calls calls = install("hollow.zip");
  EXPECT_EQ(calls.lines, std::vector<std::string>{"load w1"});
  // Nothing to write still counts as success. The archive is gone too, unlike after a failed
  // extraction.
  EXPECT_TRUE(storedFiles().empty());
}

TEST_F(PackageTest, AFailingLoadCallbackAfterTheExtractionTurnsIntoTheError) {
  package("w1.zip", {{"build/way.xml", "<way/>"}});
  Calls calls;
  Tools::fileZipDownloadAndExtract(
      url("/w1.zip"), "ways/w1", "w1",
      [](const std::string&) { throw std::runtime_error("way.xml cannot be read"); }, {},
      calls.error());
  ASSERT_TRUE(pump([&] { return calls.ended() > 0; }));
  loop().stepFrame();
  EXPECT_EQ(calls.lines, std::vector<std::string>{"error w1"});
  // The extraction is over when the callback throws, and the trace names fileZipExtract because
  // the load callback is called from that step and not from the download.
  EXPECT_EQ(traces(), std::vector<std::string>{"Tools.fileZipExtract: w1: way.xml cannot be read"});
}

TEST_F(PackageTest, ServerFailureOfAPackageWritesNothing) {
  package("w1.zip", {{"build/way.xml", "<way/>"}});
  server().setFault("/w1.zip", {.status = 500});
  const Calls calls = install("w1.zip");
  EXPECT_EQ(calls.lines, std::vector<std::string>{"error w1"});
  // When the transfer itself fails not even zipFile.zip is written, in contrast to a complete
  // transfer of a bad body, which keeps it.
  EXPECT_TRUE(storedFiles().empty());
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "Tools.fileDownloadFromServer: w1: transfer failed (status 500) " +
                          url("/w1.zip")});
}

TEST_F(PackageTest, ASecondExtractionWhileOneRunsIsRefused) {
  package("w1.zip", {{"build/way.xml", std::string(200000, 'x')}});
  // The archive is put straight into the storage, so the test starts with the extraction and needs
  // no download.
  ASSERT_TRUE(storage().write("pkg/zipFile.zip", packageBytes("w1.zip")));
  Calls first, second;
  EXPECT_TRUE(Tools::fileZipExtract("pkg/zipFile.zip", "a", "a", first.load(), {}, first.error()));
  EXPECT_FALSE(
      Tools::fileZipExtract("pkg/zipFile.zip", "b", "b", second.load(), {}, second.error()));
  // This is checked before the loop turns: the refusal returns false and calls the error callback
  // at once, within the call.
  EXPECT_EQ(second.lines, std::vector<std::string>{"error b"});
  ASSERT_TRUE(pump([&] { return first.ended() > 0; }));
  EXPECT_EQ(first.lines, std::vector<std::string>{"load a"});
  EXPECT_EQ(traces(), std::vector<std::string>{"Tools.fileZipExtract: another extraction is "
                                               "running; pkg/zipFile.zip is refused"});
  // Free again.
  Calls third;
  // The end of the first extraction lets a new one start. The archive is still in pkg, so
  // extracting it into another folder did not use it up.
  EXPECT_TRUE(Tools::fileZipExtract("pkg/zipFile.zip", "c", "c", third.load(), {}, third.error()));
  ASSERT_TRUE(pump([&] { return third.ended() > 0; }));
  EXPECT_EQ(third.lines, std::vector<std::string>{"load c"});
}

}  // namespace
