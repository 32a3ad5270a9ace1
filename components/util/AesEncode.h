// Encryption of a title's marker file: AES-256-CBC with PKCS#7 padding, Base64 on one line out.
//
// A use is loadSsl(), buildKey() for the game, then encrypt(), all on one thread: the key belongs
// to the calling thread. IV and key filler as for AesDecode. Every failure is logged and thrown
// as std::runtime_error with the same text.
#pragma once

#include <cstdint>
#include <string>

class AesEncode
{
public:
    // libcrypto is linked into the program, so this always succeeds.
    static bool loadSsl();
    // The key of the game, with the client version in front when `withVersion` is set.
    static void buildKey(int32_t gameId, bool withVersion);
    // "Invalid key length", "Invalid IV length", "Failed to finalize encryption" and the other
    // steps' texts.
    static std::string encrypt(std::string text);
    // Logs each of libcrypto's queued errors as "OpenSSL Error: {}".
    static void print_openssl_errors();
};
