// The progress display of a load on a clip.
#include <cmath>

#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/display/MovieClip.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Value;

// Turns a load's percentage into something visible on the clip given in its options. LoadControl
// reads the report, then scales, turns or moves the clip, or calls a function, as loadMode says.
// Without a loadClip nothing happens, even in function mode.
void FileProcess::registerLoadControlOperations(OperationTable<FileProcess>& t) {
  t.add("LoadControl", 1, 1, [](FileProcess& f, const Args& a) {
    f.LoadControl(arg(a, 0));
    return Value();
  });
}

void FileProcess::LoadControl(const Value& report) {
  const Value options = readMember(report, "Parametres");
  const double percent = readMember(report, "Pourcentage").toNumber();
  const Value clip = readMember(options, "loadClip");
  const std::string mode = textOf(readMember(options, "loadMode"));
  if (clip.isNothing()) return;
  // Remembers the full size at the first report, before it is overwritten. A clip 200 wide goes to
  // 0 at 0% and to 100 at 50%; measured afresh, it would stay at 0.
  auto initial = [&](const char* side) {
    Value size = readMember(clip, "InitialSize");
    if (size.isNothing()) {
      size = readMember(clip, side);
      writeMember(clip, "InitialSize", size);
    }
    return size.toNumber();
  };
  if (mode == "horizontal") {
    writeMember(clip, "width", initial("width") * percent / 100);
  } else if (mode == "vertical") {
    writeMember(clip, "height", initial("height") * percent / 100);
  } else if (mode == "rotation") {
    writeMember(clip, "rotation", 360 * percent / 100);
  } else if (mode == "frame") {
    if (auto* movie = clip.ptr<platform::MovieClip>()) {
      // Frames start at 1: of 40 frames, 1% rounds to 0 and is raised to 1, while 50% gives 20.
      const double frame = std::max(1.0, std::round(movie->totalFrames() * percent / 100));
      clip.callMethod("gotoAndStop", {frame});
    }
  } else if (mode == "function") {
    Launch(readMember(options, "loadFonction"), Value(platform::makeList({Value(percent)})));
  }
}

}  // namespace kaLIpe
