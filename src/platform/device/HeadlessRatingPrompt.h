#pragma once
// The rating prompt without a store: creation and showings are recorded; a test answers
// a prompt that was shown.

#include "platform/device/RatingPrompt.h"

namespace platform {

class HeadlessRatingPrompt : public RatingPrompt {
 public:
  explicit HeadlessRatingPrompt(bool supported = true) : supported_(supported) {}

  bool isSupported() const override { return supported_; }
  void create(const std::string& storeAppId, const std::string& title,
              const std::string& message) override;
  bool created() const override { return created_; }
  void show() override;

  const std::string& storeAppId() const noexcept { return storeAppId_; }
  const std::string& title() const noexcept { return title_; }
  const std::string& message() const noexcept { return message_; }
  int shownCount() const noexcept { return shown_; }
  // Answers the prompt on screen (on a later turn); false when none is shown.
  bool answer(Answer a);

 private:
  bool supported_;
  bool created_ = false;
  bool onScreen_ = false;
  int shown_ = 0;
  std::string storeAppId_, title_, message_;
};

}  // namespace platform
