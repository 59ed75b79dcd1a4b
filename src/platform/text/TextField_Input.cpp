// Pointer and key input of text fields, from the input layer's default actions.
#include "platform/text/TextField.h"

namespace platform {

void TextField::mouseDefault(MouseEvent&) {}

void TextField::keyDefault(KeyboardEvent&) {}

}  // namespace platform
