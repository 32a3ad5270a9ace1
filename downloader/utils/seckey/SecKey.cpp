/*
 * Turns a sealed key file into an Ed25519 key pair and checks the signature over the launch
 * arguments. Load guards the inner load against exceptions; load checks the 6 header bytes, picks
 * the unsealing by the scheme byte and derives both keys from the 32-byte seed. Verify needs only
 * the public key, so it runs after a successful Load. Failures come back as Error values with a
 * text for the stage that failed.
 */
#include "SecKey.h"

#include "SecretBox.h"
#include "base/Base64.h"
#include "base/File.h"

#include <QByteArray>

#include <sodium.h>

namespace fetchrelay::seckey {
namespace {

// Four magic bytes, one version byte and one scheme byte.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kSeedSize = crypto_sign_SEEDBYTES;
// A 24-byte nonce plus a 16-byte authentication tag, which leaves an empty seed at the minimum.
constexpr std::size_t kMinScheme2Payload = 40;

// 32 bytes from 64 hex digits; empty when malformed.
std::string masterKeyBytes(const std::string &hex)
{
    std::string key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES, '\0');
    std::size_t length = 0;
    const char *end = nullptr;
    // Because `end` is passed, sodium_hex2bin stops at a non-hex character and can still return 0.
    // The length check catches that case: 64 characters of which only the first 10 are hex give a
    // length of 5.
    if (hex.size() != key.size() * 2
        || sodium_hex2bin(reinterpret_cast<unsigned char *>(key.data()), key.size(), hex.c_str(),
                          hex.size(), nullptr, &length, &end)
               != 0
        || length != key.size())
        return {};
    return key;
}

Result<std::string> unwrapScheme1(const std::string &payload, const std::string &masterKey)
{
    if (payload.empty())
        return Error("scheme-1 payload empty");
    // Preset so that a missing master key, for which unprotect is not called, also reports invalid
    // data.
    quint32 code = platform::SecretBox::kErrorInvalidData;
    QByteArray seed;
    if (!masterKey.empty()) {
        seed = platform::SecretBox::forCurrentUser().unprotect(
            QByteArray(payload.data(), int(payload.size())),
            QByteArray(masterKey.data(), int(masterKey.size())), &code);
    }
    if (seed.isEmpty())
        return Error(fmt::format("scheme-1 unwrap failed: {} (code={})",
                                 platform::SecretBox::kErrorInvalidDataText, code));
    return seed.toStdString();
}

Result<std::string> unwrapScheme2(const std::string &header, const std::string &payload,
                                  const std::string &masterKey)
{
    // Keeps both subtractions below from wrapping around, as the payload covers at least the nonce
    // and the tag.
    if (payload.size() < kMinScheme2Payload)
        return Error(fmt::format("scheme-2 payload too short: {} bytes", payload.size()));
    // libsodium takes the key as a bare pointer and reads 32 bytes from it, so an empty key from
    // masterKeyBytes has to be stopped here.
    if (masterKey.size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES)
        return Error("scheme-2 aead init failed: chacha20poly1305: bad key length");
    const std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    const auto *sealed = reinterpret_cast<const unsigned char *>(payload.data()) + nonceSize;
    const std::size_t sealedSize = payload.size() - nonceSize;
    std::string seed(sealedSize - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long seedSize = 0;
    // The header is authenticated as additional data, so changing the version or scheme byte after
    // sealing makes the decryption fail even though the payload is intact.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(seed.data()), &seedSize, nullptr, sealed, sealedSize,
            reinterpret_cast<const unsigned char *>(header.data()), header.size(),
            reinterpret_cast<const unsigned char *>(payload.data()),
            reinterpret_cast<const unsigned char *>(masterKey.data()))
        != 0)
        return Error("scheme-2 unwrap failed: chacha20poly1305: message authentication failed");
    seed.resize(seedSize);
    return seed;
}

