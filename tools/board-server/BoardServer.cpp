/*
 * Serves a board folder over HTTP on its own thread, records what clients ask and can misbehave on
 * chosen paths. Each request is described and recorded, then meets the fault set for its path, and
 * is answered with a fixed reply, a board file or a plain "OK". The caller's thread and the
 * request handlers share the faults, replies, releases and log under one mutex, with one condition
 * variable to wake whoever waits for a request, a release or the stop. A stop sets its flag before
 * it joins the thread, so that waiting handlers can leave.
 */
#include "BoardServer.h"

#include "BoardAddress.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

namespace board {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first pair of that name wins when a name is repeated; the pointer is into `pairs` and lives
// no longer than it.
const std::string* findPair(const Pairs& pairs, std::string_view name) {
  for (const auto& p : pairs)
    if (p.first == name) return &p.second;
  return nullptr;
}

std::string contentTypeFor(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".xml", "text/xml; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".zip", "application/zip"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".mp3", "audio/mpeg"}};
  auto it = types.find(lower(file.extension().string()));
  return it == types.end() ? "application/octet-stream" : it->second;
}

// The board file of a request path; empty when the path climbs out of the folder.
fs::path boardFile(const fs::path& root, const std::string& path) {
  fs::path out = root;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Walks the path one segment at a time, skipping empty ones and ".": "/a//./b.xml" gives
    // a/b.xml under the root, while "/" adds nothing and so gives the empty path, which `handle`
    // answers with 404.
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") return {};
    if (!segment.empty() && segment != ".") out /= segment;
    start = end + 1;
  }
  return out == root ? fs::path() : out;
}

bool readFile(const fs::path& file, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  out = std::move(s).str();
  // An empty file counts as read: inserting no characters marks `s` as failed, not `in`. A file
  // that could not be opened leaves `in` failed without end of file, and the answer is false.
  return static_cast<bool>(in) || in.eof();
}

int portOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  // No port is negative, so a socket of another family never matches.
  return -1;
}

// The server library keeps the accepted socket to itself: find it by its two ports and
// shut it down, so the client sees the connection end without any reply.
void dropConnection(int localPort, int remotePort) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    sockaddr_storage local{}, peer{};
    socklen_t len = sizeof local;
    // Fails for descriptors that are not sockets, which are skipped this way.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 ||
        portOf(local) != localPort)
      continue;
    len = sizeof peer;
    // The listening socket has the same local port but no peer, so it fails here. A client in this
    // same process holds the two ports the other way round and does not match either.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 ||
        portOf(peer) != remotePort)
      continue;
    // Shut down but not closed: the descriptor still belongs to the server library, and closing it
    // here could let its number be reused under the library.
    shutdown(fd, SHUT_RDWR);
    return;
  }
}

}  // namespace

bool RecordedRequest::hasParam(std::string_view name) const {
  return findPair(params, name) != nullptr;
}

// A missing parameter and an empty one both give an empty string; `hasParam` tells them apart.
std::string RecordedRequest::param(std::string_view name) const {
  const std::string* v = findPair(params, name);
  return v ? *v : std::string();
}

std::string RecordedRequest::header(std::string_view name) const {
  // `describe` stores header names in lower case, so the name asked for is lowered to match.
  const std::string* v = findPair(headers, lower(std::string(name)));
  return v ? *v : std::string();
}

struct BoardServer::Impl {
  struct Reply {
    std::string body;
    int status;
    std::string contentType;
  };

  // The options are set at construction and the port before the listening thread starts, so
  // handlers read both without the mutex.
  BoardServerOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  bool started = false;

  mutable std::mutex mutex;
  // Shared by three kinds of waiters, so it is notified with `notify_all` and each waiter tests
  // its own condition again.
  mutable std::condition_variable changed;
  bool stopping = false;
  std::map<std::string, Fault> faults;
  std::map<std::string, Reply> replies;
  std::set<std::string> released;
  std::vector<RecordedRequest> log;
  std::ofstream logFile;

  // Waits, unless the server stops first; false when it stops.
  bool pause(std::chrono::milliseconds ms) {
    std::unique_lock lock(mutex);
    // The wait answers the value of `stopping`, so a full wait gives true. Notifications for other
    // reasons do not shorten it.
    return !changed.wait_for(lock, ms, [this] { return stopping; });
  }

