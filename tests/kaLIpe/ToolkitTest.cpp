/*
 * Turns values and expected traces into plain text that tests can compare directly. describe()
 * walks lists and records recursively, and argumentRecorder() uses it to log calls into a vector
 * owned by the caller. errorBlock() builds, line by line, the frame that a reported error is
 * expected to trace.
 */
#include "ToolkitTest.h"

#include "kaLIpe/Global/Utf8.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace kaLIpe_test {

using platform::Value;

// Texts are handled first and quoted, so "5" and 5 read differently. The value must not contain
// itself, since the recursion ends only at plain values.
std::string describe(const Value& v) {
  if (v.isText()) return "\"" + v.asText() + "\"";
  if (auto* l = v.ptr<platform::List>()) {
    std::string out = "[";
    for (std::size_t i = 0; i < l->size(); ++i) out += (i ? ", " : "") + describe(l->at(i));
    return out + "]";
  }
  if (auto* r = v.ptr<platform::Record>()) {
    std::string out = "{";
    bool first = true;
    r->map().forEach([&](const std::string& k, const Value& item) {
      out += (first ? "" : ", ") + k + ": " + describe(item);
      first = false;
    });
    return out + "}";
  }
  return v.toText();
}

Value argumentRecorder(std::vector<std::string>& calls) {
  // The vector is captured by reference and must outlive the returned function.
  return Value(platform::Function::make([&calls](const platform::Args& args) {
    std::string line;
    for (const auto& a : args) line += describe(a) + " ";
    calls.push_back(line);
    return Value();
  }));
}

const platform::ClassInfo& SealedRoot::staticClassInfo() {
  static const platform::ClassInfo info("SealedRoot", &Object::staticClassInfo(), "", false);
  return info;
}

std::vector<std::string> errorBlock(const std::string& cls, const std::string& op,
                                    const std::vector<std::string>& lines,
                                    const std::string& reporter) {
  // One body line gives a block of five lines, with the same rule at both ends.
  const std::string rule = kaLIpe::utf8::repeat("—", 54);
  std::vector<std::string> out = {rule, "Erreur dans la fonction " + op + "() de " + cls,
                                  "Erreur provoquée par " + reporter};
  out.insert(out.end(), lines.begin(), lines.end());
  out.push_back(rule);
  return out;
}

}  // namespace kaLIpe_test
