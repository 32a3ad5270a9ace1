// Ciphers and digests chosen by an algorithm number, over the library's own OpenSSL context.
//
//   1 RC4 (key fitted to 16 bytes)       7 DES-ECB
//   2 RC2-ECB    3 CAST5-ECB             8 AES-128-CBC    9 AES-256-CBC (IV of 16 bytes)
//   4 AES-128-ECB  5 AES-192-ECB  6 AES-256-ECB
//  10 MD4   11 MD5   12 SHA-1 (Encrypt gives the raw digest; Decrypt is always false)
//
// Block ciphers pad with PKCS#7 unless padding is switched on with the value 0. A key (or CBC
// IV) shorter than the cipher's makes the operation fail. Objects belong to one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qbase {

class ISymmetricEncryptMethod
{
public:
    virtual ~ISymmetricEncryptMethod() = default;

    virtual int GetType() const = 0;
    virtual void SetKey(const std::string &key) = 0;
    virtual std::string GetKey() const = 0;
    virtual void SetIV(const std::string &iv) = 0;
    virtual std::string GetIV() const = 0;
    // With `enable`, `value` is applied to the cipher: 0 no block padding, other values PKCS#7.
    virtual void SetPadding(bool enable, int value) = 0;
    virtual void SetPaddingValue(int value) = 0;

    // Each clears `out` first and returns whether the whole operation succeeded (on failure `out`
    // holds what was produced before it).
    virtual bool Encrypt(const void *data, std::int32_t size, std::string &out) = 0;
    bool Encrypt(const std::string &in, std::string &out);
    bool Encrypt(std::string &in_out);
    virtual bool Decrypt(const void *data, std::int32_t size, std::string &out) = 0;
    bool Decrypt(const std::string &in, std::string &out);
    bool Decrypt(std::string &in_out);
};

// A new object for `algorithm`; empty for a number outside 1 to 12.
std::shared_ptr<ISymmetricEncryptMethod> CreateSymmetricEncrypt(int algorithm);

// Brings `key` to `length` bytes: a key under 16 bytes becomes its MD5 digest; while shorter than
// a length above 16 it becomes its lower-case hex text; a longer key is cut.
void FitKeyLength(std::size_t length, std::string &key);

// `out` becomes the 16-byte MD5 digest of the bytes.
void MD5Digest(const void *data, std::size_t size, std::string &out);

} // namespace qbase
