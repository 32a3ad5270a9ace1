// The scramble of request bodies and push texts: a byte offset, then Base64 in lines of 64
// characters, each line (the last one too) ended by CR LF.
//
// The offset is the setting "service/requestCipher/offset" (see ServiceSettings.h), shared with the
// platform's services; only its low eight bits act. Neither operation throws: failures are logged
// and answered with a fallback text.
#pragma once

#include <string>

class RequestCipher
{
public:
    // The empty text stays empty. Without an offset setting: the size error line, and the text
    // unchanged.
    static std::string encrypt_encode(std::string text);
    // The plain bytes up to the first zero byte. For a text that is not this Base64 form (CR and
    // LF are skipped, any other character outside the alphabet fails), for the empty text, or
    // without an offset setting: the size error line, and the input unchanged.
    static std::string encrypt_decode(const std::string &text);
};
