// The RSA pair of the UI-less sign-in's key exchange, over the library's own OpenSSL context.
#pragma once

#include <string>

namespace qbase {

// A new 2048-bit key (exponent 65537): the public key as a PKCS#1 PEM text ("RSA PUBLIC KEY"),
// the private key as an unencrypted PKCS#1 PEM text ("RSA PRIVATE KEY"). On failure both outputs
// stay as they were.
void GenerateRsaKeyPair(std::string &public_key, std::string &private_key);

// Decrypts `cipher_text` block by block (blocks of the modulus size, PKCS#1 v1.5 padding) with
// the PEM private key, stopping at the first block that yields nothing. True when the last block
// decrypted gave at least one byte. False for an unreadable key, a key above 2048 bits or an
// empty text.
bool RsaPrivateDecrypt(const std::string &private_key, const std::string &cipher_text,
                       std::string &out);

} // namespace qbase
