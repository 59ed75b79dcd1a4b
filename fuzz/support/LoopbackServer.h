#pragma once
// A server on a free loopback port that answers every connection with the same raw bytes:
// it reads the request up to its blank line, writes the answer, closes its side and waits
// for the client to close. Its own thread; the answer changes between inputs.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace fuzz {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const noexcept { return port_; }
  // "http://127.0.0.1:PORT"
  std::string address() const;
  void setAnswer(std::string bytes);

 private:
  void serve();
  void answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string answer_;
  std::thread thread_;
};

}  // namespace fuzz
