#pragma once
// The I/O error of a load: the message, the HTTP status when one was received (also its
// errorID), and the kind of failure ("status", "connect", "timeout", "truncated",
// "dropped", "badAddress", "notFound", "refused", "failed").

#include "platform/core/Event.h"
#include "platform/net/HttpTypes.h"

namespace platform {

class IoErrorEvent : public ErrorEvent {
  PLATFORM_OBJECT(IoErrorEvent)
 public:
  explicit IoErrorEvent(const HttpError& error)
      : ErrorEvent(events::kIoError, error.message, error.status),
        status(error.status),
        kind(error.kind) {}
  int status;
  HttpErrorKind kind;
};

}  // namespace platform
