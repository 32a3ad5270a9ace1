#include "utils.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Version, ClientVersionAndItsTag)
{
    EXPECT_EQ(Util::clientVersion(), QByteArrayLiteral("1.18.40.14"));
    EXPECT_EQ(Util::clientVersionTag(), QByteArrayLiteral("w1.18.40.14"));
}

struct VersionCase
{
    const char *first;
    const char *second;
    int all;    // compareVersion
    int fourth; // compareClientVersion
};

TEST(Version, ComparisonTable)
{
    const VersionCase cases[] = {
        {"w1.18.40.15", "1.18.40.14", 0, 0},
        {"1.18.40.14", "w1.18.40.14", 1, 1},
        {"1.18.40", "1.18.40.14", 2, 2},
        {"1.18.40.14", "1.18.40", 2, 2},
        {"1.18.40.14.1", "1.18.40.14", 2, 2},
        {"1.9.0.0", "1.18.0.0", 2, 1},
        {"2.0.0.10", "1.99.99.20", 0, 2},
        {"1..40.14", "1.0.40.14", 1, 1},
        {"1.x.40.14", "1.0.40.14", 1, 1},
        {"ww1.2.3.4", "1.2.3.4", 1, 1},
        {"W1.2.3.4", "1.2.3.4", 2, 1}, // only a lower-case "w" is a tag
        {"", "1.2.3.4", 2, 2},
        {"1.2.3.4", "1.2.3.5", 2, 2},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        EXPECT_EQ(Util::compareVersion(c.first, c.second), c.all);
        EXPECT_EQ(Util::compareClientVersion(c.first, c.second), c.fourth);
    }
}

TEST(Version, HttpSuccessIncludesBothBounds)
{
    for (int status : {200, 204, 300})
        EXPECT_TRUE(Util::isHttpSuccess(status)) << status;
    for (int status : {0, 199, 301, 404, 500})
        EXPECT_FALSE(Util::isHttpSuccess(status)) << status;
}

} // namespace
