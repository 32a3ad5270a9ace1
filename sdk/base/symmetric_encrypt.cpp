#include "symmetric_encrypt.h"

#include "crypto_library.h"
#include "encoding.h"

#include <openssl/evp.h>

#include <vector>

namespace qbase {
namespace {

struct Algorithm
{
    enum Kind { Stream, Block, Hash } kind;
    const char *name;
    std::size_t key_size;
    std::size_t iv_size;
};

const Algorithm kAlgorithms[] = {
    {Algorithm::Stream, "RC4", 16, 0},
    {Algorithm::Block, "RC2-ECB", 16, 0},
    {Algorithm::Block, "CAST5-ECB", 16, 0},
    {Algorithm::Block, "AES-128-ECB", 16, 0},
    {Algorithm::Block, "AES-192-ECB", 24, 0},
    {Algorithm::Block, "AES-256-ECB", 32, 0},
    {Algorithm::Block, "DES-ECB", 8, 0},
    {Algorithm::Block, "AES-128-CBC", 16, 16},
    {Algorithm::Block, "AES-256-CBC", 32, 16},
    {Algorithm::Hash, "MD4", 0, 0},
    {Algorithm::Hash, "MD5", 0, 0},
    {Algorithm::Hash, "SHA1", 0, 0},
};

struct CipherFree
{
    void operator()(EVP_CIPHER *cipher) const { EVP_CIPHER_free(cipher); }
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
    void operator()(EVP_MD *digest) const { EVP_MD_free(digest); }
};
template<typename T>
using Owned = std::unique_ptr<T, CipherFree>;

// The digest of the bytes by the named algorithm; false when it is not available.
bool Digest(const char *name, const void *data, std::size_t size, std::string &out)
{
    out.clear();
    const Owned<EVP_MD> digest(EVP_MD_fetch(CryptoLibrary(), name, nullptr));
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!digest || !EVP_Digest(data, size, value, &length, digest.get(), nullptr))
        return false;
    out.assign(reinterpret_cast<const char *>(value), length);
    return true;
}

class SymmetricEncryptBase : public ISymmetricEncryptMethod
{
public:
    SymmetricEncryptBase(int type, const Algorithm &algorithm)
        : m_type(type)
        , m_algorithm(algorithm)
    {}

    int GetType() const override { return m_type; }
    void SetKey(const std::string &key) override { m_key = key; }
    std::string GetKey() const override { return m_key; }
    void SetIV(const std::string &iv) override { m_iv = iv; }
    std::string GetIV() const override { return m_iv; }
    void SetPadding(bool enable, int value) override
    {
        m_padding = enable;
        m_paddingValue = value;
    }
    void SetPaddingValue(int value) override { m_paddingValue = value; }

protected:
    // One pass of the row's cipher over the bytes, appended to `out`.
    bool Transform(bool encrypt, const void *data, std::int32_t size, std::string &out)
    {
        out.clear();
        if (size < 0 || m_key.size() < m_algorithm.key_size || m_iv.size() < m_algorithm.iv_size)
            return false;
        const Owned<EVP_CIPHER> cipher(
            EVP_CIPHER_fetch(CryptoLibrary(), m_algorithm.name, nullptr));
        const Owned<EVP_CIPHER_CTX> context(EVP_CIPHER_CTX_new());
        const auto *key = reinterpret_cast<const unsigned char *>(m_key.data());
        const auto *iv
            = m_iv.empty() ? nullptr : reinterpret_cast<const unsigned char *>(m_iv.data());
        if (!cipher || !context
            || !EVP_CipherInit_ex2(context.get(), cipher.get(), key, iv, encrypt ? 1 : 0, nullptr))
            return false;
        if (m_padding && !EVP_CIPHER_CTX_set_padding(context.get(), m_paddingValue))
            return false;
        std::vector<unsigned char> buffer(std::size_t(size) + EVP_MAX_BLOCK_LENGTH);
        int written = 0;
        if (!EVP_CipherUpdate(context.get(), buffer.data(), &written,
                              static_cast<const unsigned char *>(data), size))
            return false;
        out.append(reinterpret_cast<const char *>(buffer.data()), std::size_t(written));
        int final = 0;
        if (!EVP_CipherFinal_ex(context.get(), buffer.data(), &final))
            return false;
        out.append(reinterpret_cast<const char *>(buffer.data()), std::size_t(final));
        return true;
    }

