/*
 * Hashes the text through OpenSSL's EVP interface and spells the digest in hexadecimal.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/core/Runtime.h"

namespace platform {

std::string md5Hex(std::string_view text) {
  // The smart pointer frees the context on both the success and failure paths.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) {
    // Failure gives an empty string, which callers can tell from a digest.
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write("md5Hex: the digest is not available");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High four bits first: byte 0x3A becomes "3a".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

}  // namespace platform
