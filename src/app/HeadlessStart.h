#pragma once
// The guide on the headless host, as a program:
//   guide --headless [--size WxH | --device phone|tablet] [--frames N] [--shot N:FILE]... [--out
//   FILE] [--board URL] [--tap N:X,Y]... [--answer 0|1]
// It runs N frames (150 by default) on the virtual clock, writing a PNG of the stage after
// each frame named by --shot and after the last one with --out. A --tap touches the stage
// at that point (in pixels) at frame N; with --answer every alert is answered with that
// button. The board's server is
// --board, else $GUIDE_BOARD_URL, else the address data.xml names.

namespace guide_app {

int runHeadless(int argc, char** argv);

}  // namespace guide_app