    const int m_type;
    const Algorithm &m_algorithm;
    std::string m_key;
    std::string m_iv;
    bool m_padding = false;
    int m_paddingValue = 0;
};

class SymmetricEncryptImp_Block : public SymmetricEncryptBase
{
public:
    using SymmetricEncryptBase::SymmetricEncryptBase;
    bool Encrypt(const void *data, std::int32_t size, std::string &out) override
    {
        return Transform(true, data, size, out);
    }
    bool Decrypt(const void *data, std::int32_t size, std::string &out) override
    {
        return Transform(false, data, size, out);
    }
};

// RC4: the same transformation both ways, with the stored key fitted first.
class SymmetricEncryptImp_Stream : public SymmetricEncryptBase
{
public:
    using SymmetricEncryptBase::SymmetricEncryptBase;
    bool Encrypt(const void *data, std::int32_t size, std::string &out) override
    {
        out.clear();
        if (size == 0)
            return true;
        FitKeyLength(m_algorithm.key_size, m_key);
        return Transform(true, data, size, out);
    }
    bool Decrypt(const void *data, std::int32_t size, std::string &out) override
    {
        return Encrypt(data, size, out);
    }
};

class SymmetricEncryptImp_Hash : public SymmetricEncryptBase
{
public:
    using SymmetricEncryptBase::SymmetricEncryptBase;
    bool Encrypt(const void *data, std::int32_t size, std::string &out) override
    {
        out.clear();
        return size >= 0 && Digest(m_algorithm.name, data, std::size_t(size), out);
    }
    bool Decrypt(const void *, std::int32_t, std::string &out) override
    {
        out.clear();
        return false;
    }
};

} // namespace

bool ISymmetricEncryptMethod::Encrypt(const std::string &in, std::string &out)
{
    return Encrypt(in.data(), std::int32_t(in.size()), out);
}

bool ISymmetricEncryptMethod::Encrypt(std::string &in_out)
{
    const std::string in = in_out;
    return Encrypt(in, in_out);
}

bool ISymmetricEncryptMethod::Decrypt(const std::string &in, std::string &out)
{
    return Decrypt(in.data(), std::int32_t(in.size()), out);
}

bool ISymmetricEncryptMethod::Decrypt(std::string &in_out)
{
    const std::string in = in_out;
    return Decrypt(in, in_out);
}

std::shared_ptr<ISymmetricEncryptMethod> CreateSymmetricEncrypt(int algorithm)
{
    if (algorithm < 1 || algorithm > int(std::size(kAlgorithms)))
        return nullptr;
    const Algorithm &row = kAlgorithms[algorithm - 1];
    switch (row.kind) {
    case Algorithm::Stream:
        return std::make_shared<SymmetricEncryptImp_Stream>(algorithm, row);
    case Algorithm::Block:
        return std::make_shared<SymmetricEncryptImp_Block>(algorithm, row);
    case Algorithm::Hash:
        return std::make_shared<SymmetricEncryptImp_Hash>(algorithm, row);
    }
    return nullptr;
}

void FitKeyLength(std::size_t length, std::string &key)
{
    if (key.size() < 16)
        MD5Digest(key.data(), key.size(), key);
    if (length > 16) {
        while (key.size() < length)
            key = BinaryToHexString(key);
    }
    if (key.size() > length)
        key.resize(length);
}

void MD5Digest(const void *data, std::size_t size, std::string &out)
{
    std::string digest;
    Digest("MD5", data, size, digest);
    out = digest;
}

} // namespace qbase
