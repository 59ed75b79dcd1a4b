#pragma once
// The header and footer bar operations the home and circuit screens use that the bars
// do not offer yet; each forwards to the bar once the bar has it.

#include <string>

#include "platform/value/Value.h"

namespace orv::bars {

using platform::Value;

// The home title clip over the banner (a DesignHeaderHomeText).
Value& homeTitle();
// The step screen was entered from the bookmarks.
bool& isBookmarkMode();
// Opens the inner face with a title {text, hideButtons}, or changes its title.
void openMode(const std::string& scene, bool transition, const Value& param);
void changeMode(const Value& param);
void displayScoreMode(bool state);
void displayScoreUser(bool state);
void applyUserText(const std::string& name);
void applyScoreText(double score);
void applyTimeText(double frames);
// Hides the web view's close bar.
void hideWebviewHeader();
// The footer gets this button too at its next change.
void addButtonNext(const std::string& name, const std::string& position, const std::string& state,
                   const std::string& method);

}  // namespace orv::bars
