#pragma once
// The settings screen, in two forms on one layout: the language choice shown first when no
// language is stored and several are offered (the list alone, no return, home or footer),
// and the user's settings (the language list, the erasing of the stored traces of use and
// the social network's log-out). A language chosen at the first start applies at once; in
// the user's form it is confirmed, then removes the downloaded circuits and the bookmarks
// and returns home.
//
// Files: ORVSetting.cpp (set-up, layout, opening, closing), ORVSetting_Languages.cpp (the
// language lines and the language change), ORVSetting_Reset.cpp (erasing and log-out).

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVSetting : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVSetting)
 public:
  std::string name() const override { return "setting"; }
  std::string classSection() const override { return "SectionSetting"; }
  // Makes a language current (the device's when none is) and builds the language lines
  // once; called at 90 % of loading when this screen comes first, and at 100 %.
  void applyLanguages();
  // False: the first-start form; true: the user's form (set by the footer's settings
  // button and whenever the screen is left).
  static bool& isUserOpen();
  void defineValuesAfterLoad() override;
  void defineLoad() override;

  // The language lines have been built (once for the run).
  bool isLanguagesDefined = false;
  // The entry of the language line tapped last.
  platform::Value actualChooseLanguage = platform::Value::null();
  // The content and its parts: the language block, the two buttons and the reset title.
  platform::Value contain = platform::Value::null();
  platform::Value languages = platform::Value::null();
  platform::Value buttonReset = platform::Value::null();
  platform::Value buttonFacebookUnlog = platform::Value::null();
  platform::Value buttonResetTitle = platform::Value::null();

 protected:
  std::string traceLabel() const override { return "> SETTING"; }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineClose() override;

 private:
  // Lays the blocks out for the stage, the number of languages and the form.
  void applyContain();
  void downLanguage(const platform::Value& line);
  // The answer to the language confirmation.
  void changeLanguage(const platform::Value& answer);
  // Applies the language of the entry: lines, core, bookmarks, home.
  void applyLanguage(const platform::Value& entry);
  void markLanguage(const std::string& code);
  void placeMark(bool user);
  void downReset();
  void resetAllData(const platform::Value& answer);
  void downFacebookUnlog();
  bool manyLanguages() const;
};

}  // namespace orv
