#pragma once
// Percent-encoding of addresses and of URL-encoded variables ("a=1&b=x%20y").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using NameValueList = std::vector<std::pair<std::string, std::string>>;

// Every byte but the unreserved ones (letters, digits, "-", "_", ".", "~") as %XX.
std::string percentEncode(std::string_view text);
// %XX sequences back to bytes; with `plusIsSpace`, "+" too. A malformed escape stays as is.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);

// "name=value" pairs, both encoded, joined by "&", in the list's order.
std::string encodeVariables(const NameValueList& variables);
// The inverse: pairs split at "&" and the first "=", "+" read as a blank; empty pieces skipped.
NameValueList decodeVariables(std::string_view text);

// Joins a query to an address: "?" when the address has none yet, "&" otherwise.
std::string appendQuery(std::string_view url, std::string_view query);

// The address without its query and fragment, and without any user:password part:
// what traces and error messages show of an address.
std::string addressForDisplay(std::string_view url);

}  // namespace platform
