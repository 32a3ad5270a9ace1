#include "RecordHash.h"

#include <cmath>
#include <cstdio>

namespace fetchrelay::common {

RecordHasher::RecordHasher() : m_state(XXH64_createState())
{
    XXH64_reset(m_state, 0);
}

RecordHasher::~RecordHasher()
{
    XXH64_freeState(m_state);
}

void RecordHasher::write(std::string_view piece)
{
    XXH64_update(m_state, piece.data(), piece.size());
}

void RecordHasher::writeByte(std::uint8_t code)
{
    XXH64_update(m_state, &code, 1);
}

std::string RecordHasher::hex() const
{
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(XXH64_digest(m_state)));
    return out;
}

std::string formatFloat(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    // Shortest digits that read back, then laid out by the decimal exponent.
    char buf[64];
    const auto done = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, done.ptr);
    const std::size_t e = sci.find('e');
    const int exp = std::stoi(sci.substr(e + 1));
    std::string mantissa = sci.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits.push_back(c);
    }
    std::string out = negative ? "-" : "";
    if (exp < -4 || exp >= 6) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char expText[16];
        std::snprintf(expText, sizeof expText, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + expText;
    }
    if (exp < 0)
        return out + "0." + std::string(std::size_t(-exp - 1), '0') + digits;
    if (std::size_t(exp + 1) >= digits.size())
        return out + digits + std::string(std::size_t(exp + 1) - digits.size(), '0');
    return out + digits.substr(0, std::size_t(exp + 1)) + "." + digits.substr(std::size_t(exp + 1));
}

} // namespace fetchrelay::common
