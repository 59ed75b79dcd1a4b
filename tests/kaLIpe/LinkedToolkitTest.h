#pragma once
// A toolkit object linked to the stage through the program's root clip, and functions that
// write down their calls.

#include <memory>
#include <string>
#include <vector>

#include "ToolkitTest.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

namespace kaLIpe_test {

// Calls of recorded functions, each as "name(arg, arg)" with the arguments described.
class CallLog {
 public:
  // A function that records its calls and answers `answer`; -1 as max: any count.
  platform::Value fn(const std::string& name, int minArgs = 0, int maxArgs = -1,
                     platform::Value answer = platform::Value());
  // A function that records its call, then raises a script error.
  platform::Value failing(const std::string& name);
  std::vector<std::string> take();
  std::size_t count(const std::string& name) const;

 private:
  std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
};

class LinkedToolkitTest : public ToolkitTest {
 protected:
  LinkedToolkitTest();
  ~LinkedToolkitTest() override;

  // Frame events from now on at which the recorded function `name` ran, over `frames` frames.
  std::vector<int> framesOf(const std::string& name, int frames);

  platform::Stage& stage;
  std::shared_ptr<platform::MovieClip> root = std::make_shared<platform::MovieClip>();
  CallLog log;
};

}  // namespace kaLIpe_test
