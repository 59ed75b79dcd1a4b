/*
 * Writes the title, score and visibility of the inner header's fields, reaching each by its path
 * of child names. The header is read again on each call, so no clip is kept that a rebuilt header
 * would leave behind.
 */
#include "ORVrun/scenes/StepBars.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/StepTools.h"
#include "kaLIpe/Global/Values.h"

namespace orv::stepbars {

namespace {
Value inner() {
  return kaLIpe::readMember(ORVHeader::intern(), "header");
}
}  // namespace

void changeTitle(const std::string& text) {
  stepui::setText(clipValueAt(inner(), {"_Info", "_Text", "_Text"}), text);
}

void displayScoreMode(bool state) {
  // Time and score change together; the rest of the zone is left alone.
  for (const char* name : {"_Time", "_Score"})
    stepui::show(clipValueAt(inner(), {"_Game", "_Info", name}), state);
}

void applyScoreText(double score) {
  stepui::setText(clipValueAt(inner(), {"_Game", "_Info", "_Score", "_Text"}),
                  platform::numberToText(score));
}

void applyTimeText(double) {}

Value timeField() {
  return clipValueAt(inner(), {"_Game", "_Info", "_Time", "_Text"});
}

}  // namespace orv::stepbars
