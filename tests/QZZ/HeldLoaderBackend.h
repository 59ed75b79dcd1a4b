/*
 * Stands in for real loading in tests: start records a request with its handlers and answers
 * nothing, and the test later settles it by position. Each load is settled once, so an answer
 * after a cancel, a completion or a failure is dropped.
 */
#pragma once
// A loader backend that holds every load until the test completes or fails it.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/LoaderBackend.h"

class HeldLoaderBackend : public platform::LoaderBackend {
 public:
  struct Load {
    std::string url;
    platform::HttpHandlers handlers;
    bool done = false;
  };

  Id start(platform::HttpRequest request, platform::HttpHandlers handlers) override {
    loads.push_back({request.url, std::move(handlers)});
    // Ids count from 1 but complete and fail count from 0: the first load has id 1 and index 0.
    return loads.size();
  }
  void cancel(Id id) override {
    if (id >= 1 && id <= loads.size()) loads[id - 1].done = true;
  }

  // Answers load i (from 0) with the bytes of a file.
  void complete(std::size_t i, const std::string& file) {
    // A file that cannot be opened still completes the load, with an empty body.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Load& l = loads.at(i);
    if (l.done) return;
    l.done = true;
    platform::HttpReply reply;
    reply.url = l.url;
    reply.body = ss.str();
    l.handlers.complete(reply);
  }
  void fail(std::size_t i, const std::string& message) {
    Load& l = loads.at(i);
    if (l.done) return;
    l.done = true;
    l.handlers.error({platform::HttpErrorKind::NotFound, 0, message});
  }
  std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (const auto& l : loads) out.push_back(l.url);
    return out;
  }

  std::vector<Load> loads;
};
