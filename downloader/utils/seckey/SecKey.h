// The signing-key file and the launch-argument signature. The client makes a fresh Ed25519 key
// pair per start of the downloader, seals the seed in a key file ("FMSK", version 1, scheme 1:
// the data-protection layer with the master key as entropy; scheme 2: XChaCha20-Poly1305 under
// the master key with the 6 header bytes as additional data) and signs the arguments.
#pragma once

#include "base/task/Error.h"

#include <string>
#include <vector>

namespace fetchrelay::seckey {

struct LoadResult
{
    std::string privateKey; // 64 bytes
    std::string publicKey;  // 32 bytes
    int scheme = 0;         // as read from the file; 0 when the file or its header was unreadable
    Error err;
};

// Reads the key file at `path` and rebuilds the key pair; `masterKeyHex` is the 32-byte master key
// as 64 hex digits (a missing or malformed key fails the unsealing).
LoadResult Load(const std::string &path, const std::string &masterKeyHex);

// Checks the signature: the first argument that begins with "--sig:" holds it (Base64); every
// other argument, in order, joined with "\n", is the signed text. `args` excludes the program name.
Error Verify(const std::string &publicKey, const std::vector<std::string> &args);

// The first 4 bytes of a public key as 8 lower-case hex digits.
std::string fingerprint(const std::string &publicKey);

} // namespace fetchrelay::seckey
