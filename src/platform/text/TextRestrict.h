#pragma once
// The characters a user may type into an input field: "A-Z0-9" lists ranges, "^"
// switches the characters after it to excluded (a leading "^" allows everything but
// them), "\" escapes "-", "^" and "\". The last item that names a character decides.
// A character that is refused but whose other case is allowed is typed in that case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextRestrict {
 public:
  TextRestrict() = default;  // no restriction
  explicit TextRestrict(std::optional<std::string> spec);

  const std::optional<std::string>& spec() const noexcept { return spec_; }
  bool allows(char32_t c) const;
  // The character as typed, its other case, or nothing.
  std::optional<char32_t> filter(char32_t c) const;

 private:
  struct Item {
    char32_t from, to;
    bool include;
  };
  std::optional<std::string> spec_;
  std::vector<Item> items_;
  bool startsExcluding_ = false;
};

}  // namespace platform
