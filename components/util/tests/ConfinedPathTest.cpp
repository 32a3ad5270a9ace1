#include "ConfinedPath.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfinedPath, JoinsOnlyRelativeNamesOfPlainElements)
{
    struct Case
    {
        std::string name;
        const char *joined; // null: refused
        const char *reason;
    } cases[] = {
        {"data/x/y.bin", "/g/data/x/y.bin", ""},
        {"data\\x\\y.bin", "/g/data/x/y.bin", ""},
        {"mixed\\sep/file", "/g/mixed/sep/file", ""},
        {"a..b/c./.hidden", "/g/a..b/c./.hidden", ""},
        {"x", "/g/x", ""},
        {"", nullptr, "empty name"},
        {"/etc/passwd", nullptr, "leading separator"},
        {"\\x", nullptr, "leading separator"},
        {"C:x", nullptr, "drive letter"},
        {"c:\\x", nullptr, "drive letter"},
        {"..", nullptr, "\".\" or \"..\" element"},
        {".", nullptr, "\".\" or \"..\" element"},
        {"../x", nullptr, "\".\" or \"..\" element"},
        {"a/../../x", nullptr, "\".\" or \"..\" element"},
        {"a\\..\\x", nullptr, "\".\" or \"..\" element"},
        {"a/./b", nullptr, "\".\" or \"..\" element"},
        {"a/..", nullptr, "\".\" or \"..\" element"},
        {"a//b", nullptr, "empty element"},
        {"a\\/b", nullptr, "empty element"},
        {"a/", nullptr, "empty element"},
        {std::string("a\0b", 3), nullptr, "NUL byte"},
        {std::string("a/\0", 3), nullptr, "NUL byte"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        const std::optional<std::string> joined = Util::SafeJoin("/g", c.name, &reason);
        EXPECT_EQ(joined.has_value(), c.joined != nullptr);
        if (c.joined && joined) {
            EXPECT_EQ(*joined, c.joined);
        }
        EXPECT_EQ(reason, c.reason);
        std::string validateReason;
        EXPECT_EQ(Util::ValidateName(c.name, &validateReason), c.joined != nullptr);
        EXPECT_EQ(validateReason, c.reason);
        EXPECT_EQ(Util::ValidateName(c.name), c.joined != nullptr);
    }
}

} // namespace
