/*
 * Holds the texts that name the events of the display tree, the stage and input, as inline
 * constants shared by the whole program. They are plain character pointers, so == between two of
 * them compares addresses; compare through std::string or std::string_view to test the text.
 */
#pragma once
// Event names of the display tree and of input.

namespace platform::events {
inline constexpr const char* kAdded = "added";
inline constexpr const char* kRemoved = "removed";
inline constexpr const char* kAddedToStage = "addedToStage";
inline constexpr const char* kRemovedFromStage = "removedFromStage";
inline constexpr const char* kResize = "resize";
// The two orientation names differ only in their ending, so take care which one a listener is
// given.
inline constexpr const char* kOrientationChanging = "orientationChanging";
inline constexpr const char* kOrientationChange = "orientationChange";
inline constexpr const char* kFullScreen = "fullScreen";
inline constexpr const char* kInit = "init";
inline constexpr const char* kUnload = "unload";
inline constexpr const char* kFocusIn = "focusIn";
inline constexpr const char* kFocusOut = "focusOut";
inline constexpr const char* kMouseDown = "mouseDown";
inline constexpr const char* kMouseUp = "mouseUp";
inline constexpr const char* kMouseMove = "mouseMove";
inline constexpr const char* kMouseOver = "mouseOver";
inline constexpr const char* kMouseOut = "mouseOut";
// Unlike the touch names below, the roll, click and releaseOutside texts carry no device prefix.
inline constexpr const char* kRollOver = "rollOver";
inline constexpr const char* kRollOut = "rollOut";
inline constexpr const char* kClick = "click";
inline constexpr const char* kDoubleClick = "doubleClick";
inline constexpr const char* kMouseWheel = "mouseWheel";
inline constexpr const char* kReleaseOutside = "releaseOutside";
// Touch has counterparts for down, move, up, over, out, both rolls and click, but none for
// doubleClick, mouseWheel or releaseOutside.
inline constexpr const char* kTouchBegin = "touchBegin";
inline constexpr const char* kTouchMove = "touchMove";
inline constexpr const char* kTouchEnd = "touchEnd";
inline constexpr const char* kTouchOver = "touchOver";
inline constexpr const char* kTouchOut = "touchOut";
inline constexpr const char* kTouchRollOver = "touchRollOver";
inline constexpr const char* kTouchRollOut = "touchRollOut";
inline constexpr const char* kTouchTap = "touchTap";
inline constexpr const char* kKeyDown = "keyDown";
inline constexpr const char* kKeyUp = "keyUp";
}  // namespace platform::events
