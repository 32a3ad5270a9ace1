#include "Base64.h"

namespace fetchrelay {
namespace {

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

Error corrupt(std::size_t offset)
{
    return Error("illegal base64 data at input byte " + std::to_string(offset));
}

} // namespace

Base64Decoded base64Decode(const std::string &text)
{
    Base64Decoded out;
    const std::size_t size = text.size();
    std::size_t i = 0;
    auto skipBreaks = [&] {
        while (i < size && (text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    for (;;) {
        int values[4] = {0, 0, 0, 0};
        int got = 0;
        bool padded = false;
        while (got < 4) {
            skipBreaks();
            if (i == size) {
                if (got > 0)
                    out.err = corrupt(size - std::size_t(got));
                return out; // complete: every quantum was whole
            }
            const char c = text[i++];
            const int value = sextet(c);
            if (value >= 0) {
                values[got++] = value;
                continue;
            }
            if (c != '=' || got < 2) {
                out.err = corrupt(i - 1);
                return out;
            }
            if (got == 2) { // "xx==": the second pad must follow
                skipBreaks();
                if (i == size || text[i] != '=') {
                    out.err = corrupt(i == size ? size : i - 1);
                    return out;
                }
                ++i;
            }
            skipBreaks();
            if (i < size)
                out.err = corrupt(i); // data after the padding
            padded = true;
            break;
        }
        const unsigned v = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12)
                           | (unsigned(values[2]) << 6) | unsigned(values[3]);
        const char bytes[3] = {char(v >> 16), char((v >> 8) & 0xff), char(v & 0xff)};
        out.bytes.append(bytes, std::size_t(padded ? got - 1 : 3));
        if (padded)
            return out;
    }
}

} // namespace fetchrelay
