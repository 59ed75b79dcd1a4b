#pragma once
// The table of values that the application core and the screens share: layout factors in
// tablet and phone pairs, limits, the path words of a circuit package, built-in texts,
// the outside services' settings and the global handles filled during start-up.
//
// A pair NAME gives NAME_PAD (screens wider than 4 inches) and NAME_PHONE; `layout` picks
// one by name. Everything is read-only except the handles, APPLICATION_NAME and
// HAS_BOOKMARK, which live with the runtime.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class Stage;
}  // namespace platform
namespace kaLIpe {
class MiscTools;
class WebLink;
}  // namespace kaLIpe

namespace orv {

class ORVCore;

// name, tablet value, phone value
#define ORV_LAYOUT_PAIRS(X)                       \
  X(DESIGN_SPLASH_SIZE, 0.6, 1)                   \
  X(DESIGN_SPLASH_LOGO_SIZE, 0.6, 1)              \
  X(DESIGN_SPLASH_LOGO_POSITION, -150, -150)      \
  X(DESIGN_HEADER_SIZE, 1.2, 2.45)                \
  X(DESIGN_HEADER_TITLE_SIZE, 1, 1)               \
  X(DESIGN_FOOTER_SIZE, 0.87, 1.5)                \
  X(DESIGN_FOOTER_COMBO_SIZE, 1.5, 3)             \
  X(DESIGN_FOOTER_STEP_SIZE, 1, 2)                \
  X(DESIGN_FOOTER_STEP_TEXT_MAX, 300, 60)         \
  X(DESIGN_HOME_LINE_SIZE, 1.2, 2)                \
  X(DESIGN_HOME_IMAGE_SIZE, 2, 1.1)               \
  X(DESIGN_HOME_PICTO_SIZE, 0.9, 0.42)            \
  X(DESIGN_HOME_SCROLL_SHIFT, 200, 100)           \
  X(DESIGN_HOME_TEXT_BUMP, 0, 30)                 \
  X(DESIGN_WAY_LINE_SIZE, 0.975, 2)               \
  X(DESIGN_WAY_IMAGE_SIZE, 3, 1.5)                \
  X(DESIGN_PAGE_IMAGE_HEIGHT, 1, 1.1)             \
  X(DESIGN_PAGE_VIGNETTES_HEIGHT, 1, 1.5)         \
  X(DESIGN_PAGE_VIGNETTES_SHIFT, 20, 20)          \
  X(DESIGN_PAGE_AUDIO_SIZE, 0.75, 1.25)           \
  X(DESIGN_PAGE_PICTURE_SIZE, 1, 2)               \
  X(DESIGN_PAGE_TEXT_SHIFT, 20, 20)               \
  X(DESIGN_PAGE_FOOTER_SIZE, 1, 2)                \
  X(DESIGN_PAGE_TEXT_FONT_SIZE, 1, 2.5)           \
  X(DESIGN_SETTING_LANGUAGES_TITLE_SIZE, 1, 1.75) \
  X(DESIGN_SETTING_LANGUAGES_TITLE_SHIFT, 50, 50) \
  X(DESIGN_SETTING_LANGUAGES_LINE_SIZE, 1.5, 2.1) \
  X(DESIGN_SETTING_RESET_SIZE, 1, 2)              \
  X(DESIGN_CREDITS_MAIL_SIZE, 0.75, 1.75)         \
  X(DESIGN_CREDITS_COPYRIGHT_SIZE, 0.75, 1.5)     \
  X(DESIGN_LOG_BUTTON_SIZE, 0.75, 2.5)            \
  X(DESIGN_LOG_BUTTON_SHIFT, 30, 60)              \
  X(DESIGN_LOG_INPUT_SIZE, 0.75, 2)               \
  X(DESIGN_SCORE_SIZE, 0.75, 1.75)                \
  X(DESIGN_BOOKMARK_SIZE, 1, 2)                   \
  X(DESIGN_BOOKMARK_TEXT_TITLE_MAX, 30, 30)       \
  X(DESIGN_BOOKMARK_TEXT_TYPE_MAX, 30, 30)        \
  X(DESIGN_SEARCH_INPUT_SIZE, 1, 2)               \
  X(DESIGN_SEARCH_LINE_SIZE, 1, 2)                \
  X(DESIGN_SEARCH_LINE_TEXT_MAX, 200, 100)        \
  X(DESIGN_MAP_PLAN_MARK_SIZE, 1, 2)              \
  X(DESIGN_MAP_PLAN_MARK_BUMP, 15, 30)

class Constants {
 public:
  // ---- Layout factors in pairs ----
#define ORV_LAYOUT_CONSTANT(name, pad, phone) \
  static constexpr double name##_PAD = pad;   \
  static constexpr double name##_PHONE = phone;
  ORV_LAYOUT_PAIRS(ORV_LAYOUT_CONSTANT)
#undef ORV_LAYOUT_CONSTANT

