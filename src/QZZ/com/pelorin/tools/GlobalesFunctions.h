#pragma once
// Small static helpers of the quiz's media engine: random orders, time texts, digits,
// letters, paths and picture fitting.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace qzz {

class GlobalesFunctions {
 public:
  struct Size {
    double w = 0;
    double h = 0;
  };

  // A whole number from min to max, both included, from the runtime's generator.
  static int randomInt(int min, int max);
  // The elements in random order; the given list is left empty.
  template <class T>
  static std::vector<T> randomArray(std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto pick = static_cast<std::size_t>(randomInt(0, static_cast<int>(list.size()) - 1));
      out.push_back(std::move(list[pick]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return out;
  }
  // x, x + 1, ..., y in random order; empty when y < x.
  static std::vector<int> randomArrayFromXtoY(int x, int y);

  // "mm:ss:cc" whatever the format text.
  static std::string timeToString(double ms, std::string_view format = "mm:ss:cc");
  // {mn, sec, cs}
  static std::shared_ptr<platform::Record> timeToObject(double ms);
  static std::string gimme2digits(double n);
  static std::string gimme3digits(double n);
  static bool isEvenNumber(double n);

  // The image's size fitted to the frame; `crop` true fills the frame, false fits
  // inside it, anything else fits to the frame's height.
  static Size getSizeInBound(Size cadre, Size image, const platform::Value& crop);

  // 1 to 26 for A to Z in either case, -1 otherwise.
  static int getCharIndex(std::string_view letter);
  // "A" for 1 ... "Z" for 26; undefined otherwise.
  static platform::Value getChar(int n);
  // The text up to its first blank after the first character.
  static std::string deleteSpaceAtStringEnd(std::string_view text);
  // The folder of a path: escapes decoded, back slashes as "/", last part dropped.
  static std::string getDirectoryPathOfFile(std::string_view path);
  static int indexOfCout(const std::vector<platform::Value>& list, const platform::Value& value);

  // A hidden surface filled with the rectangle {color = 0, alpha = 1, x = 0, y = 0,
  // w = 800, h = 600}.
  static std::shared_ptr<platform::Sprite> createRectangle(const platform::Value& options);
  // "outer.inner.clip": the clip's name after its ancestors' (the stage left out).
  static std::string parentsByPoints(const platform::DisplayObject& clip);
  // The direct child of that name, else the first found in the children in order; the
  // search gives up at the first child that is not a container.
  static std::shared_ptr<platform::DisplayObject> getChildByNameRecursive(
      const platform::DisplayObjectContainer& container, std::string_view name);

  void onframedetect() {}
};

}  // namespace qzz
