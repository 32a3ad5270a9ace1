/*
 * Checks the functions that keep file names inside one base folder, first on plain strings and
 * then on real folders. The joining test touches no disk and wants either the joined path or a
 * refusal with a reason. The other two build a throwaway tree with a base and something beside it,
 * then ask whether a path counts as inside and what may be deleted.
 */
#include "AriaPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

TEST(AriaPathsTest, JoinsOnlyRelativeNamesBelowTheBase)
{
    struct Case
    {
        const char *name;
        QByteArray relative;
        QString expected; // empty: refused
    };
    // The NUL entry gives its length, 3, because a plain literal would stop at the zero byte and
    // turn the case into the acceptable name "a".
    const Case cases[] = {
        {"plain", "a/b.bin", "/base/a/b.bin"}, {"backslash", "a\\b.bin", "/base/a/b.bin"},
        {"entry-with-parent-dir", "../x", {}}, {"absolute-entry-path", "/x", {}},
        {"inner-parent-dir", "a/../../x", {}}, {"drive-letter", "C:x", {}},
        {"nul", QByteArray("a\0b", 3), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        const auto joined = AriaPaths::join(QStringLiteral("/base"), c.relative, &reason);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(joined);
            EXPECT_FALSE(reason.isEmpty());
        } else {
            ASSERT_TRUE(joined);
            EXPECT_EQ(*joined, c.expected);
        }
    }
}

TEST(AriaPathsTest, DeletesNothingThroughALinkOutOfTheBase)
{
    QTemporaryDir sandbox;
    const QString base = sandbox.path() + QStringLiteral("/game");
    const QString outside = sandbox.path() + QStringLiteral("/outside");
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/victim.bin")));
    ASSERT_TRUE(writeFile(base + QStringLiteral("/own/file.bin")));
    ASSERT_TRUE(QFile::link(outside, base + QStringLiteral("/symlink-out-of-target")));

    // As text this path lies below the base; only following the link shows that it ends in the
    // outside folder.
    const QString throughLink = base + QStringLiteral("/symlink-out-of-target/victim.bin");
    EXPECT_FALSE(AriaPaths::isInside(base, throughLink));
    EXPECT_FALSE(AriaPaths::removeFileInside(base, throughLink));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/victim.bin")));

    // The counterpart case: a refusal of everything would pass the checks above, so an ordinary
    // file must still be deleted.
    const QString own = base + QStringLiteral("/own/file.bin");
    EXPECT_TRUE(AriaPaths::isInside(base, own));
    EXPECT_TRUE(AriaPaths::removeFileInside(base, own));
    EXPECT_FALSE(QFile::exists(own));
}

TEST(AriaPathsTest, APathWhoseFoldersDoNotExistYetIsInside)
{
    QTemporaryDir sandbox;
    const QString base = sandbox.path() + QStringLiteral("/game");
    EXPECT_TRUE(AriaPaths::isInside(base, base + QStringLiteral("/new/deeper/file.bin")))
        << "no base yet";
    ASSERT_TRUE(QDir().mkpath(base));
    EXPECT_TRUE(AriaPaths::isInside(base, base + QStringLiteral("/new/deeper/file.bin")));
    EXPECT_FALSE(AriaPaths::isInside(base, sandbox.path() + QStringLiteral("/elsewhere.bin")));
}
