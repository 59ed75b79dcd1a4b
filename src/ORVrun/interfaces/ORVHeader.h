#pragma once
// The header bar: a static class. Three faces: the home face (banner and title), the inner
// face (a title that scrolls when too long, the return and home buttons, the contest zone
// with the profile, score and time, the zoom mark and the numbered selector) and the web
// view's close bar. The home and inner faces slide in and out of one holder. The bar owns
// the return and home navigation and the automatic hiding used by the picture viewer.
//
// Files: ORVHeader.cpp (clips, state, events, showing and hiding, the frame's work),
// ORVHeader_Modes.cpp (faces and titles), ORVHeader_Score.cpp (contest zone, selector, zoom),
// ORVHeader_Navigation.cpp (return, home, log-out, the web view's close).

#include <string>

#include "platform/value/Value.h"

namespace orv {

class ORVHeader {
 public:
  using Value = platform::Value;

  // ---- Clips (wired before loading) ----
  // The holder `_Header`, its parent, the home face `_Home`, the inner face's holder
  // `_Intern` (its `header` the inner header), the web view's holder `_Webview` (its
  // `header` the close bar), the numbered selector (taken out of the inner header at the
  // end of loading), the home title (made by the home screen).
  static Value& header();
  static Value& parent();
  static Value& home();
  static Value& intern();
  static Value& webview();
  static Value& numero();
  static Value& homeTitle();

  // ---- State ----
  // The face opened last (home or intern), and the scene name given to its openMode.
  static Value& actualHeader();
  static std::string& actualMode();
  // The whole bar is shown.
  static bool& isOpen();
  // Return and home react (false while a title change slides).
  static bool& isButtonEnabled();
  // The step screen was entered from the bookmarks.
  static bool& isBookmarkMode();
  // The title's scroll: direction (right: moving to show its right end), frames to wait,
  // pause length.
  struct TextScroll {
    bool right = true;
    int time = 0;
    int max = 0;
  };
  static TextScroll& valueText();
  // The automatic hiding: on or off, frames since the last tap, the limit, and what is told
  // when the bar hides (false) or shows again (true).
  struct HideState {
    bool active = false;
    int time = 0;
    int max = 150;
    Value callback;
  };
  static HideState& valueHide();
  // The header hides itself (setHide).
  static bool isHiding();

  // ---- Set-up ----
  // Once at the end of loading: the frame's work, the tap that shows a hidden bar, the
  // buttons' effects and releases; the zoom mark hidden.
  static void defineEvent();

  // ---- Faces and titles (ORVHeader_Modes.cpp) ----
  // The home face for "home", the inner face for any other name; param is merged into the
  // face's parameters (hideButtons, text). With titleOnly only the title slides back.
  static void openMode(const std::string& scene = "home", bool transition = true,
                       const Value& param = Value(), bool titleOnly = false);
  // The inner face's title changes with a slide (the home face first gives way to it).
  static void changeMode(const Value& param = Value());
  // Shows or hides the whole bar with a slide.
  static void open(bool state = true);

  // ---- Contest zone, selector and zoom (ORVHeader_Score.cpp) ----
  static void displayScoreGame(bool state = true);
  static void displayScoreMode(bool state = true);
  static void displayScoreUser(bool state = true);
  static void applyUserText(const std::string& name = "");
  static void applyScoreText(double score);
  static void applyTimeText(double frames);
  // One button per record {call, active}; none removes the selector.
  static void displayNumero(const Value& listCall = Value());
  static void activeNumero(int value = 1);
  static void displayZoom(bool state = true);

  // ---- Navigation (ORVHeader_Navigation.cpp) ----
  static void downReturn(const Value& event = Value(), bool force = false);
  static void downHome(const Value& event = Value(), bool force = false);

  // ---- Automatic hiding, per frame and per release (ORVHeader.cpp) ----
  static void setHide(bool state = true);
  static void loopGlobal();
  static void downHide();

  // The inner header (the clip in `_Intern`) and its title clip, mask and text field.
  static Value innerHeader();
  static Value titleClip();
  // The title placed again for its mask, as when it was set (after the mask changed).
  static void refitTitle();

 private:
  static void setTitle(const std::string& text);
  static void stepTitle();
  static void moveTitle();
  // The fades at the mask's edges shown where the title runs past them.
  static void showTitleFades();
  static void t(const std::string& text);
};

}  // namespace orv
