#pragma once
// The kind and content of a value, nested, as one text ("{a=n:1,b=[t:'x',u]}"): two
// values with the same shape read the same in every kind test.

#include <string>

#include "platform/value/Value.h"

namespace testing_support {

std::string shape(const platform::Value& v);

}  // namespace testing_support
