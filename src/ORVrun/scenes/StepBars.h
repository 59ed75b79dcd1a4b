#pragma once
// The header bar operations the step screen and the contest use, in one place until the
// header bar offers them all.

#include <string>

#include "platform/value/Value.h"

namespace orv::stepbars {

using platform::Value;

// The inner face's title (plain text).
void changeTitle(const std::string& text);
// The contest zone's time and score fields shown or hidden.
void displayScoreMode(bool state);
void applyScoreText(double score);
void applyTimeText(double frames);
// The text field of the contest zone's time (the quiz writes its clock there).
Value timeField();

}  // namespace orv::stepbars
