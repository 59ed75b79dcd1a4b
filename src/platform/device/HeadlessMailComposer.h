/*
 * The available flag, set at construction or by setAvailable(), decides whether the next compose()
 * is accepted; mails recorded earlier stay when it changes.
 */
#pragma once
// A mail composer without a screen: records each mail it is given.

#include <string>
#include <vector>

#include "platform/device/MailComposer.h"

namespace platform {

class HeadlessMailComposer : public MailComposer {
 public:
  struct Mail {
    std::string to;
    std::string subject;
    std::string body;
    // Compares all three texts exactly, so a test can check a recorded mail against an expected
    // one in a single step.
    bool operator==(const Mail&) const = default;
  };

  explicit HeadlessMailComposer(bool available = true) : available_(available) {}

  bool isAvailable() const override { return available_; }
  bool compose(const std::string& to, const std::string& subject, const std::string& body) override;

  void setAvailable(bool available) { available_ = available; }
  const std::vector<Mail>& mails() const noexcept { return mails_; }

 private:
  bool available_;
  std::vector<Mail> mails_;
};

}  // namespace platform