  // Waits until the path is released, unless the server stops first; false when it stops.
  bool holdUntilReleased(const std::string& path) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stopping || released.count(path) > 0; });
    return !stopping;
  }

  void record(const RecordedRequest& r) {
    std::lock_guard lock(mutex);
    log.push_back(r);
    if (logFile.is_open()) {
      // A JSON object holds one value per name, so a repeated parameter or header keeps its last
      // value in the log file, while the record in memory keeps each of them.
      nlohmann::json params = nlohmann::json::object(), headers = nlohmann::json::object();
      for (const auto& [k, v] : r.params) params[k] = v;
      for (const auto& [k, v] : r.headers) headers[k] = v;
      nlohmann::json line = {{"method", r.method}, {"path", r.path},   {"target", r.target},
                             {"kind", r.kind},     {"params", params}, {"headers", headers},
                             {"body", r.body}};
      // Bytes that are not valid UTF-8, as in an uploaded picture, are replaced; the default
      // handling would throw.
      logFile << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
      logFile.flush();
    }
    changed.notify_all();
  }

  RecordedRequest describe(const httplib::Request& req) const {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.body = req.body;
    for (const auto& [k, v] : req.params) r.params.emplace_back(k, v);
    for (const auto& [k, v] : req.headers) {
      // The server library adds the connection's addresses as pseudo-headers.
      if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT")
        continue;
      r.headers.emplace_back(lower(k), v);
    }
    // The first match decides: a request with xml=config is "config" even when it is a POST to the
    // upload path, and the upload path is tested before the general "post".
    if (r.param("xml") == "config")
      r.kind = "config";
    else if (r.param("googlemap") == "1")
      r.kind = "map";
    else if (r.path == options.uploadPath)
      r.kind = r.hasParam("insert_score")        ? "score"
               : r.hasParam("insert_newsletter") ? "newsletter"
                                                 : "upload";
    else if (r.method == "POST")
      r.kind = "post";
    else
      r.kind = "file";
    return r;
  }

  std::string address() const { return "http://" + options.host + ":" + std::to_string(port); }

  void fillOwnAddress(const fs::path& file, std::string& body) const {
    // An empty mark turns the replacement off. The answers of the two fill functions are not
    // needed, since a body without the mark stays as it is.
    if (options.addressMark.empty()) return;
    if (lower(file.extension().string()) == ".zip")
      fillAddressInZip(body, options.addressMark, address());
    else if (holdsText(file))
      fillAddress(body, options.addressMark, address());
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    const RecordedRequest r = describe(req);
    // Recorded before any fault applies, so requests that are delayed, dropped or refused are seen
    // by `waitForRequests` too.
    record(r);
    Fault fault;
    std::optional<Reply> fixed;
    {
      // The fault and reply are copied so that the mutex is free again before the waits below;
      // `pause` locks the same mutex and would deadlock otherwise.
      std::lock_guard lock(mutex);
      if (auto it = faults.find(r.path); it != faults.end()) fault = it->second;
      if (auto it = replies.find(r.path); it != replies.end()) fixed = it->second;
    }
    // The delay comes first and combines with the other faults. Of those, the first that applies
    // in the order below is used: drop, status, truncate or stall, hold, pace, chunked.
    if (fault.delayMs > 0 && !pause(std::chrono::milliseconds(fault.delayMs))) {
      res.status = 503;
      return;
    }
    if (fault.drop) {
      dropConnection(req.local_port, req.remote_port);
      return;
    }
    if (fault.status) {
      res.status = fault.status;
      res.set_content("status " + std::to_string(fault.status) + "\n", "text/plain");
      return;
    }

    // Scores, newsletters, uploads and other posts get this default unless a fixed reply is set.
    Reply reply{"OK", 200, "text/plain"};
    if (fixed) {
      // A fixed reply stands for its path whatever the kind of request, and its body goes out
      // without the address being filled in.
      reply = *fixed;
    } else if (r.kind == "config" || r.kind == "map" || r.kind == "file") {
      // The configuration and map files are chosen by kind, whatever path was asked for; only
      // "file" requests use their path.
      const fs::path file = r.kind == "config" ? options.boardDir / options.configFile
                            : r.kind == "map"  ? options.boardDir / options.mapFile
                                               : boardFile(options.boardDir, r.path);
      if (file.empty() || !readFile(file, reply.body)) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return;
      }
      reply.contentType = contentTypeFor(file);
      fillOwnAddress(file, reply.body);
    }
    res.status = reply.status;
    // The content providers run after this function has returned, so they share ownership of the
    // body rather than refer to a local.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    if (fault.truncate || fault.stall) {
      // At least one byte is announced, so that even an empty body can end short. A body of 10
      // bytes announces 10 and sends 5.
      const std::size_t announced = std::max<std::size_t>(body->size(), 1);
      const bool stall = fault.stall;
      res.set_content_provider(
          announced, reply.contentType,
          [this, body, stall](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0 && body->size() > 1) sink.write(body->data(), body->size() / 2);
            // A stall keeps the connection open and silent for up to 60 seconds, or until the
            // server stops, before it is cut.
            if (stall) pause(std::chrono::seconds(60));
            return false;  // closes the connection short of the announced length
          });
    } else if (fault.hold) {
      res.set_content_provider(
          body->size(), reply.contentType,
          [this, body, path = r.path](size_t offset, size_t, httplib::DataSink& sink) {
            // A body of 10 bytes sends 5 at offset 0; the next call comes at offset 5, waits for
            // the release and sends the other 5. A body of one byte has no first half and waits at
            // once.
            const std::size_t half = body->size() / 2;
            if (offset < half) return sink.write(body->data() + offset, half - offset);
            if (!holdUntilReleased(path)) return false;
            return sink.write(body->data() + offset, body->size() - offset);
          });
    } else if (fault.paceMs > 0) {
      const auto wait = std::chrono::milliseconds(fault.paceMs);
      res.set_content_provider(body->size(), reply.contentType,
                               [this, body, wait](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (!pause(wait)) return false;
                                 // An eighth of the body, rounded up, after each wait: 20 bytes
                                 // give pieces of 3, so six of 3 and a last one of 2. The minimum
                                 // below keeps that last piece within the body.
                                 const std::size_t piece =
                                     std::max<std::size_t>(1, (body->size() + 7) / 8);
                                 const std::size_t size = std::min(piece, body->size() - offset);
                                 sink.write(body->data() + offset, size);
                                 return true;
                               });
    } else if (fault.chunked) {
      res.set_chunked_content_provider(
          reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
            // Two chunks, so the client sees progress without a total.
            const std::size_t half = body->size() / 2;
            // A body of 5 bytes goes as 2, then 3. With fewer than two bytes there is no first
            // half, and the single call sends what there is and ends the reply.
            if (offset == 0 && half > 0) {
              sink.write(body->data(), half);
            } else {
              if (offset < body->size()) sink.write(body->data() + offset, body->size() - offset);
              sink.done();
            }
            return true;
          });
    } else {
      res.set_content(*body, reply.contentType);
    }
  }
};

