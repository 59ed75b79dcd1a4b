#pragma once
// The guide in a window, as a program:
//   guide [--size WxH | --device phone|tablet] [--board URL] [--demo]
//         [--frames N [--screenshot FILE]]
// It runs until the window is closed, or for N frames, then writes the window's pixels to
// FILE. The board's server is --board, else $GUIDE_BOARD_URL, else the address data.xml
// names; the connectivity probe asks the board's server. --demo shows the hosts' demo
// scene instead of the guide.

namespace guide_app {

int runWindow(int argc, char** argv);

}  // namespace guide_app
