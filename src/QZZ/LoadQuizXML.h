#pragma once
// Loads the quiz file and parses it. The completion action gets a record: `xml`, the
// document's root element, or none with `error`, the text of the failure.

#include <memory>
#include <string>

#include "QZZ/com/pelorin/engine/init/commands/AbstractCommand.h"
#include "platform/net/UrlLoader.h"

namespace qzz {

class LoadQuizXML : public AbstractCommand {
 public:
  explicit LoadQuizXML(std::string url);
  ~LoadQuizXML() override;

  // Starts the load; the action is called on a later turn, once, from the loader's
  // event dispatch.
  void execute(const platform::Value& action = {}, const platform::Value& argument = {}) override;
  // Ends a load under way: no completion comes afterwards.
  void destroy() override;

  const std::string& url() const noexcept { return url_; }

 private:
  void removeHandlers();
  void finish(platform::Value result);

  std::string url_;
  std::shared_ptr<platform::UrlLoader> loader_;
  platform::Value onComplete_;
  platform::Value onError_;
};

}  // namespace qzz
