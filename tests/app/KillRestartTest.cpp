// The guide program killed (SIGKILL) at chosen moments of a circuit's first download and
// of its update, then started again on the same storage folder: the circuit is wholly the
// old version, wholly the new one, or cleanly not downloaded, the home screen says which,
// and nothing of the attempt is left in storage.
//
// The program is the real `guide --headless` on this test's board and folders: it taps the
// circuit's mark and confirms the download alert as a user would. Each moment is a place
// where the program, told by GUIDE_STOP_AT, stops itself; the test waits for that stop
// and kills it there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVHome.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "support/HomeSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kaLIpe::textOf;

class KillRestartTest : public app_test::HomeSession {
 protected:
  static constexpr const char* kWay = "remparts";

  KillRestartTest() {
    // No advert, so no first-start offer: home is ready for the tap as soon as it shows.
    editConfig([](std::string& config) {
      config = std::regex_replace(config, std::regex("advert=\"[^\"]*\""), "advert=\"\"");
    });
    editConfig([&](std::string& config) { boardConfig_ = config; });
  }

  // Home started; where the circuit's mark is on the stage.
  platform::Point startAndFindTheMark() {
    startHome();
    auto* mark = kaLIpe::displayOf(partOf(kWay, "_PictoLoad"));
    EXPECT_TRUE(mark);
    if (!mark) return {};
    const platform::Rect r = mark->getRect(&platform::Stage::current());
    startedAt_ = guide().host().frame();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  // The board's next version of the circuit: another description and a later date.
  void publishUpdate() {
    repackage("ways/remparts_fr.zip",
              [](std::string& way) { way.replace(way.find("<way>"), 5, "<way updated=\"yes\">"); });
    setWayAttribute(kWay, "date", "1900000000000");
  }

  // The program, on this test's folders and board, taps the mark (a few times: the first
  // that comes once home is ready asks for the download) and is killed at the moment.
  void killAt(const std::string& moment, platform::Point mark) {
    restartKeepingStorage();
    const fs::path log = dir() / "program.log";
    std::string base = url("/");
    base.pop_back();
    std::vector<std::string> args = {GUIDE_PROGRAM, "--headless", "--frames", "20000",
                                     "--board",     base,         "--answer", "0"};
    for (int later : {30, 90, 180, 300}) {
      args.push_back("--tap");
      args.push_back(std::to_string(startedAt_ + later) + ":" + std::to_string(mark.x) + "," +
                     std::to_string(mark.y));
    }
    std::vector<std::string> env = {"GUIDE_STORAGE_DIR=" + rt().settings().storageDir.string(),
                                    "GUIDE_PACKAGE_DIR=" + rt().settings().packageDir.string(),
                                    "GUIDE_STOP_AT=" + moment};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("GUIDE_", 0) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, GUIDE_PROGRAM, &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    const bool stopped = WIFSTOPPED(status);
    if (stopped) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(stopped) << "the program never reached " << moment << ":\n" << text.str();
    EXPECT_NE(text.str().find("stopped at " + moment), std::string::npos) << text.str();
    restartKeepingStorage();
  }

  // Nothing of an attempt: no archive, staging, parts or former folder, no journal entry.
  void expectNothingLeft() {
    const std::string way = std::string("ways/") + kWay;
    for (const std::string& path :
         {way + "/zipFile.zip", way + "/zipFile.zip.~tmp",
          std::string("ways/.") + kWay + ".incoming", std::string("ways/.") + kWay + ".parts",
          std::string("ways/.") + kWay + ".previous"})
      EXPECT_FALSE(storageHas(path)) << path;
    const fs::path journal = rt().settings().storageDir / "extracting";
    EXPECT_TRUE(!fs::exists(journal) || fs::is_empty(journal)) << "a journal entry is left";
  }

  bool listed() {
    for (const auto& id : kaLIpe::itemsOf(stored("listWayDownloaded")))
      if (textOf(id) == kWay) return true;
    return false;
  }
  std::string description() { return storageRead(std::string("ways/") + kWay + "/build/way.xml"); }

  int startedAt_ = 0;
  std::string boardConfig_;
};

struct Moment {
  const char* name;
  bool installed;  // the attempt's package is in place after the restart
};

// The moments, in the order a download meets them.
const std::vector<Moment> kMoments = {
    {"download", false},   // the package arriving
    {"archive", false},    // the package written, not yet extracted
    {"extract", true},     // one entry of it written
    {"swap", true},        // every entry staged, the swap recorded
    {"swap-aside", true},  // the former folder aside
    {"swap-in", true},     // the new one in place, the former not yet retired
    {"installed", true},   // in place, not yet listed
    {"recording", true},   // listed, its consultation and date not yet recorded
};

TEST_F(KillRestartTest, AFirstDownloadKilledAtAnyMomentIsWhollyThereOrCleanlyAbsent) {
  server().setFault("/ways/remparts_fr.zip", {.paceMs = 30});
  const std::string package = packagedWay("ways/remparts_fr.zip");
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    restartWithBoard();
    const platform::Point at = startAndFindTheMark();
    killAt(m.name, at);
    startHome();
    if (m.installed) {
      EXPECT_EQ(mark(kWay), "hidden");
      EXPECT_TRUE(listed());
      EXPECT_EQ(description(), package);
      EXPECT_TRUE(kaLIpe::keysOf(kaLIpe::readMember(stored("dataConsultation"), kWay)).empty());
    } else {
      EXPECT_EQ(mark(kWay), "download");
      EXPECT_FALSE(listed());
      EXPECT_FALSE(storageHas(std::string("ways/") + kWay));
    }
    expectNothingLeft();
    // And the circuit downloads as usual afterwards.
    if (!m.installed) {
      EXPECT_TRUE(download(kWay));
    }
  }
}

TEST_F(KillRestartTest, AnUpdateKilledAtAnyMomentLeavesTheOldVersionOrTheNewOne) {
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    restartWithBoard();
    server().clearFaults();
    // The board's first version, for each moment.
    fs::copy(fs::path(GUIDE_DEMO_BOARD_DIR) / "ways" / "remparts_fr.zip",
             boardDir() / "ways" / "remparts_fr.zip", fs::copy_options::overwrite_existing);
    editConfig([&](std::string& text) { text = boardConfig_; });
    const std::string old = packagedWay("ways/remparts_fr.zip");
    const platform::Point at = startAndFindTheMark();
    ASSERT_TRUE(download(kWay));
    publishUpdate();
    server().setFault("/ways/remparts_fr.zip", {.paceMs = 30});
    const std::string fresh = packagedWay("ways/remparts_fr.zip");
    ASSERT_NE(old, fresh);
    killAt(m.name, at);
    startHome();
    EXPECT_TRUE(listed());
    EXPECT_EQ(description(), m.installed ? fresh : old);
    EXPECT_EQ(mark(kWay), m.installed ? "hidden" : "obsolete");
    expectNothingLeft();
  }
}

}  // namespace
