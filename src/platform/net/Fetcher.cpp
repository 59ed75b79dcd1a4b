/*
 * Sends each request down one of two paths picked by AddressResolver: an HTTP address goes to the
 * HTTP client, while other kinds wait as a job for a posted turn that reads the file or reports
 * the failure. Both paths keep a record in jobs_ under an id from one counter, and it stays there
 * until the load completes, fails or is cancelled. The record is removed before the final handler
 * runs, so inside that handler the load no longer counts as active.
 */
#include "platform/net/Fetcher.h"

#include <fstream>
#include <sstream>

#include "platform/core/Runtime.h"
#include "platform/net/CurlHttpClient.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Reads a whole file; false when it cannot be read.
bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  // For an empty file this insertion sets the fail bit of buffer, not of in, so the read still
  // succeeds with an empty body.
  buffer << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(buffer).str();
  return true;
}
}  // namespace

Fetcher::Fetcher()
    : Fetcher(std::make_shared<CurlHttpClient>(Runtime::current().loop()),
              AddressResolver(Runtime::current().settings().packageDir,
                              Runtime::current().settings().storageDir),
              Runtime::current().loop()) {}

Fetcher::Fetcher(std::shared_ptr<HttpClient> http, AddressResolver addresses, MainLoop& loop)
    : http_(std::move(http)), addresses_(std::move(addresses)), loop_(loop) {}

Fetcher::~Fetcher() {
  for (auto& [id, job] : jobs_)
    if (job.httpId) http_->cancel(job.httpId);
}

Fetcher::Id Fetcher::start(HttpRequest request, HttpHandlers handlers) {
  const Id id = nextId_++;
  Job& job = jobs_[id];
  const AddressResolver::Result where = addresses_.resolve(request.url);
  if (where.kind == AddressResolver::Kind::Http) {
    // The open, status and progress handlers pass through unchanged; the two final ones are
    // replaced to drop the job.
    HttpHandlers wrapped = handlers;
    // The job ends with the transfer; its own handlers run last.
    wrapped.complete = [this, id, done = std::move(handlers.complete)](HttpReply& reply) {
      jobs_.erase(id);
      if (done) done(reply);
    };
    wrapped.error = [this, id, failed = std::move(handlers.error)](const HttpError& e) {
      jobs_.erase(id);
      if (failed) failed(e);
    };
    job.httpId = http_->start(std::move(request), std::move(wrapped));
    return id;
  }
  job.request = std::move(request);
  job.handlers = std::move(handlers);
  // The posted turn can outlive the fetcher. It holds alive_ weakly, so the lock fails once the
  // fetcher is destroyed and the captured this is not used.
  std::weak_ptr<bool> alive = alive_;
  loop_.post([this, alive, id] {
    if (alive.lock()) runLocal(id);
  });
  return id;
}

void Fetcher::cancel(Id id) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return;
  const HttpClient::Id httpId = it->second.httpId;
  jobs_.erase(it);
  if (httpId) http_->cancel(httpId);
}

void Fetcher::fail(Id id, HttpError error) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return;
  // Moved out first, because erasing the job destroys the handlers it holds.
  auto failed = std::move(it->second.handlers.error);
  jobs_.erase(it);
  if (failed) failed(error);
}

void Fetcher::runLocal(Id id) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return;  // cancelled
  const std::string address = it->second.request.url;
  const std::string shown = addressForDisplay(address);
  const AddressResolver::Result where = addresses_.resolve(address);
  if (where.kind == AddressResolver::Kind::Unsupported)
    return fail(id, {HttpErrorKind::BadAddress, 0, "cannot load " + shown + ": " + where.reason});
  if (where.kind == AddressResolver::Kind::Refused)
    return fail(id, {HttpErrorKind::Refused, 0, "refused to load " + shown + ": " + where.reason});

  // A copy is called because the handler may cancel this load, which destroys the job and its
  // original handler. The iterator may then be stale, hence the new lookup.
  if (auto open = it->second.handlers.open) {
    open();
    it = jobs_.find(id);
    if (it == jobs_.end()) return;
  }
  std::error_code ec;
  // With the error code the check does not throw; a directory or a failed query also ends as
  // NotFound.
  if (!fs::is_regular_file(where.path, ec))
    return fail(id, {HttpErrorKind::NotFound, 0, "file not found: " + shown});
  HttpReply reply;
  reply.url = address;
  if (!readFile(where.path, reply.body))
    return fail(id, {HttpErrorKind::Failed, 0, "cannot read " + shown});
  if (auto progress = it->second.handlers.progress) {
    // The file is already read whole, so progress comes once: 1200 bytes report 1200 of 1200.
    const double size = static_cast<double>(reply.body.size());
    progress(size, size);
    it = jobs_.find(id);
    if (it == jobs_.end()) return;
  }
  auto complete = std::move(it->second.handlers.complete);
  jobs_.erase(it);
  if (complete) complete(reply);
}

}  // namespace platform
