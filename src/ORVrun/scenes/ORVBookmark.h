#pragma once
// The bookmark scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVBookmark : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVBookmark)
 public:
  std::string name() const override { return "bookmark"; }
  std::string classSection() const override { return "SectionBookmark"; }

  // ---- The bookmark store, kept under "listBookmark" (ORVBookmark_Store.cpp) ----
  // Appends {way, step, page, image, param} unless the same way, step and page is there.
  static void addBookmark(const std::string& way, const std::string& step, double page = 0,
                          const std::string& image = "",
                          const platform::Value& param = platform::Value());
  static void removeBookmark(const std::string& way, const std::string& step, double page = 0);
  // The index of the bookmark, or -1.
  static int isBookmarked(const std::string& way, const std::string& step, double page = 0);

 protected:
  std::string traceLabel() const override { return "> BOOKMARK"; }
};

}  // namespace orv
