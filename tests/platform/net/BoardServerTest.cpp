/*
 * Runs board servers on loopback and checks over HTTP what they answer, what they record and how
 * the standalone program starts and ends. The fixture lays out a small board folder and one file
 * outside it, then each test fetches from the fixture's server or from one it starts on the same
 * folder with other options. A fetch has ended when it returns, so a test can look at the recorded
 * requests straight after it. The tests of packages read the served bytes back through ZipArchive
 * and compare them entry by entry with the source.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipWriter.h"

using namespace platform;
using testing_support::BoardTest;

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the same environment as the test.
extern char** environ;

namespace {

std::string readFileBytes(const std::filesystem::path& file) {
  // Binary mode and the unformatted stream iterator keep every byte, line ends and blanks
  // included, so the result can be compared with a reply body. A file that cannot be opened gives
  // an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class BoardServerTest : public BoardTest {
 protected:
  BoardServerTest() {
    writeFile(boardDir() / "config.xml", "<default><values/></default>");
    writeFile(boardDir() / "map.html", "<html>map</html>");
    // The length is given because these are raw bytes: 0x89, the three letters, CR and LF make 6.
    writeFile(boardDir() / "images/banner.png", std::string("\x89PNG\r\n", 6));
    // Written under dir() and not under boardDir(), as a real target for the paths that try to
    // climb out of the board.
    writeFile(dir() / "secret.txt", "outside");
  }
};

TEST_F(BoardServerTest, AnswersTheConfigurationAndServesFiles) {
  struct Case {
    std::string path;
    std::string body;
    std::string kind;
  };
  // The last two paths differ only in the value of "time": a query meant to defeat caches must not
  // change which file is found. The first two show that the configuration is chosen by the query,
  // whatever the path before it.
  const std::vector<Case> cases = {
      {"/board/index.php?xml=config", "<default><values/></default>", "config"},
      {"/?xml=config&uniq=1767225600000", "<default><values/></default>", "config"},
      {"/?googlemap=1&setMap=47.2|0.41|16|roadmap|1&ID=w1", "<html>map</html>", "map"},
      {"/images/banner.png?time=1767225600000", std::string("\x89PNG\r\n", 6), "file"},
      {"/images/banner.png?time=1767225600001", std::string("\x89PNG\r\n", 6), "file"},
  };
  for (const auto& c : cases) {
    const auto got = fetch(url(c.path));
    ASSERT_TRUE(got.ok) << c.path << ": " << got.error.message;
    EXPECT_EQ(got.reply.body, c.body) << c.path;
    // back() is the request just made, because the fetches run one after the other and nothing
    // else talks to this server.
    EXPECT_EQ(server().requests().back().kind, c.kind) << c.path;
  }
  EXPECT_EQ(fetch(url("/images/banner.png")).reply.header("content-type"), "image/png");
}

// The board's files write its own address as "{board}": the server serves them with the
// address it took, in its text files and in the text entries of its packages; pictures,
// sounds and what is no readable archive go out as they are.
TEST_F(BoardServerTest, ServesItsOwnAddressInPlaceOfTheBoardsMark) {
  // Two bytes, the seven of the mark and a final zero make 10. The explicit length keeps that
  // zero, and the mark inside proves that pictures are left alone even when they contain it.
  const std::string picture = std::string("\xFF\xD8{board}\x00", 10);
  // Long enough for deflate to shrink it.
  auto way = [](const std::string& board) {
    // The same function builds the source with the mark and the expected text with the real
    // address, so the two differ only at the two places where the board is named.
    return "<way>" + std::string(200, ' ') + "<texts share=\"" + board + "/s , " + board +
           "/t\"/></way>";
  };
  writeFile(boardDir() / "config.xml", "<default><values url=\"{board}/site/\"/></default>");
  writeFile(boardDir() / "site/index.html", "<a href='{board}/a'>{board}</a>");
  writeFile(boardDir() / "images/still.jpg", picture);
  // It begins like an archive but cannot be read as one, so it must come out unchanged although
  // its text holds the mark.
  writeFile(boardDir() / "ways/broken.zip", "PK {board}");
  {
    // The block ends the writer's life before anything reads the package. The result of close() is
    // checked first, since a half-written archive would make the later comparisons meaningless.
    ZipWriter w(boardDir() / "ways/w1_fr.zip");
    w.add("audio/a.mp3", picture, ZipWriter::Method::Store);
    w.add("build/way.xml", way("{board}"));
    w.add("image/a.jpg", picture, ZipWriter::Method::Store);
    w.add("quiz/notes.txt", "{board}", ZipWriter::Method::Store);
    ASSERT_TRUE(w.close());
  }
  const std::string own = server().address();
  // The address has no slash at its end, so "{board}/a" becomes the address followed by a single
  // "/a".
  ASSERT_EQ(own, "http://127.0.0.1:" + std::to_string(server().port()));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"/?xml=config", "<default><values url=\"" + own + "/site/\"/></default>"},
      {"/site/index.html", "<a href='" + own + "/a'>" + own + "</a>"},
      {"/images/still.jpg", picture},
      {"/ways/broken.zip", "PK {board}"},
  };
  for (const auto& [path, body] : files) {
    const auto got = fetch(url(path));
    ASSERT_TRUE(got.ok) << path << ": " << got.error.message;
    EXPECT_EQ(got.reply.body, body) << path;
  }

  const auto got = fetch(url("/ways/w1_fr.zip"));
  ASSERT_TRUE(got.ok) << got.error.message;
  // ZipArchive is opened from a path here, so the reply goes to disk first, outside the board
  // folder.
  writeFile(dir() / "served.zip", got.reply.body);
  std::string error;
  auto served = ZipArchive::open(dir() / "served.zip", &error);
  ASSERT_TRUE(served) << error;
  auto original = ZipArchive::open(boardDir() / "ways/w1_fr.zip", &error);
  ASSERT_TRUE(original) << error;
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"audio/a.mp3", picture},
      {"build/way.xml", way(own)},
      {"image/a.jpg", picture},
      {"quiz/notes.txt", own},
  };
  // The counts must agree before the loop, which uses one index for the served entries, the
  // original ones and the expected list. The order of the entries is therefore checked too.
  ASSERT_EQ(served->entries().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& e = served->entries()[i];
    EXPECT_EQ(e.name, entries[i].first);
    const auto bytes = served->bytes(e, &error);
    ASSERT_TRUE(bytes) << e.name << ": " << error;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), entries[i].second) << e.name;
    // Stored entries stay stored, deflated ones deflated.
    const bool stored = original->entries()[i].compressedSize == original->entries()[i].size;
    // Equal sizes are taken to mean a stored entry. For notes.txt, "{board}" is 7 bytes in both
    // fields; with a five-digit port the address is 22 bytes, and both fields must grow to 22
    // together.
    EXPECT_EQ(e.compressedSize == e.size, stored) << e.name;
  }

  // Without a mark, the files go out as they are.
  board::BoardServerOptions o;
  o.boardDir = boardDir();
  // An empty mark turns the replacement off. The archive is then compared byte for byte with the
  // file on disk, which is stricter than comparing its entries.
  o.addressMark.clear();
  board::BoardServer plain(o);
  ASSERT_TRUE(plain.start());
  EXPECT_EQ(fetch(plain.url("/site/index.html")).reply.body, "<a href='{board}/a'>{board}</a>");
  EXPECT_EQ(fetch(plain.url("/ways/w1_fr.zip")).reply.body,
            readFileBytes(boardDir() / "ways/w1_fr.zip"));
}

TEST_F(BoardServerTest, FilesOutsideTheBoardAreNotServed) {
  // The dots are percent-encoded in both letter cases, so the server has to judge the path after
  // decoding it. The second path climbs two levels because it starts one folder down. Outside,
  // missing and bare root paths all get the same 404.
  for (const char* path :
       {"/%2e%2e/secret.txt", "/images/%2E%2E/%2E%2E/secret.txt", "/missing.zip", "/"}) {
    const auto got = fetch(url(path));
    EXPECT_FALSE(got.ok) << path;
    EXPECT_EQ(got.error.status, 404) << path;
  }
}

TEST_F(BoardServerTest, RecordsUploadsToTheTestsAndToAJsonLinesFile) {
  server().stop();
  board::BoardServerOptions o;
  o.boardDir = boardDir();
  o.uploadPath = "/ws/upload.php";
  o.logFile = dir() / "requests.jsonl";
  board::BoardServer recording(o);
  ASSERT_TRUE(recording.start());
  HttpRequest score;
  // "insert_score" has no value and stands in the address, while the variables are added to the
  // query by the client. This is why it is checked below with hasParam() and not by its value.
  score.url = recording.url("/ws/upload.php?insert_score");
  score.variables = {{"parcours_id", "12"}, {"name", "Zoé"}, {"score", "0"}};
  score.headers = {{"pragma", "no-cache"}};
  ASSERT_TRUE(fetch(score).ok);
  ASSERT_TRUE(fetch(recording.url("/ws/upload.php?insert_newsletter&email=a%40b.fr")).ok);
  HttpRequest post;
  post.url = recording.url("/tAvO/Annex/bridge.php");
  post.method = HttpMethod::Post;
  post.variables = {{"action", "check"}};
  ASSERT_TRUE(fetch(post).ok);
  // Stopped before the log is read back. The requests kept in memory stay readable after the stop.
  recording.stop();

  const auto scores = recording.requests("score");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].param("name"), "Zoé");
  EXPECT_EQ(scores[0].param("score"), "0");
  EXPECT_TRUE(scores[0].hasParam("insert_score"));
  EXPECT_EQ(scores[0].header("Pragma"), "no-cache");
  ASSERT_EQ(recording.requests("newsletter").size(), 1u);
  EXPECT_EQ(recording.requests("newsletter")[0].param("email"), "a@b.fr");
  ASSERT_EQ(recording.requests("post").size(), 1u);
  EXPECT_EQ(recording.requests("post")[0].body, "action=check");

  std::ifstream in(o.logFile);
  std::vector<std::string> kinds;
  // Each line has to be a complete JSON value by itself; parse() throws on a line that is not,
  // which fails the test.
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    kinds.push_back(j["kind"]);
    if (j["kind"] == "score") {
      EXPECT_EQ(j["params"]["name"], "Zoé");
      EXPECT_EQ(j["headers"]["pragma"], "no-cache");
    }
  }
  // The kinds are compared as a sequence, so the log must hold one line per request in the order
  // of arrival.
  EXPECT_EQ(kinds, (std::vector<std::string>{"score", "newsletter", "post"}));
}

TEST_F(BoardServerTest, ListensOnLoopbackOnAnyFreePort) {
  board::BoardServerOptions o;
  o.boardDir = boardDir();
  board::BoardServer second(o);
  ASSERT_TRUE(second.start());
  // After start(), port() gives the port really taken, which url() then uses.
  EXPECT_GT(second.port(), 0);
  EXPECT_NE(second.port(), server().port());
  EXPECT_EQ(second.url("/x"), "http://127.0.0.1:" + std::to_string(second.port()) + "/x");
  // The same port cannot be taken twice.
  o.port = second.port();
  board::BoardServer clash(o);
  std::string error;
  EXPECT_FALSE(clash.start(&error));
  EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(second.port()));
}

TEST_F(BoardServerTest, RunsAsAProgramUntilTerminated) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the write end of the pipe, and it drops the read end,
  // which only the test uses.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string board = boardDir().string();
  std::vector<std::string> args = {BOARD_SERVER_PROGRAM, "--dir", board, "--port", "0"};
  // argv points into the strings of args, so args must neither change nor go away before the
  // spawn. The list ends with a null pointer, as posix_spawn requires.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, BOARD_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own write end: otherwise a child that died without printing would
  // never produce an end of file, and the read below would block for good.
  close(out[1]);
  std::string line;
  // Reading one byte at a time stops exactly at the line end. The announced line also serves as
  // the signal that the server can be reached.
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  const std::string prefix = "board-server: serving " + board + " on http://127.0.0.1:";
  // rfind() with position 0 tests only the start of the line, so this means "begins with the
  // prefix".
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  const auto got = fetch(line.substr(line.find("http://")) + "?xml=config");
  EXPECT_TRUE(got.ok) << got.error.message;
  EXPECT_EQ(got.reply.body, "<default><values/></default>");
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // WIFEXITED is false for a process killed by the signal itself, so the program has to catch
  // SIGTERM and leave with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(out[0]);
}
