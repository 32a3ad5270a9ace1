// Decryption of download addresses: AES-256-CBC with PKCS#7 padding, Base64 text in, bytes out.
//
// A use is loadSsl(), buildKey() for the game, then decrypt() as often as needed, all on one
// thread: the key belongs to the calling thread. The IV is the setting "service/aes/iv" (16
// bytes), the key's filler "service/aes/keyFiller" (see ServiceSettings.h). Every failure is
// logged and thrown as std::runtime_error with the same text.
#pragma once

#include <cstdint>
#include <string>

class AesDecode
{
public:
    // libcrypto is linked into the program, so this always succeeds.
    static bool loadSsl();
    // The key of the game, with the client version in front.
    static void buildKey(int32_t gameId);
    // "Invalid key length", "Invalid IV length", "Invalid ciphertext length" (empty or not whole
    // blocks after decoding), "Failed to finalize decryption" (wrong key or padding, after the
    // library's errors were written to standard output), and the other steps' texts.
    static std::string decrypt(const std::string &base64);
};
