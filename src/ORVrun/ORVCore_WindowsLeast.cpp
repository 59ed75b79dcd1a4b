// Until the window manager is there: no window records are prepared.
#include "ORVrun/ORVCore.h"

namespace orv {

void ORVCore::prepareWindows() {}

}  // namespace orv
