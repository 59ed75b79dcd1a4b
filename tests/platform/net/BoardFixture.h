/*
 * Lets network tests load from a server on the same machine and check what a loader reports.
 * BoardTest starts the server before the test body and stops it afterwards; a test puts files
 * under boardDir(), builds an address with url() and either calls fetch() or attaches an EventLog
 * to a dispatcher. Replies and events arrive only while the loop runs, so a test has to go through
 * pump(), typically until EventLog::ended() is true.
 */
#pragma once
// A runtime with the loopback board server on a board folder of its own, and a recorder
// of the events of a loader.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BoardServer.h"
#include "platform/core/EventDispatcher.h"
#include "platform/net/Fetcher.h"
#include "platform/net/IoErrorEvent.h"
#include "support/TestRuntime.h"

namespace testing_support {

class BoardTest : public RuntimeTest {
 protected:
  BoardTest() {
    // The folder is made before the server starts on it. It lies under the test's own dir(), so
    // tests do not see each other's files.
    std::filesystem::create_directories(boardDir());
    board::BoardServerOptions o;
    o.boardDir = boardDir();
    server_ = std::make_unique<board::BoardServer>(o);
    std::string error;
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // start is recorded as a failure and the test body still runs.
    if (!server_->start(&error)) ADD_FAILURE() << error;
  }
  // Stops the server while the base class, which provides the folder and the loop, still exists.
  ~BoardTest() override { server_->stop(); }

  board::BoardServer& server() { return *server_; }
  std::filesystem::path boardDir() const { return dir() / "board"; }
  std::string url(const std::string& path) const { return server_->url(path); }

  static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes and line ends as given. The stream is a temporary, so the file
    // is closed, and its content written out, by the end of this line.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // One load through the runtime's fetcher, run to its end.
  struct Outcome {
    // Stays false on an error and also when time runs out; in the second case error keeps its
    // default values too.
    bool ok = false;
    platform::HttpReply reply;
    platform::HttpError error;
  };
  Outcome fetch(platform::HttpRequest request) {
    Outcome out;
    bool done = false;
    platform::HttpHandlers h;
    h.complete = [&](platform::HttpReply& r) {
      out.ok = true;
      // Copied, because the handler only gets a reference while out is returned to the caller.
      out.reply = r;
      done = true;
    };
    h.error = [&](const platform::HttpError& e) {
      out.error = e;
      done = true;
    };
    const auto id = rt().get<platform::Fetcher>().start(std::move(request), std::move(h));
    // The handlers refer to local variables of this function. If the wait runs out, the request
    // must be cancelled before returning, or a late reply would write to variables that are gone.
    if (!pump([&] { return done; })) rt().get<platform::Fetcher>().cancel(id);
    return out;
  }
  Outcome fetch(const std::string& address) {
    platform::HttpRequest r;
    r.url = address;
    return fetch(std::move(r));
  }

  // Runs the loop (without moving virtual time) until the condition holds.
  bool pump(const std::function<bool()>& done, double realMs = 5000) {
    return loop().pumpUntil(done, realMs);
  }

 private:
  std::unique_ptr<board::BoardServer> server_;
};

// Records the events of a dispatcher as lines: "open", "httpStatus 200", "progress 5/10",
// "complete", "ioError timeout 0".
class EventLog {
 public:
  explicit EventLog(platform::EventDispatcher& d) {
    using namespace platform;
    for (const char* type : {events::kOpen, events::kHttpStatus, events::kProgress,
                             events::kComplete, events::kIoError}) {
      // The listener holds this object's address, so the log must stay in place, neither moved nor
      // destroyed, while the dispatcher can still send events.
      d.addEventListener(type, Value(Function::make1([this](const Value& v) { add(v); })));
    }
  }
  const std::vector<std::string>& lines() const { return lines_; }
  bool ended() const { return ended_; }
  std::vector<std::string> without(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.rfind(prefix, 0) != 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::string lastError() const { return error_; }

 private:
  void add(const platform::Value& v) {
    using namespace platform;
    auto* e = v.ptr<Event>();
    std::string line = e->type();
    if (auto* s = v.ptr<StatusEvent>()) line += " " + std::to_string(s->status);
    if (auto* p = v.ptr<ProgressEvent>())
      line += " " + numberToText(p->bytesLoaded) + "/" + numberToText(p->bytesTotal);
    if (auto* io = v.ptr<IoErrorEvent>()) {
      line += std::string(" ") + httpErrorKindName(io->kind) + " " + std::to_string(io->status);
      // The message text is kept out of the line, so tests can compare lines without depending on
      // its wording; lastError() gives the latest one.
      error_ = io->text;
    }
    // "complete" has nothing added to it and is compared whole, while an ioError line already
    // carries its kind and status, so only its start is compared.
    if (line == "complete" || line.rfind("ioError", 0) == 0) ended_ = true;
    lines_.push_back(line);
  }
  std::vector<std::string> lines_;
  bool ended_ = false;
  std::string error_;
};

}  // namespace testing_support
