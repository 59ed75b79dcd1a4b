/*
 * Answers with the rating prompt held by the current runtime, adding a headless one when the
 * lookup comes back null.
 */
#include "platform/device/RatingPrompt.h"

#include "platform/core/Runtime.h"
#include "platform/device/HeadlessRatingPrompt.h"

namespace platform {

RatingPrompt& RatingPrompt::current() {
  Runtime& rt = Runtime::current();
  if (RatingPrompt* p = rt.find<RatingPrompt>()) return *p;
  return rt.add<RatingPrompt>(std::make_shared<HeadlessRatingPrompt>());
}

}  // namespace platform
