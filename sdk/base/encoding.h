// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) and hexadecimal text.
#pragma once

#include <string>

namespace qbase {

// Always true.
bool Base64Encode(const std::string &bytes, std::string &out);
// Strict: an empty text is true and empty; a length that is not a multiple of 4, a character
// outside the alphabet (blanks and line breaks included) or an "=" that is not one of the last
// two gives false, with `out` untouched.
bool Base64Decode(const std::string &text, std::string &out);

// Two lower-case digits per byte.
std::string BinaryToHexString(const std::string &bytes);
// Pairs of digits (either case) up to the first pair that is not one; an odd last digit is
// ignored.
std::string HexStringToBinary(const std::string &text);

} // namespace qbase
