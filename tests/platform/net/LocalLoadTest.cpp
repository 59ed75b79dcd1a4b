/*
 * Loads files of the package and storage folders through UrlLoader without a server, and checks
 * which addresses are read, which are refused and in what order events come. The resolver sorts an
 * address into local, HTTP or refused before anything is opened, so the event list tells how far a
 * load went. The last test drives the same loader through script values, by class name.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/NetClasses.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/ScriptError.h"

using namespace platform;
using testing_support::EventLog;
using testing_support::RuntimeTest;

class LocalLoadTest : public RuntimeTest {
 protected:
  LocalLoadTest() {
    write(rt().settings().packageDir / "ORV/data/build/data.xml", "<data/>");
    write(rt().settings().storageDir / "ways/12/build/way.xml", "<way id=\"12\"/>");
    write(rt().settings().storageDir / "ways/12/image/a b.png", "PNG");
    // A real file outside both folders, so that the refused cases name something that could
    // otherwise be read.
    write(dir() / "secret.txt", "outside");
  }
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // The events of one load and its text, after the loop ran.
  std::pair<std::vector<std::string>, std::string> load(const std::string& address) {
    auto loader = std::make_shared<UrlLoader>();
    EventLog log(*loader);
    loader->load(UrlRequest(address));
    // Listeners added just after load() must not miss events, so nothing may be reported before
    // the loop turns.
    EXPECT_TRUE(log.lines().empty()) << address << ": reported inside load()";
    loop().pumpUntil([&] { return log.ended(); }, 2000);
    // The data is text only after a successful load; otherwise an empty string stands for it.
    return {log.lines(), loader->data().isText() ? loader->data().asText() : ""};
  }
};

TEST_F(LocalLoadTest, PackageAndStorageAddressesLoadFromDisk) {
  const std::string storage = rt().settings().storageDir.string();
  struct Case {
    std::string address;
    std::string text;
  };
  // The addresses cover a query to be ignored, "./" and a doubled slash to be tidied, absolute
  // paths, and file addresses with an escaped blank or the host "localhost".
  const std::vector<Case> cases = {
      {"ORV/data/build/data.xml", "<data/>"},
      {"ORV/data/build/data.xml?uniq=1767225600000", "<data/>"},
      {"./ORV//data/build/data.xml", "<data/>"},
      {(rt().settings().packageDir / "ORV/data/build/data.xml").string(), "<data/>"},
      {storage + "/ways/12/build/way.xml", "<way id=\"12\"/>"},
      {"file://" + storage + "/ways/12/image/a%20b.png", "PNG"},
      {"file://localhost" + storage + "/ways/12/build/way.xml", "<way id=\"12\"/>"},
  };
  for (const auto& c : cases) {
    const auto [events, text] = load(c.address);
    // A local file is reported in one progress event with both numbers equal: "<data/>" has 7
    // bytes and gives "progress 7/7".
    EXPECT_EQ(events, (std::vector<std::string>{"open",
                                                "progress " + std::to_string(c.text.size()) + "/" +
                                                    std::to_string(c.text.size()),
                                                "complete"}))
        << c.address;
    EXPECT_EQ(text, c.text) << c.address;
  }
}

TEST_F(LocalLoadTest, MissingEscapingAndForeignAddressesAreIoErrors) {
  const std::string storage = rt().settings().storageDir.string();
  struct Case {
    std::string address;
    std::vector<std::string> events;
  };
  // "open" comes only when the address was accepted: a missing file or a folder gives "open" and
  // then notFound, while refused and bad addresses fail without it. "%2E%2E" is refused like "..",
  // so the check follows the decoding. A file address with a foreign host is refused even though
  // its path exists.
  const std::vector<Case> cases = {
      {"ORV/data/build/missing.xml", {"open", "ioError notFound 0"}},
      {storage + "/ways/12", {"open", "ioError notFound 0"}},
      {"ORV/../../secret.txt", {"ioError refused 0"}},
      {storage + "/ways/../../secret.txt", {"ioError refused 0"}},
      {"file://" + storage + "/%2E%2E/secret.txt", {"ioError refused 0"}},
      {(dir() / "secret.txt").string(), {"ioError refused 0"}},
      {"file://example.org" + storage + "/ways/12/build/way.xml", {"ioError refused 0"}},
      {"ftp://example.org/x.xml", {"ioError badAddress 0"}},
      {"javascript:alert(1)", {"ioError badAddress 0"}},
      {"", {"ioError badAddress 0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.address).first, c.events) << c.address;
}

TEST(AddressResolverTest, FoldersAreMatchedByWholeSegments) {
  // One folder is given with a final slash and one without; both must match in the same way.
  AddressResolver r("/srv/app/package", "/srv/app/storage/");
  EXPECT_EQ(r.resolve("/srv/app/storage/x").kind, AddressResolver::Kind::Local);
  // "storage2" starts with the same letters as "storage" but is another folder, so a plain
  // comparison of prefixes would wrongly let it in.
  EXPECT_EQ(r.resolve("/srv/app/storage2/x").kind, AddressResolver::Kind::Refused);
  EXPECT_EQ(r.resolve("/srv/app/package/ORV/a.xml").path, "/srv/app/package/ORV/a.xml");
  // The scheme is recognised whatever its letter case.
  EXPECT_EQ(r.resolve("HTTPS://example.org/a").kind, AddressResolver::Kind::Http);
}

TEST_F(LocalLoadTest, ScriptsMakeAndDriveLoadersByClassName) {
  registerNetClasses(rt().classes());
  // Registering the classes a second time must do no harm.
  registerNetClasses(rt().classes());
  // One class is made by its name with "net." in front and the other by the bare name; both forms
  // must work.
  Value request(rt().classes().create("net.URLRequest", {Value("ORV/data/build/data.xml")}));
  Value loader(rt().classes().create("URLLoader"));
  ASSERT_TRUE(request.isObject() && loader.isObject());
  std::string got;
  loader.callMethod("addEventListener",
                    {Value("complete"), Value(Function::make1([&](const Value& e) {
                       got = e.get("target").get("data").toText();
                     }))});
  loader.set("dataFormat", "text");
  // Lower case is accepted and read back in capitals. The address is a local file, and the load
  // still succeeds with this method.
  request.set("method", "post");
  EXPECT_EQ(request.get("method").toText(), "POST");
  loader.callMethod("load", {request});
  loop().pumpUntil([&] { return !got.empty(); }, 2000);
  EXPECT_EQ(got, "<data/>");
  EXPECT_EQ(loader.get("bytesTotal").toNumber(), 7);
  // Values outside the accepted sets throw at the assignment, not later in load().
  EXPECT_THROW(request.set("method", "PUT"), ScriptError);
  EXPECT_THROW(loader.set("dataFormat", "xml"), ScriptError);
}
