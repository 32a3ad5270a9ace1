/*
 * Tests three layers that turn a name from outside into a path below a given folder. SafeJoin and
 * ValidateName judge the text alone and have to agree on each verdict and reason. SafeJoinInside
 * adds a look at the disk, so that symbolic links cannot lead the path elsewhere. confinedBelow
 * accepts a server's way of writing folders and logs what it refuses. The tables pair each input
 * with the expected path or refusal, and the disk tests build their links in a temporary folder.
 */
#include "ConfinedPath.h"
#include "LogCapture.h"
#include "ServerRelativePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ConfinedPath, JoinsOnlyRelativeNamesOfPlainElements)
{
    // Both slash and backslash separate elements, and the joined path has slashes. Just whole
    // elements are compared with "." and "..", so "a..b", "c." and ".hidden" pass. A separator at
    // the end or two in a row leave an empty element, also when the two are of different kinds.
    struct Case
    {
        // A std::string because two rows hold a NUL byte. They are built with an explicit length
        // of 3, as a plain literal would end at the NUL and test a different name.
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
        // The folder /g need not exist, since this join works on the text alone.
        const std::optional<std::string> joined = Util::SafeJoin("/g", c.name, &reason);
        EXPECT_EQ(joined.has_value(), c.joined != nullptr);
        if (c.joined && joined) {
            EXPECT_EQ(*joined, c.joined);
        }
        EXPECT_EQ(reason, c.reason);
        std::string validateReason;
        EXPECT_EQ(Util::ValidateName(c.name, &validateReason), c.joined != nullptr);
        EXPECT_EQ(validateReason, c.reason);
        // Called once more without a reason, which is optional: the verdict must not depend on it.
        EXPECT_EQ(Util::ValidateName(c.name), c.joined != nullptr);
    }
}

// On disk the name must also stay inside: a symbolic link met on the way may not lead out of
// the folder or back onto it; a missing tail below a confined part is fine.
TEST(ConfinedPath, JoinsInsideTheFolderOnDiskOnly)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const QString game = sandbox.filePath(QStringLiteral("game"));
    const QString outside = sandbox.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(game + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(outside));
    // QFile::link takes the target first and the link's name second. This link leads out of the
    // folder, while the next leads back to the folder itself and "tools" to a place inside it.
    ASSERT_TRUE(QFile::link(outside, game + QStringLiteral("/out")));
    ASSERT_TRUE(QFile::link(game, game + QStringLiteral("/self")));
    ASSERT_TRUE(QFile::link(game + QStringLiteral("/bin"), game + QStringLiteral("/tools")));
    ASSERT_TRUE(QDir().mkpath(sandbox.filePath(QStringLiteral("gamex"))));
    // The neighbour's path begins with the same characters as the folder's: ".../gamex" starts
    // with ".../game". A comparison of plain text prefixes would take it for a path inside, so the
    // test needs one that respects element borders.
    ASSERT_TRUE(QFile::link(sandbox.filePath(QStringLiteral("gamex")),
                            game + QStringLiteral("/sibling")));
    const std::string folder = game.toStdString();

    // No row needs its last element to exist: bin/run.sh and all of new/deeper/shots are missing
    // and still pass. "self" is refused because it resolves to the folder and not to something
    // below it.
    struct Case
    {
        const char *name;
        bool inside;
        const char *reason;
    } cases[] = {
        {"bin/run.sh", true, ""},
        {"new/deeper/shots", true, ""},
        {"tools/run.sh", true, ""},
        {"out/run.sh", false, "leaves the folder"},
        {"out", false, "leaves the folder"},
        {"self", false, "leaves the folder"},
        {"sibling/x", false, "leaves the folder"},
        {"../outside", false, "\".\" or \"..\" element"},
        {"", false, "empty name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        const auto joined = Util::SafeJoinInside(folder, c.name, &reason);
        EXPECT_EQ(joined.has_value(), c.inside);
        if (joined) {
            // The result is the folder and the name as given, with links unresolved:
            // "tools/run.sh" comes back under tools and not under bin.
            EXPECT_EQ(*joined, folder + "/" + c.name);
        }
        EXPECT_EQ(reason, c.reason);
    }
    std::string reason;
    // Links can be resolved only from a folder that is there, so a missing one is refused even for
    // the plain name "x".
    EXPECT_FALSE(Util::SafeJoinInside(sandbox.filePath(QStringLiteral("none")).toStdString(),
                                      "x", &reason));
    EXPECT_EQ(reason, "folder does not exist");
}

// A server's folder below a local one: its leading separators are the server's habit, not an
// absolute path; everything else keeps the confined join's rule, and a refusal is logged.
TEST(ConfinedPath, ServerFoldersLieBelowTheLocalFolder)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const QString game = sandbox.filePath(QStringLiteral("game"));
    ASSERT_TRUE(QDir().mkpath(game));
    // Points at the parent of the game folder. In the table "/up/Shots" has an acceptable text
    // once its leading slash is gone, so it takes the look at the disk to refuse it.
    ASSERT_TRUE(QFile::link(sandbox.path(), game + QStringLiteral("/up")));
    // Leading separators of either kind are dropped, however many there are. "/" then leaves an
    // empty name, which is refused rather than taken for the local folder itself.
    const struct
    {
        const char *relative;
        const char *below; // null: refused
    } cases[] = {
        {"Screenshots", "Screenshots"},
        {"/Saved/Shots", "Saved/Shots"},
        {"\\\\Shots", "Shots"},
        {"/", nullptr},
        {"../Shots", nullptr},
        {"/up/Shots", nullptr},
        {"C:/Shots", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relative);
        // A new capture for each row, so a refusal logged for one row cannot satisfy the next.
        LogCapture log;
        const auto joined = Util::confinedBelow(game, c.relative, "menu screenshot folder");
        EXPECT_EQ(joined.value_or(QString()),
                  c.below ? game + QLatin1Char('/') + QLatin1String(c.below) : QString());
        // Compares two truth values: the line must be there for a refused row and must be absent
        // for an accepted one.
        EXPECT_EQ(log.contains("menu screenshot folder '" + std::string(c.relative) + "' refused"),
                  c.below == nullptr)
            << log.text();
    }
}

} // namespace
