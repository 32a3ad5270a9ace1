// AES in counter mode with the all-zero initial counter block: every CDN object is encrypted on
// its own with the key stream starting at its first byte. Decryption and encryption are the same.
#pragma once

#include "Io.h"

#include <memory>
#include <string>

namespace fetchrelay::utils {

// The key stream of one object, applied in place piece by piece.
class AesCtr
{
public:
    // `keyHex`: 32, 48 or 64 hex digits (AES-128, -192, -256).
    static Result<std::unique_ptr<AesCtr>> create(const std::string &keyHex);
    ~AesCtr();

    void apply(char *data, std::size_t len);

private:
    AesCtr() = default;
    struct Cipher;
    std::unique_ptr<Cipher> m_cipher;
};

// A reader that yields `r`'s bytes decrypted; `r`'s errors and end pass through. Fails before
// any cipher is made on a key that is not hex, and on a key of another length.
Result<std::unique_ptr<io::ReadCloser>> AesDecryptReader(std::unique_ptr<io::ReadCloser> r,
                                                         const std::string &key);

} // namespace fetchrelay::utils
