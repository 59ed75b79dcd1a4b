/*
 * Scales and positions the parts of a splash from the layout constants and the screen's size.
 * placeShellSplash works out the screen metrics, scales the whole splash by their ratio and hands
 * its content to place. Within place the order matters, because the image is positioned first and
 * the logo and the loader are then placed from its position. Parts that are not found are skipped,
 * with the middle of the height standing in for the image.
 */
#include "ORVrun/SplashLayout.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

namespace orv {

using platform::DisplayObject;
using platform::Value;

void SplashLayout::place(const Value& contain, double width, double height, bool isPad) {
  DisplayObject* loader = clipAt(contain, {"_Loader"});
  DisplayObject* image = clipAt(contain, {"_Image"});
  if (loader) {
    loader->setScaleX(Constants::layout("DESIGN_SPLASH_SIZE", isPad));
    loader->setScaleY(Constants::layout("DESIGN_SPLASH_SIZE", isPad));
  }
  if (image) {
    image->setScaleX(Constants::layout("DESIGN_SPLASH_LOGO_SIZE", isPad));
    image->setScaleY(Constants::layout("DESIGN_SPLASH_LOGO_SIZE", isPad));
    image->setX(width / 2);
    image->setY(height / 2 + Constants::layout("DESIGN_SPLASH_LOGO_POSITION", isPad));
  }
  if (DisplayObject* logo = clipAt(contain, {"_Logo"})) {
    // The logo sits halfway between the top and the image's y, so an image at 360 puts it at 180.
    logo->setX(width / 2);
    logo->setY((image ? image->y() : height / 2) / 2);
  }
  if (loader) {
    loader->setX(width / 2);
    // Adding half the height gives the bottom edge for an image whose origin is its centre. With y
    // 360, image height 100 and screen height 800, the edge is 410 and the loader goes to (410 +
    // 800) / 2 = 605.
    const double imageBottom = image ? image->y() + image->height() / 2 : height / 2;
    loader->setY((imageBottom + height) / 2);
  }
  if (DisplayObject* text = clipAt(contain, {"_Text"})) {
    if (auto* field = dynamic_cast<platform::TextField*>(clipAt(contain, {"_Text", "_Text"}))) {
      // Width and text are set before text->height() is read below, since both can change the
      // height that the bottom alignment uses.
      field->setWidth(width);
      field->setText(Constants::LOADING_COPYRIGHT_TEXT);
    }
    text->setX(0);
    text->setY(height - text->height() + 2);
  }
}

void SplashLayout::placeShellSplash(const Value& outer) {
  DisplayObject* splash = clipAt(outer, {"_Splash"});
  const DisplayObject* reference = clipAt(outer, {"_Screen"});
  if (!splash || !reference) return;
  const auto& stage = platform::Stage::current();
  const auto metrics =
      ORVCore::screenMetrics(stage.stageWidth(), stage.stageHeight(), stage.fullScreenWidth(),
                             stage.fullScreenHeight(), stage.screenDPI(), reference->width());
  // Without metrics the splash keeps the scale and layout it came with.
  if (!metrics) return;
  const double ratio = metrics->at("ratio").toNumber();
  splash->setScaleX(ratio);
  splash->setScaleY(ratio);
  // The content is a descendant of the splash already scaled by ratio, so it is laid out in the
  // metrics' stageWidth and stageHeight, not in the raw stage size.
  place(clipValueAt(outer, {"_Splash", "_Contain"}), metrics->at("stageWidth").toNumber(),
        metrics->at("stageHeight").toNumber(), ORVCore::isPadScreen(metrics));
}

}  // namespace orv
