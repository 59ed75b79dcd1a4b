/*
 * Each accepted alert goes into shown_ for good; one that waits for a button also goes on the
 * open_ stack, which press() takes from the top. Both ways of answering end in answerLater(), so
 * the caller's function never runs inside show() or press().
 */
#include "platform/device/HeadlessNativeAlert.h"

#include "platform/core/Runtime.h"

namespace platform {

bool HeadlessNativeAlert::show(const std::string& title, const std::string& message,
                               const std::string& button, const std::string& button2,
                               Answer answer) {
  if (!settings_.hasNativeAlerts) return false;
  Shown s{title, message, {button}};
  if (!button2.empty()) s.buttons.push_back(button2);
  const std::size_t buttons = s.buttons.size();
  shown_.push_back(std::move(s));
  const std::string& a = settings_.autoAnswer;
  // The answer must name a button the alert has: "1" with a single button fails 1 < 1, so that
  // alert stays open for press().
  if ((a == "0" || a == "1") && std::stoul(a) < buttons)
    answerLater(std::move(answer), a);
  else
    open_.push_back(Open{buttons, std::move(answer), shown_.size() - 1});
  return true;
}

bool HeadlessNativeAlert::press(const std::string& index) {
  // The text is compared before std::stoul, which would throw on anything that is not a number.
  if (open_.empty() || (index != "0" && index != "1") || std::stoul(index) >= open_.back().buttons)
    return false;
  Answer answer = std::move(open_.back().answer);
  open_.pop_back();
  answerLater(std::move(answer), index);
  return true;
}

void HeadlessNativeAlert::answerLater(Answer answer, const std::string& index) {
  if (!answer) return;
  Runtime::current().loop().post([answer = std::move(answer), index] { answer(index); });
}

}  // namespace platform
