#pragma once
// The picture of an open native alert as a phone draws it over the screen: the screen
// dimmed, a card in the middle with the title, the message and the buttons. The headless
// host draws it over the stage in its pictures, so that snapshots show what the user sees.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class DisplayObject;

class HeadlessAlertPicture {
 public:
  // A display tree of the alert over a screen of that size in pixels.
  static std::shared_ptr<DisplayObject> make(const std::string& title, const std::string& message,
                                             const std::vector<std::string>& buttons, int width,
                                             int height);
};

}  // namespace platform