  // The value of the pair NAME for the screen (NaN for a name that is no pair).
  static double layout(std::string_view name, bool isPad);
  // The names of every pair, in table order.
  static std::vector<std::string> layoutNames();

  // ---- Single layout values ----
  static constexpr double DESIGN_GLOBAL_BUTTON_BORDER = 10;
  static constexpr unsigned DESIGN_BACKGROUND_COLOR = 10921637;  // 0xA6A6A5
  static constexpr double DESIGN_HEADER_INFO_TEXT_BORDER = 30;
  static constexpr double DESIGN_FOOTER_WIDTH_MIN = 200;
  static constexpr double DESIGN_PAGE_SHIFT = 150;
  static constexpr double DESIGN_SETTING_LANGUAGES_LINE_BORDER = 10;
  static constexpr double DESIGN_SETTING_RESET_BOTTOM = 170;
  static constexpr double DESIGN_LOG_INPUT_RULES_NORMAL_SIZE = 18;
  static constexpr double DESIGN_LOG_INPUT_RULES_BOLD_SIZE = 35;
  static constexpr std::array<double, 2> DESIGN_HEADER_TITLE_POSITION_PAD = {350, 125};
  static constexpr std::array<double, 2> DESIGN_HEADER_TITLE_POSITION_PHONE = {40, 145};
  static constexpr double STAGE_WIDTH = 800;
  static constexpr double STAGE_HEIGHT = 1280;

  // ---- Limits ----
  static constexpr double VALUE_PICTURE_SIZE_TOLERANCE = 500;
  static constexpr double VALUE_SEARCH_CHECK_TIME = 30;
  static constexpr int VALUE_SEARCH_CHECK_MIN_CHARACTER = 3;
  static constexpr const char* VALUE_SEARCH_CODE_DEFAULT = "A-Z/0-9";

  // ---- Circuit package paths ----
  static constexpr const char* ZIP_WAY = "ways/";
  static constexpr const char* ZIP_BUILD_WAY = "build/way.xml";
  static constexpr const char* ZIP_IMAGE = "image/";
  static constexpr const char* ZIP_AUDIO = "audio/";

  // ---- Texts and switches ----
  static constexpr const char* ERROR_GLOBAL_TEXT =
      "Oops , Une erreur a eu lieu pendant le chargement, essayez de redémarrer l'application , "
      "Ok";
  static constexpr const char* NAME = "Vespil";
  // The line at the bottom of the splash.
  static constexpr const char* LOADING_COPYRIGHT_TEXT = "© Orvalis";
  static constexpr std::array<const char*, 4> POPUP_DEFAULT = {"Do Something", "...", "Ok",
                                                               "Cancel"};
  static constexpr std::array<const char*, 2> LANGUAGES = {"fr", "en"};
  static constexpr bool HAS_PUSH = true;

  // ---- Service settings (ServiceSettings of the runtime) ----
  static const std::string& ID_FACEBOOK();
  static const std::string& ID_GOOGLE_PLAY();
  static const std::string& ID_APPLE();
  static const std::string& PUSH_APP_KEY();
  static const std::string& PUSH_APP_SECRET();
  static const std::string& CREDITS_COPYRIGHT_URL();

  // ---- Values that change, and the global handles ----
  // "Orvalis" until loading ends.
  static std::string& APPLICATION_NAME();
  static bool& HAS_BOOKMARK();
  // When loading ends: the language's applicationName, when it is a non-empty text.
  static void applyApplicationName(const platform::Value& name);
  // When data.xml is read: its hasBookmark equals 1.
  static void applyHasBookmark(const platform::Value& hasBookmark);
  static std::shared_ptr<platform::DisplayObject>& STAGE();
  static std::shared_ptr<platform::Stage>& _STAGE();
  static std::shared_ptr<ORVCore>& CORE();
  static std::shared_ptr<kaLIpe::MiscTools>& MISC();
  static std::shared_ptr<kaLIpe::WebLink>& WEB();
};

}  // namespace orv
