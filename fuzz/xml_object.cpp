// The toolkit's XML object on any text: the conversion, the attribute lifting, the XML list
// and the way back to XML. (The XML written from an object need not read again: an
// element's key may be its "name" attribute, any text, written as a tag as it stands.)
#include <string>

#include "kaLIpe/Link/PaperTools.h"
#include "support/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TraceCheck traces{fuzz::processRuntime()};
  // Kept to the end of the process: the toolkit's classes go before static objects would.
  static const auto& paper = *new std::shared_ptr<kaLIpe::PaperTools>(kaLIpe::PaperTools::create());
  const platform::Value text(std::string(fuzz::textOf(data, size)));
  std::string error;
  const platform::Value object = paper->XMLToObject(text, "", &error);
  if (!error.empty()) return 0;
  fuzz::check(object.isObject(), "a document read without error gives no object");
  std::string listError;
  (void)paper->XMLToArray(text, &listError);
  fuzz::check(listError.empty(), "the XML list fails where the object did not: " + listError);
  const platform::Value lifted = paper->XMLSmooth(object);
  (void)paper->ObjectToXML(object);
  (void)paper->ObjectToXML(lifted);
  return 0;
}
