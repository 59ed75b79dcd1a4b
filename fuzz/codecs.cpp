// The codecs that read outside text: the toolkit's symbol, name, query, number, colour and
// time codecs, the runtime's numbers in texts, percent-encoding and the local addresses.
// Reversible codecs give the text back; a local address never leaves the two folders.
#include <cmath>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/UrlCodec.h"
#include "platform/value/Record.h"
#include "support/FuzzRuntime.h"

using platform::Value;

namespace {

// Checks two round trips, symbols and finite numbers. The other calls have their results dropped:
// they only have to cope with the text, both as given and as output of the opposite codec.
void toolkitCodecs(const std::string& text) {
  // Kept to the end of the process: the toolkit's classes go before static objects would.
  static const auto& misc = *new std::shared_ptr<kaLIpe::MiscTools>(kaLIpe::MiscTools::create());
  const Value t(text);
  const std::string symbols = misc->StringToSpecial(t);
  // Holds for any input, so StringToSpecial may not lose or merge characters. The call after it
  // decodes the raw text, which need not be valid symbols.
  fuzz::check(misc->SpecialToString(Value(symbols)) == text,
              "the symbol codec does not give the text back: " + symbols);
  (void)misc->SpecialToString(t);
  for (const bool accents : {false, true}) {
    const std::string name = misc->StringToName(t, accents);
    (void)misc->NameToString(Value(name), accents);
    (void)misc->NameToString(t, accents);
  }
  for (const bool unescape : {false, true}) {
    // The record goes back through ObjectToGet with the same separators and escape setting, but
    // equality with the input is not asked.
    const auto record = misc->GetToObject(t, "&", "=", unescape);
    (void)misc->ObjectToGet(Value(record), "&", "=", unescape);
  }
  (void)misc->GetToObject(t, ";", ":");
  (void)misc->StringToStrings(t);
  (void)misc->NumberInString(t, true);
  (void)misc->NumberInString(t, false);
  (void)misc->NumberToLetter(t);
  (void)misc->HexaToNumber(t);
  (void)misc->ColorToPercent(t);
  const double number = platform::textToNumber(text);
  (void)misc->NumberToHexa(Value(number));
  (void)misc->NumberToLetter(Value(number));
  (void)misc->NumberToTime(Value(number));
  (void)misc->TimeToNumber(t, t, t);
  // NaN never equals itself, so the comparison below would fail for it even after a correct round
  // trip. Infinities are left out as well.
  if (std::isfinite(number)) {
    const std::string written = platform::numberToText(number);
    fuzz::check(platform::textToNumber(written) == number,
                "a number does not read back from its text: " + written);
  }
}

void addresses(const std::string& text) {
  // Encoding comes first, so the decoder gets well-formed input and must return the exact text.
  // The raw text, possibly with broken escapes, is decoded afterwards without a check.
  fuzz::check(platform::percentDecode(platform::percentEncode(text)) == text,
              "percent-encoding does not give the text back");
  (void)platform::percentDecode(text, true);
  const auto pairs = platform::decodeVariables(text);
  // Pairs without a name are dropped before encoding, so the round trip is required only of named
  // ones. For "a=1&=2", only the pair named a would be compared.
  platform::NameValueList named;
  for (const auto& p : pairs)
    if (!p.first.empty()) named.push_back(p);
  fuzz::check(platform::decodeVariables(platform::encodeVariables(named)) == named,
              "variables do not read back from their encoding");
  (void)platform::appendQuery(text, "a=1");
  (void)platform::addressForDisplay(text);
  // The resolver gets two sibling folders under the work folder. Only a result of kind Local is
  // checked, and it must lie inside one of them; other kinds carry no condition here.
  const auto root = fuzz::workDir() / "addresses";
  const platform::AddressResolver resolver(root / "package", root / "storage");
  const auto where = resolver.resolve(text);
  if (where.kind == platform::AddressResolver::Kind::Local)
    fuzz::check(resolver.isInside(where.path),
                "a local address outside both folders: " + where.path.string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Constructed first and so destroyed last: it spans both groups of checks. The runtime it
  // watches is shared by all inputs of the process.
  const fuzz::TraceCheck traces{fuzz::processRuntime()};
  const std::string text(fuzz::textOf(data, size));
  toolkitCodecs(text);
  addresses(text);
  return 0;
}
