/*
 * Serves one fixed block of bytes to any client, whatever it asks for. The constructor opens the
 * listening socket and starts a thread that handles one connection at a time, while setAnswer may
 * be called from another thread and shares only the locked answer with it.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "support/FuzzRuntime.h"

namespace fuzz {

namespace {

// Reads until the request's blank line, the client's close or a second without bytes.
void readRequest(int connection) {
  std::string request;
  char buffer[4096];
  // The size bound stops a client that never sends a blank line: no further read starts once 65536
  // bytes are held.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < (1 << 16)) {
    pollfd p{connection, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

LoopbackServer::LoopbackServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) fail("loopback server: no socket");
  const int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0)
    fail("loopback server: cannot listen");
  // Binding to port 0 lets the system pick a free port, which has to be read back before address()
  // can name it.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  // Set before the join, which would otherwise wait forever. The listener is closed only after the
  // thread has stopped using it.
  stop_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
}

std::string LoopbackServer::address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::setAnswer(std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = std::move(bytes);
}

void LoopbackServer::serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 200 ms limit brings the loop back to `stop_` even when no client connects.
    if (::poll(&p, 1, 200) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    answer(connection);
    ::close(connection);
  }
}

void LoopbackServer::answer(int connection) {
  readRequest(connection);
  std::string bytes;
  {
    // Copied under the lock and sent outside it, so a slow client does not block setAnswer and an
    // answer never changes midway.
    std::lock_guard<std::mutex> lock(mutex_);
    bytes = answer_;
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // A send may take only part: if 4096 of 10000 bytes go, the next starts at 4096. MSG_NOSIGNAL
    // turns a client's early close into an error instead of a SIGPIPE.
    const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(connection, SHUT_WR);
  // Whatever the client sent past its request is read, so that closing sends no reset
  // that could cut the answer short.
  char buffer[4096];
  for (;;) {
    pollfd p{connection, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    if (::recv(connection, buffer, sizeof buffer, 0) <= 0) break;
  }
}

}  // namespace fuzz
