#pragma once
// A picture loader for the engine's tests, keeping the contract of the service's holder
// records: `bitmapLoad(link, holder, options)` with `waitDirect` leaves an active
// `bitmapLoad_Object` and the holder operations `bitmapLoad` and `bitmapUnload`; a load
// ends on the next turn of the loop with the end callback, after the error callback when
// the picture is missing. Pictures are drawn rectangles of a chosen size.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kaLIpe/VodedI/MiscTools.h"

namespace plug_test {

class PictureLoaderDouble : public platform::Object {
  PLATFORM_OBJECT(PictureLoaderDouble)
 public:
  struct Size {
    double w = 50, h = 50;
  };
  static std::shared_ptr<PictureLoaderDouble> create();

  void bitmapLoad(const platform::Value& link, const platform::Value& holder,
                  const platform::Value& options);

  // Requests made, in order ("load <link>", "unload <link>").
  std::vector<std::string> requests;
  std::set<std::string> missing;
  std::map<std::string, Size> sizes;
  // Loads in flight.
  int inFlight = 0;
  // Milliseconds a load takes (0: the next turn of the loop).
  double delay = 0;

 private:
  void start(const std::string& link, const std::shared_ptr<platform::MovieClip>& holder,
             const std::shared_ptr<platform::Record>& options);
  void unload(const std::shared_ptr<platform::MovieClip>& holder);
  void giveOperations(const std::shared_ptr<platform::MovieClip>& holder);

  std::shared_ptr<kaLIpe::MiscTools> misc_ = kaLIpe::MiscTools::create();
};

}  // namespace plug_test
