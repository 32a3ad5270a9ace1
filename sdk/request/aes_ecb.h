// AES in ECB mode with PKCS#7 padding, and the encrypted "params" block that carries passwords,
// tokens and the machine description to the service under the device's key.
#pragma once

#include <string>

// `text` encrypted under `key` (16, 24 or 32 bytes); empty for any other key size.
std::string AesEcbEncrypt(const std::string &key, const std::string &text);

// The block of a request: `json_text` (the compact JSON form, final line feed included)
// encrypted under the device key given as hexadecimal digits, written as lower-case hex. Empty
// when the decoded key is not 16, 24 or 32 bytes long.
std::string EncryptParamsBlock(const std::string &device_key_hex, const std::string &json_text);
