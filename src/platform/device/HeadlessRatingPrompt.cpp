/*
 * Moves a prompt from created to on screen to answered; show() before create() does nothing, and
 * one answer closes the prompt however often it was shown.
 */
#include "platform/device/HeadlessRatingPrompt.h"

#include "platform/core/Runtime.h"

namespace platform {

void HeadlessRatingPrompt::create(const std::string& storeAppId, const std::string& title,
                                  const std::string& message) {
  if (!supported_) return;
  created_ = true;
  storeAppId_ = storeAppId;
  title_ = title;
  message_ = message;
}

void HeadlessRatingPrompt::show() {
  if (!created_) return;
  ++shown_;
  onScreen_ = true;
}

bool HeadlessRatingPrompt::answer(Answer a) {
  if (!onScreen_) return false;
  onScreen_ = false;
  // The listener is copied now, so replacing it before the later turn does not change who gets
  // this answer.
  if (AnswerListener l = answerListener_) Runtime::current().loop().post([l, a] { l(a); });
  return true;
}

}  // namespace platform
