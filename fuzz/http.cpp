// HTTP answers of any bytes from a loopback server, taken by the runtime's loader as text,
// as raw bytes and as URL-encoded variables (a POST): every load ends, once, within its
// time limit, and a load that completes answered 2xx. Addresses an answer redirects to
// stay on loopback: the proxy of every other address is the same server.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/Fetcher.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Function.h"
#include "support/FuzzRuntime.h"
#include "support/LoopbackServer.h"

using platform::Value;

namespace {

fuzz::LoopbackServer* server = nullptr;

struct Load {
  std::shared_ptr<platform::UrlLoader> loader = std::make_shared<platform::UrlLoader>();
  int ends = 0;
  bool completed = false;
};

void start(Load& load, platform::UrlLoader::Format format, const std::string& path, bool post) {
  load.loader->setDataFormat(format);
  auto* l = &load;
  load.loader->addEventListener(platform::events::kComplete,
                                Value(platform::Function::make1([l](const Value&) {
                                  ++l->ends;
                                  l->completed = true;
                                })));
  load.loader->addEventListener(platform::events::kIoError,
                                Value(platform::Function::make1([l](const Value&) { ++l->ends; })));
  platform::HttpRequest request;
  request.url = server->address() + path;
  request.timeoutMs = 3000;
  if (post) {
    request.method = platform::HttpMethod::Post;
    request.variables = {{"score", "12"}, {"check", "0f3a"}};
  }
  load.loader->load(std::move(request));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  server = new fuzz::LoopbackServer();
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    setenv(name, server->address().c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input;
  auto& rt = input.rt();
  platform::CurlHttpClient::Options options;
  options.stallTimeoutMs = 3000;
  options.connectTimeoutMs = 3000;
  rt.add<platform::Fetcher>(std::make_shared<platform::Fetcher>(
      std::make_shared<platform::CurlHttpClient>(rt.loop(), options),
      platform::AddressResolver(rt.settings().packageDir, rt.settings().storageDir), rt.loop()));
  server->setAnswer(std::string(fuzz::textOf(data, size)));

  Load text, bytes, variables;
  start(text, platform::UrlLoader::Format::Text, "/config.php?xml=config", false);
  start(bytes, platform::UrlLoader::Format::Binary, "/ways/w1_fr.zip", false);
  start(variables, platform::UrlLoader::Format::Variables, "/score.php", true);
  const bool ended =
      input.loop().pumpUntil([&] { return text.ends && bytes.ends && variables.ends; }, 8000);
  fuzz::check(ended, "a load did not end within its time limit");
  for (const Load* l : {&text, &bytes, &variables}) {
    fuzz::check(l->ends == 1, "a load ended " + std::to_string(l->ends) + " times");
    if (l->completed)
      fuzz::check(l->loader->status() >= 200 && l->loader->status() < 300,
                  "a load completed on status " + std::to_string(l->loader->status()));
  }
  // Later reports of a load would come now.
  input.drain(5);
  for (const Load* l : {&text, &bytes, &variables})
    fuzz::check(l->ends == 1, "a load reported after its end");
  return 0;
}
