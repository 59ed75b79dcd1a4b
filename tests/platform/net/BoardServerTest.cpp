#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"

using namespace platform;
using testing_support::BoardTest;

extern char** environ;

class BoardServerTest : public BoardTest {
 protected:
  BoardServerTest() {
    writeFile(boardDir() / "config.xml", "<default><values/></default>");
    writeFile(boardDir() / "map.html", "<html>map</html>");
    writeFile(boardDir() / "images/banner.png", std::string("\x89PNG\r\n", 6));
    writeFile(dir() / "secret.txt", "outside");
  }
};

TEST_F(BoardServerTest, AnswersTheConfigurationAndServesFiles) {
  struct Case {
    std::string path;
    std::string body;
    std::string kind;
  };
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
    EXPECT_EQ(server().requests().back().kind, c.kind) << c.path;
  }
  EXPECT_EQ(fetch(url("/images/banner.png")).reply.header("content-type"), "image/png");
}

TEST_F(BoardServerTest, FilesOutsideTheBoardAreNotServed) {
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
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    kinds.push_back(j["kind"]);
    if (j["kind"] == "score") {
      EXPECT_EQ(j["params"]["name"], "Zoé");
      EXPECT_EQ(j["headers"]["pragma"], "no-cache");
    }
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"score", "newsletter", "post"}));
}

TEST_F(BoardServerTest, ListensOnLoopbackOnAnyFreePort) {
  board::BoardServerOptions o;
  o.boardDir = boardDir();
  board::BoardServer second(o);
  ASSERT_TRUE(second.start());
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
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string board = boardDir().string();
  std::vector<std::string> args = {BOARD_SERVER_PROGRAM, "--dir", board, "--port", "0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, BOARD_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  const std::string prefix = "board-server: serving " + board + " on http://127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  const auto got = fetch(line.substr(line.find("http://")) + "?xml=config");
  EXPECT_TRUE(got.ok) << got.error.message;
  EXPECT_EQ(got.reply.body, "<default><values/></default>");
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(out[0]);
}
