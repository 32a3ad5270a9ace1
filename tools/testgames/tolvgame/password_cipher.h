// The game's side of the library's password exchange: a password encrypted with the public key
// the library handed out (PEM, PKCS #1 "RSA PUBLIC KEY"), RSA with PKCS #1 v1.5 padding, then
// Base64.
#pragma once

#include <string>

// The Base64 text; empty when the key cannot be read or the password is too long for one block.
std::string EncryptPassword(const std::string &publicKeyPem, const std::string &password);
