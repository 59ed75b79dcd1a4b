/*
 * Exercises the writable storage folder and the read-only package folder against real files under
 * the test's own directory, from path normalisation to trash and backup flags. Tests reach the
 * storage through the runtime, act on it, and compare the results with the trace lines, because a
 * refused or failed call shows in its return value and, in many cases, in a trace as well. Calling
 * traces() hands over the lines gathered so far and empties them, so a later check sees just what
 * came after. restart() brings up a new runtime over the same directory, which is how the tests
 * tell what lasts on disk from what lived in memory.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>

#include "platform/storage/FileStorage.h"
#include "platform/storage/PackageFiles.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed at the end of its statement and the text is on disk when
// this returns.
void putFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

// An empty result means the folder itself, while nullopt means the path is refused. A ".." cancels
// the part before it and fails when nothing is left to cancel: "a/../../b" adds "a", drops it, and
// has nothing for the second "..". Backslashes count as separators, so "\x" is absolute like
// "/etc/passwd", and "..." is an ordinary name. The embedded zero byte needs the explicit length
// 3, or the text would end after "a".
TEST(StoragePaths, AreNormalisedAndConfined) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"a/b", "a/b"},
      {"./a//b/", "a/b"},
      {"a/../b", "b"},
      {"a\\b", "a/b"},
      {"ways/12/../13/build/way.xml", "ways/13/build/way.xml"},
      {"", ""},
      {".", ""},
      {"...", "..."},
      {"..", std::nullopt},
      {"a/../../b", std::nullopt},
      {"../storage/x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\x", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const auto& [path, normal] : cases) EXPECT_EQ(FolderView::normalise(path), normal) << path;
}

class FileStorageTest : public RuntimeTest {
 protected:
  FileStorage& files() { return rt().get<FileStorage>(); }
};

TEST_F(FileStorageTest, WritesReadsAndListsInsideTheFolder) {
  EXPECT_EQ(files().root(), dir() / "storage" / "files");
  ASSERT_TRUE(files().write("ways/12/build/way.xml", "<way/>"));
  ASSERT_TRUE(files().write("default/pic.png", std::string("\x89PNG\0", 5)));
  // A second write to the same path replaces the content: the size is then 6, not 5 + 6 = 11. The
  // explicit lengths carry the zero byte inside the text.
  ASSERT_TRUE(files().write("default/pic.png", std::string("\x89PNG\0!", 6)));
  EXPECT_EQ(files().read("ways/12/build/way.xml"), "<way/>");
  EXPECT_EQ(files().size("default/pic.png"), 6);
  // A folder and a missing path both give -1, so size() cannot tell them apart; exists() and
  // isFolder() can.
  EXPECT_EQ(files().size("default"), -1);
  EXPECT_EQ(files().size("none"), -1);
  EXPECT_TRUE(files().exists("ways/12"));
  EXPECT_TRUE(files().isFolder("ways/12"));
  EXPECT_FALSE(files().isFolder("default/pic.png"));
  // Names come back sorted, without their path and for one level: "ways" was written first but is
  // listed second.
  EXPECT_EQ(files().list(""), (std::vector<std::string>{"default", "ways"}));
  EXPECT_EQ(files().list("ways/12/build"), std::vector<std::string>{"way.xml"});
  EXPECT_TRUE(files().list("none").empty());
  EXPECT_EQ(files().read("none"), std::nullopt);
  EXPECT_TRUE(traces().empty());
}

TEST_F(FileStorageTest, PathsThatLeaveTheFolderAreRefused) {
  EXPECT_FALSE(files().write("../escaped.txt", "x"));
  // The first ".." cancels "ways" and the second already has nothing left, so starting inside a
  // folder does not help a path climb out.
  EXPECT_FALSE(files().write("ways/../../../escaped.txt", "x"));
  EXPECT_EQ(files().read("../../package/data.xml"), std::nullopt);
  EXPECT_FALSE(files().exists("/etc/passwd"));
  EXPECT_FALSE(files().remove(".."));
  // An empty path and "./" both normalise to the folder itself. They stay inside, so they pass the
  // check for leaving and are turned down by a separate rule with its own message.
  EXPECT_FALSE(files().write("", "x"));
  EXPECT_FALSE(files().moveToTrash("./"));
  EXPECT_EQ(
      traces(),
      (std::vector<std::string>{
          "FileStorage: the path \"../escaped.txt\" leaves the storage folder; refused",
          "FileStorage: the path \"ways/../../../escaped.txt\" leaves the storage folder; refused",
          "FileStorage: the path \"../../package/data.xml\" leaves the storage folder; refused",
          "FileStorage: the path \"/etc/passwd\" leaves the storage folder; refused",
          "FileStorage: the path \"..\" leaves the storage folder; refused",
          "FileStorage: the storage folder itself cannot be written",
          "FileStorage: the storage folder itself cannot be moved to the trash",
      }));
  // These are the two places the refused writes would have reached from storage/files: one level
  // up gives storage/escaped.txt, and two levels up, once "ways" is cancelled, gives escaped.txt
  // in the test directory.
  EXPECT_FALSE(std::filesystem::exists(dir() / "escaped.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "storage" / "escaped.txt"));
}

TEST_F(FileStorageTest, AFailedWriteKeepsTheOldContent) {
  ASSERT_TRUE(files().write("ways/zipFile.zip", "old"));
  // The hook is asked at the steps of a write; an errno value makes that step fail and 0 lets it
  // go on.
  files().setFaultHook([](AtomicFile::Step step, const std::filesystem::path&) {
    return step == AtomicFile::Step::Write ? ENOSPC : 0;
  });
  EXPECT_FALSE(files().write("ways/zipFile.zip", "new"));
  EXPECT_EQ(traces(),
            std::vector<std::string>{
                "FileStorage: cannot write \"ways/zipFile.zip\": No space left on device"});
  EXPECT_EQ(files().read("ways/zipFile.zip"), "old");
  // The old file stands alone in the listing, so the failed write left no temporary file beside
  // it.
  EXPECT_EQ(files().list("ways"), std::vector<std::string>{"zipFile.zip"});
}

TEST_F(FileStorageTest, RemoveAndTrashTakeFilesAndWholeFolders) {
  files().write("ways/12/build/way.xml", "a");
  files().write("ways/12/image/p.jpg", "b");
  files().write("default/old.png", "c");
  EXPECT_TRUE(files().remove("default/old.png"));
  // Removing something that is already gone returns false but is no error: the traces are still
  // empty at the end of the test.
  EXPECT_FALSE(files().remove("default/old.png"));
  EXPECT_TRUE(files().moveToTrash("ways/12"));
  EXPECT_FALSE(files().exists("ways/12"));
  EXPECT_FALSE(files().moveToTrash("ways/12"));
  // The same folder is made and trashed again to bring two entries named "12" together in the
  // trash. The second becomes "12 2", so the first keeps its content.
  files().write("ways/12/build/way.xml", "again");
  EXPECT_TRUE(files().moveToTrash("ways/12"));
  EXPECT_TRUE(files().remove("ways"));
  EXPECT_EQ(files().list(""), std::vector<std::string>{"default"});
  std::ifstream kept(files().trash() / "12 2" / "build" / "way.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "again");
  EXPECT_TRUE(std::filesystem::exists(files().trash() / "12" / "image" / "p.jpg"));
  EXPECT_TRUE(traces().empty());
  // What went to the trash is gone at the next start.
  restart();
  EXPECT_FALSE(std::filesystem::exists(files().trash()));
}

TEST_F(FileStorageTest, BackupFlagsAreKeptAcrossARestart) {
  EXPECT_TRUE(files().setExcludedFromBackup("ways/12/zipFile.zip"));  // before the file exists
  EXPECT_TRUE(files().setExcludedFromBackup("default"));
  EXPECT_FALSE(files().setExcludedFromBackup("../x"));
  traces();
  const auto index = dir() / "storage" / "backup-excluded.json";
  EXPECT_FALSE(std::filesystem::exists(index));  // written on a later turn
  loop().stepFrame();
  ASSERT_TRUE(std::filesystem::exists(index));
  restart();
  EXPECT_TRUE(files().isExcludedFromBackup("ways/12/zipFile.zip"));
  // A flag on a folder covers what lies beneath it, matched by whole path parts: "default" covers
  // "default/a/b.png" but not "defaultx". It does not spread upwards, so a flagged file leaves its
  // folder "ways/12" unflagged.
  EXPECT_TRUE(files().isExcludedFromBackup("default/a/b.png"));
  EXPECT_FALSE(files().isExcludedFromBackup("defaultx"));
  EXPECT_FALSE(files().isExcludedFromBackup("ways/12"));
  files().write("ways/12/zipFile.zip", "z");
  // Trashing a folder also drops the flags of the files in it, so a later file at the same path
  // does not inherit them.
  files().moveToTrash("ways/12");
  files().setExcludedFromBackup("default", false);
  restart();  // written when the storage goes away
  EXPECT_FALSE(files().isExcludedFromBackup("ways/12/zipFile.zip"));
  EXPECT_FALSE(files().isExcludedFromBackup("default/a/b.png"));
  // The empty path stands for the storage folder, so its flag covers any path inside.
  files().setExcludedFromBackup("");
  EXPECT_TRUE(files().isExcludedFromBackup("anything/at/all"));
}

TEST_F(FileStorageTest, AnUnreadableBackupIndexStartsEmpty) {
  putFile(dir() / "storage" / "backup-excluded.json", "{broken");
  EXPECT_FALSE(files().isExcludedFromBackup("a"));
  ASSERT_EQ(traces().size(), 1u);
  files().setExcludedFromBackup("a");
  // The backup index has a fault hook of its own, apart from the one that FileStorage uses for
  // file writes.
  files().backupExclusions().setFaultHook(
      [](AtomicFile::Step, const std::filesystem::path&) { return EIO; });
  EXPECT_FALSE(files().backupExclusions().flush());
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "FileStorage: cannot write the backup index: Input/output error"});
  files().backupExclusions().setFaultHook({});
  EXPECT_TRUE(files().backupExclusions().flush());
}

TEST_F(FileStorageTest, PackageFolderIsReadOnlyAndConfined) {
  putFile(dir() / "package" / "ORV" / "data" / "build" / "data.xml", "<DATA/>");
  PackageFiles& package = rt().get<PackageFiles>();
  EXPECT_EQ(package.read("ORV/data/build/data.xml"), "<DATA/>");
  EXPECT_EQ(package.list("ORV/data"), std::vector<std::string>{"build"});
  EXPECT_EQ(package.size("ORV/data/build/data.xml"), 7);
  // The package folder follows the same confinement rule as the storage folder, so the package
  // cannot be used to read stored files next to it.
  EXPECT_EQ(package.read("../storage/files/x"), std::nullopt);
  EXPECT_EQ(
      traces(),
      std::vector<std::string>{
          "PackageFiles: the path \"../storage/files/x\" leaves the package folder; refused"});
}
