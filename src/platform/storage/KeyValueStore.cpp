/*
 * Keeps one JSON file per key, made of a header with the encoded key, the value and a closing
 * brace. The file name comes from the key, but the header decides whose store it is: write refuses
 * a file that holds another key, and read, contains and remove treat such a file as no store.
 * Header and file name use the same encoding, so a change to it makes existing stores unreachable.
 */
#include "platform/storage/KeyValueStore.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/storage/Printable.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"

namespace platform {

namespace {

// A cut name has at most 100 + 1 + 16 = 117 characters before its extension, within this limit.
constexpr std::size_t kLongestName = 120;  // encoded key length kept whole
constexpr std::size_t kCutName = 100;      // what a longer one keeps before its hash
constexpr char kHex[] = "0123456789ABCDEF";
// Also tells a store from other content, so header and write must share this exact text.
constexpr std::string_view kHeadStart = R"({"format":1,"key":")";

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// XORs in each byte, then multiplies modulo 2^64. The result is part of file names: with other
// constants, stores of long keys would no longer be found.
std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The first bytes of a file; empty when it cannot be read.
std::string firstBytes(const std::filesystem::path& file, std::size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string out(n, '\0');
  in.read(out.data(), static_cast<std::streamsize>(n));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

}  // namespace

KeyValueStore::KeyValueStore()
    : KeyValueStore(Runtime::current().settings().storageDir / "store") {}

KeyValueStore::KeyValueStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  // Leftovers of writes cut short by a crash.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (AtomicFile::isTemp(entry.path())) std::filesystem::remove(entry.path(), ec);
}

std::string KeyValueStore::encodeKey(std::string_view key) {
  // No other key encodes to a lone "%", since elsewhere two hex digits follow it. "a/b" becomes
  // "a%2Fb".
  if (key.empty()) return "%";
  std::string out;
  out.reserve(key.size());
  for (unsigned char c : key) {
    if (keptAsIs(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::filesystem::path KeyValueStore::fileFor(std::string_view key) const {
  std::string name = encodeKey(key);
  if (name.size() > kLongestName) {
    // With "%" at index 99 the cut moves to 99, at index 98 to 98; at index 97 the triple ends
    // exactly at the cut and stays whole.
    std::size_t cut = kCutName;
    // Never split a %XX triple.
    if (name[cut - 1] == '%')
      cut -= 1;
    else if (name[cut - 2] == '%')
      cut -= 2;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
    // encodeKey never produces "~", so a cut name cannot equal a whole one.
    name = name.substr(0, cut) + "~" + hash;
  }
  return folder_ / (name + ".json");
}

// The encoded key needs no JSON escaping. Its closing quote keeps key "a" from matching the file
// of "ab".
std::string KeyValueStore::header(std::string_view key) {
  return std::string(kHeadStart) + encodeKey(key) + R"(","value":)";
}

bool KeyValueStore::holdsKey(const std::filesystem::path& file, std::string_view key) {
  const std::string head = header(key);
  return firstBytes(file, head.size()) == head;
}

void KeyValueStore::trace(const std::string& line) const {
  if (Runtime* rt = Runtime::currentOrNull()) rt->trace().write("KeyValueStore: " + line);
}

bool KeyValueStore::write(std::string_view key, const Value& value) {
  const std::filesystem::path file = fileFor(key);
  const std::string head = header(key);
  // A cut name, or a folder that ignores letter case, may give two keys one file: the
  // first key keeps it.
  const std::string start = firstBytes(file, head.size());
  // An absent file, or one that does not begin like a store, passes this test and is written over.
  if (start != head && start.rfind(kHeadStart, 0) == 0) {
    trace("cannot write \"" + printable(key) + "\": its file holds another key");
    return false;
  }
  std::string error;
  const Json::Written stored = Json::toStored(value);
  for (const auto& problem : stored.problems) trace("\"" + printable(key) + "\": " + problem);
  // The brace closes the record that the header opens.
  if (!AtomicFile::write(file, head + stored.text + "}", error, hook_)) {
    trace("cannot write \"" + printable(key) + "\": " + error);
    return false;
  }
  return true;
}

Value KeyValueStore::read(std::string_view key) const {
  std::string text, error;
  switch (AtomicFile::read(fileFor(key), text, error)) {
    case AtomicFile::ReadStatus::Absent:
      return Value();
    case AtomicFile::ReadStatus::Failed:
      trace("cannot read \"" + printable(key) + "\": " + error);
      return Value();
    case AtomicFile::ReadStatus::Ok:
      break;
  }
  if (text.rfind(header(key), 0) != 0) return Value();  // another key's store
  Json::Parsed parsed = Json::fromStored(text);
  auto* record = parsed.value.ptr<Record>();
  if (!parsed.ok() || !record) {
    trace("cannot read \"" + printable(key) +
          "\": " + (parsed.ok() ? "not a store" : parsed.error));
    return Value();
  }
  return record->at("value");
}

bool KeyValueStore::contains(std::string_view key) const {
  return holdsKey(fileFor(key), key);
}

bool KeyValueStore::remove(std::string_view key) {
  // The header check keeps another key's file from being deleted when both keys lead to it.
  if (!contains(key)) return false;
  std::error_code ec;
  if (!std::filesystem::remove(fileFor(key), ec)) {
    trace("cannot remove \"" + printable(key) + "\": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace platform
