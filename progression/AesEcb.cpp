/*
 * Encrypts and decrypts through OpenSSL's EVP interface. The constructor picks the cipher from the
 * key's length, and both directions go through Run, which sets up a fresh context per call and so
 * carries no state between messages.
 */
#include "progression/AesEcb.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace Vey {
namespace {
struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

std::vector<uint8_t> Run(const EVP_CIPHER* cipher, const std::vector<uint8_t>& key, std::span<const uint8_t> in,
                         bool encrypt) {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("The cipher could not be set up.");
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Padding adds up to one block, so 16 spare bytes are enough: 5 bytes become 16, and 16 become
  // 32.
  std::vector<uint8_t> out(in.size() + 16);
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) {
    // Blocks already deciphered may sit in the buffer when the final step fails, so it is wiped
    // before the throw.
    OPENSSL_cleanse(out.data(), out.size());
    throw CipherError("Padding is invalid and cannot be removed.");
  }
  // Drops the unused tail, which after decryption includes the removed padding.
  out.resize(static_cast<size_t>(n + tail));
  return out;
}
}  // namespace

AesEcb::AesEcb(std::string_view key) : key_(key.begin(), key.end()) {
  switch (key_.size()) {
    case 16: cipher_ = EVP_aes_128_ecb(); break;
    case 24: cipher_ = EVP_aes_192_ecb(); break;
    case 32: cipher_ = EVP_aes_256_ecb(); break;
    default:
      // A constructor that throws never gets its destructor run, so the key copy is wiped here.
      OPENSSL_cleanse(key_.data(), key_.size());
      throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
  }
}

AesEcb::~AesEcb() { OPENSSL_cleanse(key_.data(), key_.size()); }

std::vector<uint8_t> AesEcb::Encrypt(std::span<const uint8_t> plain) const {
  return Run(static_cast<const EVP_CIPHER*>(cipher_), key_, plain, true);
}

std::vector<uint8_t> AesEcb::Decrypt(std::span<const uint8_t> cipher) const {
  // Even an empty text encrypts to one full block, so empty input cannot be a message.
  if (cipher.empty() || cipher.size() % 16 != 0)
    throw CipherError("The input data is not a complete block.");
  return Run(static_cast<const EVP_CIPHER*>(cipher_), key_, cipher, false);
}

}  // namespace Vey
