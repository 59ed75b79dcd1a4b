// The stored form of values on any text, and the plain form beside it: whatever reads
// writes again, and what is written reads back as the same text.
#include <string>

#include "platform/value/Json.h"
#include "support/FuzzRuntime.h"

using platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input;
  const std::string_view text = fuzz::textOf(data, size);

  const Json::Parsed stored = Json::fromStored(text);
  if (stored.ok()) {
    const Json::Written first = Json::toStored(stored.value);
    fuzz::check(first.complete(), "a stored value read back cannot be written: " +
                                      (first.problems.empty() ? "" : first.problems[0]));
    // The input itself is not compared with `first.text`, because the same value can be spelled
    // with other spacing or escapes. The first writing sets the reference, and reading and writing
    // it once more must give it back byte for byte.
    const Json::Parsed again = Json::fromStored(first.text);
    fuzz::check(again.ok(),
                "the stored form written does not read: " + again.error + "\n" + first.text);
    const std::string second = Json::toStored(again.value).text;
    fuzz::check(second == first.text,
                "the stored form changes on a second pass:\n" + first.text + "\n" + second);
  } else {
    // An offset equal to the size is allowed, for a failure at the very end of the text: with 5
    // bytes, 0 to 5 pass and 6 aborts.
    fuzz::check(stored.offset <= size, "stored form: failure offset past the text");
  }

  // Runs whatever became of the stored form, as a text refused by one reader may still be read by
  // the other.
  const Json::Parsed plain = Json::parse(text);
  if (plain.ok()) {
    const std::string written = Json::stringify(plain.value);
    const Json::Parsed again = Json::parse(written);
    fuzz::check(again.ok(), "plain JSON written does not read: " + again.error + "\n" + written);
    fuzz::check(Json::stringify(again.value) == written,
                "plain JSON changes on a second pass:\n" + written);
  } else {
    fuzz::check(plain.offset <= size, "plain form: failure offset past the text");
  }
  return 0;
}
