/*
 * Checks md5Hex against known digests of empty, ASCII and multi-byte text, and checks that it
 * hashes bytes by the given length instead of stopping at a NUL.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Md5.h"

using platform::md5Hex;

TEST(Md5Test, KnownVectorsOverUtf8Bytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"é", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
      {"Étape à Montréal — 日本", "8660741af9b4d6abfff14ec8ed1f3726"},
  };
  for (const auto& [text, hex] : cases) EXPECT_EQ(md5Hex(text), hex) << text;
  // Bytes after a NUL count too.
  EXPECT_EQ(md5Hex(std::string_view("a\0b", 3)), md5Hex(std::string("a\0b", 3)));
  // With length 3 the NUL and b are hashed as well.
  EXPECT_NE(md5Hex(std::string_view("a\0b", 3)), md5Hex("a"));
}
