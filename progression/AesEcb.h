#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Vey {

// Raised when ciphertext cannot be deciphered: not a whole number of blocks,
// or the last block does not end in valid PKCS#7 padding (a wrong key or a
// damaged message, in all but rare cases).
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// AES (128-bit block) in ECB mode with PKCS#7 padding and no IV: the same
// text under the same key always gives the same bytes. The key is the UTF-8
// text's bytes as they stand (16, 24 or 32 of them: AES-128/192/256). The key
// bytes are held only by this object and wiped when it goes; no message of
// it ever contains them.
class AesEcb {
 public:
  // Throws std::invalid_argument for a key that is not 16, 24 or 32 bytes.
  explicit AesEcb(std::string_view key);
  ~AesEcb();
  AesEcb(const AesEcb&) = delete;
  AesEcb& operator=(const AesEcb&) = delete;

  // Always a whole number of blocks, one to sixteen bytes longer than `plain`.
  std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
  // Throws CipherError (see above).
  std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher) const;

 private:
  std::vector<uint8_t> key_;
  [[maybe_unused]] const void* cipher_ = nullptr;  // the library's cipher description (desktop)
};

}  // namespace Vey
