// The picture copy of the step screen and the centring of sections.
#include <algorithm>
#include <cmath>

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Matrix.h"
#include "platform/graphics/BitmapData.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;

// Copies a clip's loaded picture, fitted to a given size, into a target clip, and centres a
// section's scene on the stage. For the copy, the original is rescaled for a moment, the clip is
// drawn into a new bitmap and the scale is set back. The target's image member holds the result,
// and through it the next call finds and removes the old copy.
void ORVCore::addCloneBitmap(const platform::Value& clip, const platform::Value& target,
                             const platform::Value& size) {
  if (auto* previous = kaLIpe::displayOf(readMember(target, "image")))
    if (auto* parent = previous->parent()) parent->removeChild(previous);
  writeMember(target, "image", platform::Value::null());

  auto* source = kaLIpe::displayOf(clip);
  auto* picture = kaLIpe::displayOf(readMember(readMember(clip, "image"), "bitmapByFile"));
  auto* holder = kaLIpe::containerOf(target);
  const double width = picture ? picture->width() : 0;
  const double height = picture ? picture->height() : 0;
  const double sizeWidth = readMember(size, "width").toNumber();
  const double sizeHeight = readMember(size, "height").toNumber();
  // The negated tests also refuse NaN, which "<= 0" would let through.
  if (!source || !holder || width <= 0 || height <= 0 || !(sizeWidth > 0) || !(sizeHeight > 0)) {
    tError("addCloneBitmap", "no loaded picture to copy, or no place for it");
    return;
  }

  // Fitted by the limiting side, the other following.
  const double factor =
      height / width > sizeHeight / sizeWidth ? sizeHeight / height : sizeWidth / width;
  // The factor multiplies the present scale. A picture shown at 400 by 200 for a place of 100 by
  // 100 has ratio 0.5 against 1, so the width limits: 100 / 400 = 0.25, giving 100 by 50.
  const double scaleX = picture->scaleX();
  const double scaleY = picture->scaleY();
  picture->setScaleX(scaleX * factor);
  picture->setScaleY(scaleY * factor);
  // At least one pixel, so a very flat picture still gets a bitmap: a height of 0.3 rounds to 0
  // and becomes 1.
  const int copyWidth = std::max(1, static_cast<int>(std::lround(picture->width())));
  const int copyHeight = std::max(1, static_cast<int>(std::lround(picture->height())));
  auto data = platform::BitmapData::create(copyWidth, copyHeight, true, 0x00000000);
  if (data) data->draw(*source, platform::Matrix(), nullptr, std::nullopt, true);
  // Restored before the failure check, so the original gets its scale back in both outcomes.
  picture->setScaleX(scaleX);
  picture->setScaleY(scaleY);
  if (!data) {
    tError("addCloneBitmap", "the copy cannot be made");
    return;
  }
  auto copy = std::make_shared<platform::Bitmap>(data);
  copy->setSmoothing(true);
  holder->addChild(copy);
  writeMember(target, "image", platform::Value(copy));
}

void ORVCore::checkAndDefine(const platform::Value& section) {
  auto* container = kaLIpe::containerOf(section);
  if (!container) return;
  auto reference = container->getChildByName("_Screen");
  auto scene = container->getChildByName("_Scene");
  if (!reference || !scene) return;
  const double stageWidth = screen() ? screen()->at("stageWidth").toNumber() : 0;
  // With a stage 1000 wide and _Screen 600 wide, x is 500 - 300 = 200.
  scene->setX(stageWidth / 2 - reference->width() / 2);
}

}  // namespace orv
