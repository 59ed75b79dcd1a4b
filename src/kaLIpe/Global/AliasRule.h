#pragma once
// The toolkit's lower-case alias fields: every public operation is also reached under its
// name with a lower-case first letter, except for a few fixed names and the operations
// that have no alias at all.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kaLIpe {

// The alias names of an operation (usually one; none for the operations without alias and
// for names already beginning in lower case).
std::vector<std::string> aliasFields(std::string_view operation);

// The aliases that do not follow the lower-case rule: {alias, operation}.
const std::vector<std::pair<std::string, std::string>>& aliasExceptions();
// The operations that have no alias field.
const std::vector<std::string>& operationsWithoutAlias();

}  // namespace kaLIpe
