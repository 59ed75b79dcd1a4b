#pragma once
// What the search, bookmark, settings and credits screens ask of the bars and of the
// circuit screen's contest mode.

#include <string>

namespace orv::screen_calls {

// The inner header for the scene, sliding in, with its title; the return and home buttons
// hidden or shown (also when the inner face is already open: its title then changes).
void openInnerHeader(const std::string& scene, const std::string& title, bool hideButtons = false);
// The contest zone hidden whole: its mode buttons and profile belong to the circuit.
void hideContestZone();
// The step screen was entered from the bookmarks (the header's return comes back there).
void setBookmarkMode(bool state);
// The home header's title.
void setHomeTitle(const std::string& title);
// Takes the web view's close bar off the screen when it is there.
void hideWebviewBar();
// The contest mode forgets its current profile and logs out.
void logOutContest();
// The circuit screen reads its next circuit afresh.
void forgetCircuit();

}  // namespace orv::screen_calls