BoardServer::BoardServer(BoardServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

BoardServer::~BoardServer() {
  stop();
}

bool BoardServer::start(std::string* error) {
  Impl& s = *impl_;
  if (s.started) return true;
  // Writes to a client that went away must fail, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!s.options.logFile.empty()) {
    s.logFile.open(s.options.logFile, std::ios::app);
    if (!s.logFile) {
      if (error) *error = "cannot open the log file " + s.options.logFile.string();
      return false;
    }
  }
  s.stopping = false;
  // One request per connection: stopping never waits for an idle kept-alive client.
  s.server.set_keep_alive_max_count(1);
  // SO_REUSEADDR only: the library's default also shares the port with other listeners.
  s.server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Refers to the `Impl` itself, which stays at one address on the heap and outlives the thread,
  // since the destructor stops the server first.
  auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); };
  s.server.Get(".*", handler);
  s.server.Post(".*", handler);
  // Port 0 asks the system for a free port, which `port()` then tells; a failed bind gives -1
  // either way.
  if (s.options.port == 0) {
    s.port = s.server.bind_to_any_port(s.options.host);
  } else {
    s.port = s.server.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1;
  }
  if (s.port <= 0) {
    if (error) *error = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
    s.port = 0;
    return false;
  }
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  // A stop before the listening loop runs would be lost: wait for it to begin.
  while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  s.started = true;
  return true;
}

void BoardServer::stop() {
  Impl& s = *impl_;
  if (!s.started) return;
  {
    std::lock_guard lock(s.mutex);
    // Set under the mutex so that a handler about to wait cannot test the old value and then miss
    // the notification.
    s.stopping = true;
  }
  s.changed.notify_all();
  // Comes after the notification: joining the thread waits for handlers in progress, and one in
  // `pause` or `holdUntilReleased` would keep it waiting.
  s.server.stop();
  if (s.thread.joinable()) s.thread.join();
  s.started = false;
}

bool BoardServer::running() const {
  return impl_->started;
}
int BoardServer::port() const {
  // Zero before the first start; after a stop it still gives the last port used.
  return impl_->port;
}

std::string BoardServer::url(std::string_view path) const {
  std::string p(path);
  // "a.xml" and "/a.xml" give the same address, and an empty path gives the root.
  if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
  return address() + p;
}

std::string BoardServer::address() const {
  return impl_->address();
}

void BoardServer::setFault(const std::string& path, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[path] = fault;
  // Forgets an earlier release, so a new hold really waits; the release must therefore come after
  // the fault is set.
  impl_->released.erase(path);
}

void BoardServer::clearFaults() {
  std::lock_guard lock(impl_->mutex);
  // Requests already being answered work on their own copy of the fault, so one that is held still
  // needs its release or the stop.
  impl_->faults.clear();
}

void BoardServer::release(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  // The path stays released for later requests too, until a fault is set on it again.
  impl_->released.insert(path);
  impl_->changed.notify_all();
}

void BoardServer::setReply(const std::string& path, std::string body, int status,
                           std::string contentType) {
  std::lock_guard lock(impl_->mutex);
  // Replaces any reply set before for the path; a fault on the same path still applies to it.
  impl_->replies[path] = Impl::Reply{std::move(body), status, std::move(contentType)};
}

std::vector<RecordedRequest> BoardServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  // A copy, because handlers may add to the log as soon as the mutex is free.
  return impl_->log;
}

std::vector<RecordedRequest> BoardServer::requests(std::string_view kind) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> out;
  for (const auto& r : impl_->log)
    if (r.kind == kind) out.push_back(r);
  return out;
}

void BoardServer::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  // Empties only the log in memory; lines already in the log file stay.
  impl_->log.clear();
}

bool BoardServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  // Counts the whole log since the last clear, not new arrivals: with 3 requests recorded, waiting
  // for 3 answers true at once. False means the time ran out first.
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->log.size() >= n; });
}

}  // namespace board
