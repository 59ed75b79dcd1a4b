/*
 * Covers the store that keeps each key's value in a JSON file of its own. A write goes to a
 * temporary file that is then renamed over the old one, so a failure or a crash on the way leaves
 * the earlier value readable. The file also records its key, which lets the store notice a file
 * that belongs to another one. The tests work from both sides: through read, write, remove and
 * contains, and by looking at or planting files directly, with restart() in between where the
 * value has to come from disk.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <limits>
#include <set>

#include "platform/storage/KeyValueStore.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"
#include "support/TestRuntime.h"
#include "support/ValueShape.h"

using namespace platform;
using testing_support::RuntimeTest;
using testing_support::shape;

namespace {

// A file that cannot be opened gives an empty text rather than an error.
std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void putFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Every file under a folder, relative to it.
std::set<std::string> filesUnder(const std::filesystem::path& root) {
  std::set<std::string> out;
  // The iterator throws when the root does not exist, so the folder has to be there before this is
  // called.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), root).string());
  return out;
}

}  // namespace

class KeyValueStoreTest : public RuntimeTest {
 protected:
  KeyValueStore& store() { return rt().get<KeyValueStore>(); }
};

TEST_F(KeyValueStoreTest, ValuesReadBackAfterARestart) {
  auto nested = makeRecord({{"0", "zero"}, {"list", makeList({1, makeList({"0", 0}), Value()})}});
  const std::vector<std::pair<std::string, Value>> cases = {
      {"isFirstOpen", false},
      {"actualLanguage", "fr"},
      {"empty", ""},
      {"nothing", nullptr},
      {"notANumber", std::numeric_limits<double>::quiet_NaN()},
      {"listUserScore", nested},
  };
  for (const auto& [key, value] : cases) EXPECT_TRUE(store().write(key, value)) << key;
  restart();
  for (const auto& [key, value] : cases) EXPECT_EQ(shape(store().read(key)), shape(value)) << key;
  // An unknown key reads as undefined, which differs from the stored null under "nothing";
  // contains() tells the two apart as well.
  EXPECT_TRUE(store().read("neverWritten").isUndefined());
  EXPECT_FALSE(store().contains("neverWritten"));
  EXPECT_TRUE(store().contains("nothing"));
  EXPECT_TRUE(traces().empty());
}

TEST_F(KeyValueStoreTest, ReadsAreCopiesUntilWrittenAgain) {
  store().write("k", makeRecord({{"l", makeList({1})}}));
  Value first = store().read("k");
  Value more(2);
  // The change is made to the copy that read() returned. The store sees it after that copy is
  // written back.
  first.ptr<Record>()->map().find("l")->ptr<List>()->items().push_back(more);
  EXPECT_EQ(shape(store().read("k")), "{l=[n:1]}");
  store().write("k", first);
  EXPECT_EQ(shape(store().read("k")), "{l=[n:1,n:2]}");
  EXPECT_TRUE(store().remove("k"));
  EXPECT_FALSE(store().remove("k"));
  EXPECT_TRUE(store().read("k").isUndefined());
}

TEST_F(KeyValueStoreTest, NoKeyNamesAPathOutsideItsFolder) {
  const std::string nul("a\0b", 3);
  // These keys tempt a file name to go wrong: path parts, a zero byte, an empty text, and "%41",
  // which looks already escaped. The two keys of 500 and 501 characters share their first 500, so
  // names that were merely cut would collide. Writing 300 slashes as "%2F" would take 900
  // characters, far over the limit of 200 checked below.
  const std::vector<std::string> keys = {"/",
                                         "..",
                                         ".",
                                         "../../escaped",
                                         "a/b",
                                         "a\\b",
                                         nul,
                                         "a",
                                         "",
                                         "%41",
                                         "été",
                                         std::string(500, 'x'),
                                         std::string(500, 'x') + "y",
                                         std::string(99, 'x') + "/" + std::string(400, 'z'),
                                         std::string(300, '/')};
  std::set<std::filesystem::path> files;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    const auto file = store().fileFor(keys[i]);
    EXPECT_EQ(file.parent_path(), store().folder());
    EXPECT_LE(file.filename().string().size(), 200u);
    // insert() reports false in second when the path is already in the set, which means two keys
    // were given the same file.
    EXPECT_TRUE(files.insert(file).second) << "two keys share " << file;
    ASSERT_TRUE(store().write(keys[i], static_cast<double>(i)));
  }
  // Read back after all the writes are done, so a key that overwrote another one's file would show
  // here as a wrong index.
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store().read(keys[i]).toNumber(), i);
  // Nothing but the stores, all inside the store folder.
  std::set<std::string> expected;
  for (const auto& f : files) expected.insert("storage/store/" + f.filename().string());
  EXPECT_EQ(filesUnder(dir()), expected);
  // Dots are escaped along with slashes, so no key can produce ".." or an extension of its own;
  // the one plain dot belongs to ".json".
  EXPECT_EQ(store().fileFor("../x.y").filename(), "%2E%2E%2Fx%2Ey.json");
}

TEST_F(KeyValueStoreTest, AFailedWriteKeepsTheOldValueAndIsReported) {
  struct Case {
    AtomicFile::Step step;
    int error;
    const char* trace;
  };
  const std::vector<Case> cases = {
      {AtomicFile::Step::Open, EACCES,
       "KeyValueStore: cannot write \"dataDefault\": Permission denied"},
      {AtomicFile::Step::Write, ENOSPC,
       "KeyValueStore: cannot write \"dataDefault\": No space left on device"},
      {AtomicFile::Step::Sync, EIO,
       "KeyValueStore: cannot write \"dataDefault\": Input/output error"},
      {AtomicFile::Step::Rename, EIO,
       "KeyValueStore: cannot write \"dataDefault\": Input/output error"},
  };
  ASSERT_TRUE(store().write("dataDefault", makeRecord({{"version", "old"}})));
  const std::string before = fileText(store().fileFor("dataDefault"));
  for (const auto& c : cases) {
    // Fails just the step of this case and lets the others through, so the cases cover opening,
    // writing, syncing and renaming in turn.
    store().setFaultHook([&](AtomicFile::Step step, const std::filesystem::path&) {
      return step == c.step ? c.error : 0;
    });
    EXPECT_FALSE(store().write("dataDefault", makeRecord({{"version", "new"}})));
    EXPECT_EQ(traces(), std::vector<std::string>{c.trace});
    // Compares the raw bytes of the file, so even a rewrite that kept the value would be noticed.
    EXPECT_EQ(fileText(store().fileFor("dataDefault")), before);
    // The temporary file must not be left behind, whichever step failed.
    EXPECT_EQ(filesUnder(store().folder()), std::set<std::string>{"dataDefault.json"});
  }
  store().setFaultHook({});
  restart();
  EXPECT_EQ(shape(store().read("dataDefault")), "{version=t:'old'}");
}

TEST_F(KeyValueStoreTest, ACrashBeforeTheRenameLeavesTheOldValue) {
  ASSERT_TRUE(store().write("k", "old"));
  // What a crash between the temporary write and the rename leaves behind.
  putFile(AtomicFile::tempFor(store().fileFor("k")), R"({"format":1,"key":"k","value":"ne)");
  restart();
  // The cut text in the temporary file is never taken for the value, and the leftover is gone by
  // the time the folder is listed.
  EXPECT_EQ(store().read("k").toText(), "old");
  EXPECT_EQ(filesUnder(store().folder()), std::set<std::string>{"k.json"});
}

TEST_F(KeyValueStoreTest, UnreadableAndForeignStoresReadAsNothing) {
  // The planted text is 38 characters long and ends inside a list, so the error points to column
  // 39, one past its end.
  putFile(store().fileFor("broken"), R"({"format":1,"key":"broken","value":[1,)");
  EXPECT_TRUE(store().read("broken").isUndefined());
  EXPECT_EQ(traces(),
            std::vector<std::string>{
                "KeyValueStore: cannot read \"broken\": parse error at line 1, column 39: syntax "
                "error while parsing value - unexpected end of input; expected '[', '{', or a "
                "literal"});
  // A file that holds another key (two keys meeting on one name) is not this key's.
  ASSERT_TRUE(store().write("a", 1));
  // The copied file still says that its key is "a". For "b" it therefore counts as absent, and
  // writing "b" is refused, because replacing the file would destroy a value that another key may
  // own.
  std::filesystem::copy_file(store().fileFor("a"), store().fileFor("b"));
  EXPECT_TRUE(store().read("b").isUndefined());
  EXPECT_FALSE(store().contains("b"));
  EXPECT_FALSE(store().write("b", 2));
  EXPECT_EQ(traces(), std::vector<std::string>{
                          "KeyValueStore: cannot write \"b\": its file holds another key"});
  EXPECT_EQ(store().read("a").toNumber(), 1);
}

TEST_F(KeyValueStoreTest, UnstorablePartsAreWrittenAsNullAndTraced) {
  // The write succeeds although the function is lost; the trace is what tells of it. The line
  // break in the key is shown as \x0A, which keeps the message on one line.
  EXPECT_TRUE(store().write("k\n", makeRecord({{"f", Function::make0([] {})}, {"n", 1}})));
  EXPECT_EQ(traces(),
            std::vector<std::string>{
                "KeyValueStore: \"k\\x0A\": Function is not storable at f; written as null"});
  EXPECT_EQ(shape(store().read("k\n")), "{f=null,n=n:1}");
}
