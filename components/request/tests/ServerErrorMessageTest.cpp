#include "ServerErrorMessage.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ServerErrorMessage, KnownCodesAndTheRest)
{
    const std::pair<int, const char *> cases[] = {
        {200, "Message[200]: Success."},         {201, "Message[201]: Failed."},
        {500, "Message[500]: Server error."},    {1000, "Message[1000]: Server logic error"},
        {1002, "Message[1002]: Params error."},  {2003, "Message[2003]: Token expired."},
        {2004, "Message[2004]: Illegal login."}, {2005, "Message[2005]: Kicked out by other user."},
        {1001, "Message[1001]: Unknown error."}, {0, "Message[0]: Unknown error."},
        {-1, "Message[-1]: Unknown error."},     {INT_MIN, "Message[-2147483648]: Unknown error."},
    };
    for (const auto &[code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(getServerErrorMessage(code), text);
    }
}

} // namespace
