// AesEcb on mbedtls (the web build has no libcrypto, and the page's own
// crypto offers no ECB and answers only asynchronously). Block by block
// with PKCS#7 padding, the same bytes as the desktop's cipher gives.
#include <mbedtls/aes.h>
#include <mbedtls/platform_util.h>

#include "progression/AesEcb.h"

namespace Vey {
namespace {
constexpr size_t kBlock = 16;

struct Context {
  mbedtls_aes_context aes;
  Context() { mbedtls_aes_init(&aes); }
  ~Context() { mbedtls_aes_free(&aes); }
};
}  // namespace

AesEcb::AesEcb(std::string_view key) : key_(key.begin(), key.end()) {
  if (key_.size() != 16 && key_.size() != 24 && key_.size() != 32) {
    mbedtls_platform_zeroize(key_.data(), key_.size());
    throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
  }
}

AesEcb::~AesEcb() { mbedtls_platform_zeroize(key_.data(), key_.size()); }

std::vector<uint8_t> AesEcb::Encrypt(std::span<const uint8_t> plain) const {
  Context c;
  if (mbedtls_aes_setkey_enc(&c.aes, key_.data(), static_cast<unsigned>(key_.size() * 8)) != 0)
    throw std::runtime_error("The cipher could not be set up.");
  const size_t pad = kBlock - plain.size() % kBlock;
  std::vector<uint8_t> out(plain.begin(), plain.end());
  out.insert(out.end(), pad, static_cast<uint8_t>(pad));
  for (size_t i = 0; i < out.size(); i += kBlock)
    mbedtls_aes_crypt_ecb(&c.aes, MBEDTLS_AES_ENCRYPT, out.data() + i, out.data() + i);
  return out;
}

std::vector<uint8_t> AesEcb::Decrypt(std::span<const uint8_t> cipher) const {
  if (cipher.empty() || cipher.size() % kBlock != 0)
    throw CipherError("The input data is not a complete block.");
  Context c;
  if (mbedtls_aes_setkey_dec(&c.aes, key_.data(), static_cast<unsigned>(key_.size() * 8)) != 0)
    throw std::runtime_error("The cipher could not be set up.");
  std::vector<uint8_t> out(cipher.begin(), cipher.end());
  for (size_t i = 0; i < out.size(); i += kBlock)
    mbedtls_aes_crypt_ecb(&c.aes, MBEDTLS_AES_DECRYPT, out.data() + i, out.data() + i);
  // Every padding byte is checked, whatever the first wrong one, so the
  // time taken does not tell where the padding broke.
  const uint8_t pad = out.back();
  unsigned bad = pad == 0 || pad > kBlock;
  for (size_t i = 1; i <= kBlock; ++i) {
    const unsigned inPad = i <= pad;
    bad |= inPad & (out[out.size() - i] != pad);
  }
  if (bad) {
    mbedtls_platform_zeroize(out.data(), out.size());
    throw CipherError("Padding is invalid and cannot be removed.");
  }
  out.resize(out.size() - pad);
  return out;
}

}  // namespace Vey
