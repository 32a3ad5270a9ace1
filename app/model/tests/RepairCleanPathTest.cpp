/*
 * Checks how RepairModel deletes server-named paths below a game's install folder, and how
 * confineServerPath maps such a path into that folder or refuses it. The fixture registers a
 * sandbox folder as the install path, and its clean() helper starts the removal and pumps the
 * event loop until the callback arrives. The callback carries no result, so the tests judge by
 * what is left on disk and by counting log lines. The path table at the end calls the function
 * directly, without a model.
 */
#include "RepairModel.h"
#include "RepairPaths.h"

#include "LogCapture.h"
#include "ModelTestSupport.h"
#include "RepositoryModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int kCleanedGame = 101;

class RepairCleanPathTest : public ModelTest
{
protected:
    RepairCleanPathTest() { repository()->setInstallPath(kCleanedGame, game()); }

    QString game(const QString &relative = {}) const
    {
        return path(QStringLiteral("game/") + relative);
    }

    // Runs cleanPath and waits for its callback; true when the callback ran on the GUI thread.
    bool clean(const std::vector<std::string> &paths)
    {
        std::vector<CleanPathEntry> entries;
        for (const std::string &p : paths)
            entries.push_back(CleanPathEntry{p});
        bool called = false;
        bool onGuiThread = false;
        model.cleanPath(kCleanedGame, entries, [&] {
            called = true;
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        const QDeadlineTimer guard(30000); // only against a hang
        // The callback may need this thread's event loop to be delivered, so the wait pumps events
        // in slices of up to 20 ms instead of blocking.
        while (!called && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return called && onGuiThread;
    }

    RepairModel model;
};

TEST_F(RepairCleanPathTest, RemovesOnlyWhatLiesInsideTheInstallFolder)
{
    writeFile(QStringLiteral("outside/x"), "keep");
    writeFile(QStringLiteral("game/x"), "remove");
    writeFile(QStringLiteral("game/sub/dir/a/b"), "remove");
    writeFile(QStringLiteral("game/sub/keep"), "keep");
    writeFile(QStringLiteral("game/y"), "remove");
    LogCapture log;

    // Seven paths, three outcomes: "../outside/x", "" and "." are refused, as they leave the
    // folder or name the folder itself; "sub\missing" is read as sub/missing and not found; "/x",
    // "sub/dir" and "y/" are removed. Hence the 3, 1 and 3 log lines below.
    ASSERT_TRUE(clean({"../outside/x", "", ".", "/x", "sub/dir", "sub\\missing", "y/"}));

    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside/x"))));
    EXPECT_TRUE(QFileInfo(game()).isDir());
    EXPECT_FALSE(QFile::exists(game(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(game(QStringLiteral("sub/dir"))));
    EXPECT_TRUE(QFile::exists(game(QStringLiteral("sub/keep"))));
    EXPECT_FALSE(QFile::exists(game(QStringLiteral("y"))));
    EXPECT_EQ(log.count("clean path escapes install dir, skip: "), 3) << log.text();
    EXPECT_EQ(log.count("clean path not exist, skip: "), 1) << log.text();
    EXPECT_EQ(log.count(", result=true"), 3) << log.text();
}

TEST_F(RepairCleanPathTest, ALinkIsRemovedItselfAndNeverCrossed)
{
    writeFile(QStringLiteral("outside/x"), "keep");
    writeFile(QStringLiteral("game/keep"), "keep");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), game(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), game(QStringLiteral("link2"))));
    LogCapture log;

    // "link2/x" passes through a link, so it counts as an escape and the file behind it stays;
    // "link" ends at the link, so the link alone goes.
    ASSERT_TRUE(clean({"link2/x", "link"}));

    EXPECT_FALSE(QFileInfo(game(QStringLiteral("link"))).isSymLink());
    EXPECT_TRUE(QFileInfo(game(QStringLiteral("link2"))).isSymLink());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside/x"))));
    EXPECT_EQ(log.count("clean path escapes install dir, skip: "), 1) << log.text();
}

TEST_F(RepairCleanPathTest, CallsBackOnTheGuiThreadWhenNothingIsToBeRemoved)
{
    writeFile(QStringLiteral("game/x"), "keep");
    EXPECT_TRUE(clean({}));

    // With no install path there is nothing to resolve "x" against: the callback must still come,
    // and the file stays.
    repository()->setInstallPath(kCleanedGame, QString());
    EXPECT_TRUE(clean({"x"}));
    EXPECT_TRUE(QFile::exists(game(QStringLiteral("x"))));
}

TEST(RepairPathsTest, ConfinesServerPathsToTheInstallFolder)
{
    // The base has no trailing slash on purpose of the "../g2/a" case: it resolves to
    // "/games/g2/a", which begins with the text "/games/g" and yet lies outside, so comparing bare
    // string prefixes would not be enough.
    const QString base = QStringLiteral("/games/g");
    const struct
    {
        const char *path;
        const char *expected; // nullptr: refused
    } cases[] = {
        {"a/b.pak", "/games/g/a/b.pak"},
        {"a\\b.pak", "/games/g/a/b.pak"},
        {"//a/", "/games/g/a"},
        {"../g2/a", nullptr},
        {"a/../../x", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"/", nullptr},
        {"a//b", nullptr},
        {"a\tb", nullptr},
        {"a\x7f", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<ServerPath> confined =
            confineServerPath(base, QString::fromUtf8(c.path));
        if (c.expected) {
            ASSERT_TRUE(confined.has_value());
            EXPECT_EQ(confined->path, QString::fromUtf8(c.expected));
            EXPECT_FALSE(confined->lastIsLink);
        } else {
            EXPECT_FALSE(confined.has_value());
        }
    }
    // An empty install folder can confine nothing, so even the plain path "a" is refused.
    EXPECT_FALSE(confineServerPath(QString(), QStringLiteral("a")).has_value());
}

} // namespace
