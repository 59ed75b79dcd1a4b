#pragma once
// A loopback stand-in for the tourism board's web server, for tests and the demo.
//
// It serves a board folder over HTTP on 127.0.0.1 (another address only when asked):
//   - any GET whose query has xml=config: the board's configuration file ("config.xml");
//   - any GET whose query has googlemap=1: the board's map page ("map.html");
//   - GET of the upload path (a setting, "/upload") with the query key insert_score or
//     insert_newsletter: recorded, answered "OK";
//   - GET of any other path: the file of that path in the board folder (packages,
//     pictures; the `time` query is accepted and ignored);
//   - POST to any path: recorded (body and form fields), answered "OK" or a set reply.
// In the files it serves (text files, and the text entries of ZIP packages) the address
// mark ("{board}") becomes the server's own address, "http://host:port", whatever port it
// took (BoardAddress.h).
// Every request is recorded with its headers; a JSON-lines log file can be written too.
// Faults can be set per path: a status, a delay, a truncated body, a dropped connection,
// a stall, a chunked reply without announced length, a body sent slowly in pieces, or half
// a body held until the test lets the rest go.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace board {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct BoardServerOptions {
  std::filesystem::path boardDir;
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string uploadPath = "/upload";
  std::string configFile = "config.xml";
  std::string mapFile = "map.html";
  // Stands for the server's own address in the files it serves; empty: files as they are.
  std::string addressMark = "{board}";
  // Empty: no log file. Otherwise one JSON object per request, appended.
  std::filesystem::path logFile;
};

struct Fault {
  int status = 0;         // answer this status (with a short text body)
  int delayMs = 0;        // wait before answering
  bool truncate = false;  // announce the full length, send half, close
  bool drop = false;      // close the connection without any reply
  bool stall = false;     // send the headers and half the body, then send nothing more
  bool chunked = false;   // answer without a Content-Length (chunked)
  int paceMs = 0;         // send the body in eight pieces, pausing this long before each
  bool hold = false;      // send the headers and half the body, the rest once released
};

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string target;  // path and raw query, as sent
  // "config", "map", "score", "newsletter", "upload", "post", "file"
  std::string kind;
  Pairs params;   // decoded query (and form fields of a POST)
  Pairs headers;  // names in lower case
  std::string body;

  bool hasParam(std::string_view name) const;
  std::string param(std::string_view name) const;
  std::string header(std::string_view name) const;
};

class BoardServer {
 public:
  explicit BoardServer(BoardServerOptions options);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // Binds and serves on a thread of its own; false (with a message) when it cannot bind.
  bool start(std::string* error = nullptr);
  // Ends stalled and delayed answers, stops listening and joins the threads.
  void stop();
  bool running() const;
  int port() const;
  // "http://host:port" + path.
  std::string url(std::string_view path = "/") const;
  // "http://host:port": what the address mark becomes in the files served.
  std::string address() const;

  void setFault(const std::string& path, Fault fault);
  void clearFaults();
  // Lets a held answer of that path (and the next ones, until its fault is set again) go on.
  void release(const std::string& path);
  // A fixed answer for a path (any method), in place of the file or "OK".
  void setReply(const std::string& path, std::string body, int status = 200,
                std::string contentType = "text/plain");

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(std::string_view kind) const;
  void clearRequests();
  // Waits (real time) until at least n requests are recorded; answers whether they are.
  bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace board
