#pragma once
// The bookmarks: the store of bookmarked pages, kept under "listBookmark", and the screen
// that lists them (a picture, the circuit's title and the page's title per line; a tap
// opens the page; a still press of 30 frames shows each line's delete button).
//
// Files: ORVBookmark.cpp (the screen's set-up, opening and closing), ORVBookmark_Store.cpp
// (the store), ORVBookmark_Lines.cpp (the lines, their taps and the delete mode).

#include <vector>

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVBookmark : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVBookmark)
 public:
  std::string name() const override { return "bookmark"; }
  std::string classSection() const override { return "SectionBookmark"; }

  // ---- The store: records {way, step, page, image, param}; two records are one bookmark
  //      when their way, step and page are equal ----
  // The bookmarks in the order they were added (read from storage at set-up).
  static platform::Value& listBookmark();
  // Appends the record unless the same way, step and page is there; stores the list.
  static void addBookmark(const std::string& way, const std::string& step, double page = 0,
                          const std::string& image = "",
                          const platform::Value& param = platform::Value());
  // Removes the first record with the same way, step and page; stores the list.
  static void removeBookmark(const std::string& way, const std::string& step, double page = 0);
  // Every record ("") or every record of that circuit, one by one through removeBookmark.
  static void removeAllBookmark(const std::string& way = "");
  // The index of the bookmark, or -1.
  static int isBookmarked(const std::string& way, const std::string& step, double page = 0);
  // Reads the list from storage (an absent or broken value reads as none).
  static void readStore();

  // ---- The screen ----
  // The lines shown, in list order.
  static std::vector<platform::Value>& listStep();
  // Rebuilds the lines from the store.
  void applyList();
  // Places the lines: one column on a phone, two on a tablet.
  static void applyListPosition();
  void defineLoad() override;
  void loopGlobal() override;

  // The lines show their delete buttons.
  bool isDeleteMode = false;
  // The press that may turn the delete mode on: active, frames left, frames needed.
  struct PressRecord {
    bool active = false;
    int time = 0;
    int max = 30;
  };
  PressRecord dataPressList;
  // The list, its mask and the ground behind them.
  platform::Value listScroll = platform::Value::null();
  platform::Value maskScroll = platform::Value::null();
  platform::Value contain = platform::Value::null();

 protected:
  std::string traceLabel() const override { return "> BOOKMARK"; }
  void defineValuesBeforeLoad() override;
  void defineEvents() override;
  void defineClose() override;

 private:
  void downLine(const platform::Value& line, const platform::Value& event);
  void downLineDelete(const platform::Value& line);
  void downPressList();
  void upPresslist();
  void loopPressList();
  void showDeleteButtons(bool state);
  void clearLines();
  // The press that turned the delete mode on: its release does nothing else.
  bool pressSwitchedMode_ = false;
};

}  // namespace orv
