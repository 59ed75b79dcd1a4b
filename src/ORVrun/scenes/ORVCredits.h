#pragma once
// The credits screen: the configuration's credits text in a scrolling block, styled from
// the samples of its design, then a button writing an e-mail to the contact address and a
// line that, once leaving is confirmed, opens the product's web site.

#include <memory>

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace platform {
class StyleSheet;
}

namespace orv {

class ORVCredits : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVCredits)
 public:
  std::string name() const override { return "credits"; }
  std::string classSection() const override { return "SectionCredits"; }
  void defineDesign() override;
  void defineLoad() override;

  // The text's style sheet, filled once from the samples when the design is built.
  std::shared_ptr<platform::StyleSheet> sheetText;
  // The content's mask and its scrolling block.
  platform::Value mask = platform::Value::null();
  platform::Value contain = platform::Value::null();

 protected:
  std::string traceLabel() const override { return "> CREDITS"; }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;

 private:
  void applyText();
  void applyLabels();
  void downMail();
  void downCopyright();
};

}  // namespace orv