LoadResult load(const std::string &path, const std::string &masterKeyHex)
{
    LoadResult result;
    Result<std::string> content = File::readAll(path);
    if (!content.ok()) {
        result.err
            = Error::wrap("read key file failed: " + content.error().text(), content.error());
        return result;
    }
    const std::string &file = content.value();
    // Comes before the bytes at 4 and 5 are read.
    if (file.size() < kHeaderSize) {
        result.err = Error(fmt::format("key file too short: {} bytes", file.size()));
        return result;
    }
    if (file.compare(0, 4, "FMSK") != 0) {
        result.err = Error("bad magic");
        return result;
    }
    if (file[4] != 1) {
        // The cast prints the byte as 0 to 255; a signed char of 0xFF would show as -1.
        result.err = Error(fmt::format("unsupported format version: {}", int(uint8_t(file[4]))));
        return result;
    }
    // Set before the unsealing, so a result that fails later still names its scheme, while earlier
    // failures leave 0.
    result.scheme = uint8_t(file[5]);
    const std::string header = file.substr(0, kHeaderSize);
    const std::string payload = file.substr(kHeaderSize);
    const std::string masterKey = masterKeyBytes(masterKeyHex);
    Result<std::string> seed
        = result.scheme == 1 ? unwrapScheme1(payload, masterKey)
          : result.scheme == 2
              ? unwrapScheme2(header, payload, masterKey)
              : Result<std::string>(Error(fmt::format("unknown scheme_id: {}", result.scheme)));
    if (!seed.ok()) {
        result.err = seed.error();
        return result;
    }
    std::string &secret = seed.value();
    // crypto_sign_seed_keypair reads exactly 32 bytes, and neither scheme checks the length of
    // what it unsealed.
    if (secret.size() != kSeedSize) {
        result.err
            = Error(fmt::format("invalid seed length: got {}, want {}", secret.size(), kSeedSize));
        // sodium_memzero rather than memset, which the compiler may drop for a buffer that is not
        // read again.
        sodium_memzero(secret.data(), secret.size());
        return result;
    }
    result.publicKey.assign(crypto_sign_PUBLICKEYBYTES, '\0');
    result.privateKey.assign(crypto_sign_SECRETKEYBYTES, '\0');
    // The 64-byte private key is the seed followed by the public key.
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(result.publicKey.data()),
                             reinterpret_cast<unsigned char *>(result.privateKey.data()),
                             reinterpret_cast<const unsigned char *>(secret.data()));
    sodium_memzero(secret.data(), secret.size());
    return result;
}

} // namespace

LoadResult Load(const std::string &path, const std::string &masterKeyHex)
{
    try {
        // sodium_init returns 1 when it has already run, so only a negative value is a failure.
        // The exception is caught just below and becomes an ordinary error.
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot be initialised");
        return load(path, masterKeyHex);
    } catch (const std::exception &e) {
        LoadResult failed;
        failed.err = Error(std::string("seckey load recovered from panic: ") + e.what());
        return failed;
    }
}

Error Verify(const std::string &publicKey, const std::vector<std::string> &args)
{
    const std::string *signature = nullptr;
    std::string message;
    bool first = true;
    for (const std::string &arg : args) {
        // Only the first such token is taken as the signature; a later one is part of the signed
        // text.
        if (!signature && arg.compare(0, 6, "--sig:") == 0) {
            signature = &arg;
            continue;
        }
        // A flag instead of a test for an empty message, since an empty first argument still needs
        // its separator: "" and "b" give "\nb".
        if (!first)
            message += '\n';
        message += arg;
        first = false;
    }
    if (!signature)
        return Error("signature token not found in args");
    const Base64Decoded decoded = base64Decode(signature->substr(6));
    if (decoded.err)
        return Error::wrap("decode signature base64 failed: " + decoded.err.text(), decoded.err);
    // The sizes are compared first because libsodium reads 32 key bytes and 64 signature bytes
    // through bare pointers.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || decoded.bytes.size() != crypto_sign_BYTES
        || crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(decoded.bytes.data()),
               reinterpret_cast<const unsigned char *>(message.data()), message.size(),
               reinterpret_cast<const unsigned char *>(publicKey.data()))
               != 0)
        return Error("signature verify failed");
    return {};
}

std::string fingerprint(const std::string &publicKey)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < 4 && i < publicKey.size(); ++i) {
        // Without the cast, a char of 0x80 or more could be negative and index before the table.
        // The byte 0xAF gives "af".
        text += digits[uint8_t(publicKey[i]) >> 4];
        text += digits[uint8_t(publicKey[i]) & 0xf];
    }
    return text;
}

} // namespace fetchrelay::seckey
