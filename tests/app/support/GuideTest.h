#pragma once
// The real guide started on the headless host, on the loopback demo board: the board
// server on a free port serving a copy of the built demo board (its own address wherever
// the board names its own), the package folder holding the shipped data (linked, or
// copied when a test changes a file), a fresh storage folder and the virtual clock. Tests script
// gestures through host(), answer alerts through alerts() and take snapshots.

#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGuide.h"
#include "platform/net/BoardFixture.h"

namespace app_test {

class GuideTest : public testing_support::BoardTest {
 protected:
  GuideTest();
  ~GuideTest() override;

  // Copies the shipped data instead of linking it, so that the test may change its files
  // (before start()).
  void copyPackage();
  std::filesystem::path packageFile(const std::string& relative);
  void writePackageFile(const std::string& relative, const std::string& text);
  void removePackageFile(const std::string& relative);

  // A fresh runtime on fresh folders for the next start of a table of cases.
  void restartWithBoard();
  // The guide ended and a fresh runtime on the same folders: the next start finds what
  // the last run stored.
  void restartKeepingStorage();
  // Starts the guide at that size (a phone by default), online or not.
  void start(int width = 375, int height = 667, bool online = true);
  // Starts it with that language stored ("" for none) and runs until the first screen is
  // active.
  void startIn(const std::string& language, int width, int height);
  orv::HeadlessGuide& guide() { return *guide_; }
  // Real time a frame waits for the network's replies (set before start()); a short wait
  // lets frames run while a slow reply arrives.
  double networkWaitMs = 3000;
  orv::ORVCore& core();
  // Frames until loading reaches the progress (or maxFrames); answers whether it did.
  bool runUntilProgress(double progress, int maxFrames = 300);
  // Frames until the splash has left and the first scene is active.
  bool runUntilStarted(int maxFrames = 300);

 private:
  std::unique_ptr<orv::HeadlessGuide> guide_;
  bool copied_ = false;
};

}  // namespace app_test
