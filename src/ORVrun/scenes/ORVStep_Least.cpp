// The step screen's commentary and picture viewer, standing in until they come: a page
// has no commentary bar, the viewer shows nothing and notes what it was asked.
#include "ORVrun/scenes/LeastCalls.h"
#include "ORVrun/scenes/ORVStep.h"

namespace orv {

void ORVStep::hidePicture() {
  LeastCalls::note("ORVStep.hidePicture");
}
void ORVStep::closeImage() {
  LeastCalls::note("ORVStep.closeImage");
}
void ORVStep::openImage(const std::string& path) {
  LeastCalls::note("ORVStep.openImage " + path);
}
bool ORVStep::isPictureShown() const {
  return false;
}
void ORVStep::loopPicture() {}
void ORVStep::downPictureSwip() {}
void ORVStep::upPictureSwip() {}

void ORVStep::defineAudioBar() {}
void ORVStep::defineAudioEvents() {}
void ORVStep::setTimeCodes(const Value& timeCodes) {
  listTimeCode = timeCodes;
}
// A page's commentary would be loaded here, its load counted with pageLoadEnd (which must
// also run when the sound cannot be loaded, so the page is never left locked).
bool ORVStep::loadAudio() {
  return false;
}
void ORVStep::resetAudio() {}
void ORVStep::cleanAudio() {}
void ORVStep::loopAudio() {}

}  // namespace orv
