#include "login_reply_codes.h"

#include <cstddef>

namespace {

struct CorvanetRow
{
    int reply;
    int login;
};
constexpr CorvanetRow kCorvanetCodes[] = {
    {1306, 51}, {1418, 22}, {1419, 23}, {-3, 26}, {-1, 24}, {3000, 52},
};
constexpr CorvanetRow kCorvanetOther{0, 25};

struct TicketRow
{
    int reply;
    TicketLoginFailureCodes codes;
};
constexpr TicketRow kTicketCodes[] = {
    {1306, {25, 6}}, {1418, {22, 2}}, {1419, {23, 3}}, {-3, {26, 7}}, {-1, {24, 4}},
};
constexpr TicketRow kTicketOther{0, {25, 5}};

template<typename Row, std::size_t N>
const Row &RowOf(const Row (&rows)[N], const Row &other, int reply)
{
    for (const Row &row : rows) {
        if (row.reply == reply)
            return row;
    }
    return other;
}

} // namespace

int CorvanetLoginFailureCode(int reply)
{
    return RowOf(kCorvanetCodes, kCorvanetOther, reply).login;
}

TicketLoginFailureCodes TicketLoginFailureCodesOf(int reply)
{
    return RowOf(kTicketCodes, kTicketOther, reply).codes;
}

bool ShowsReplyMessageFirst(int reply)
{
    return reply == 1418 || reply == 1419;
}
