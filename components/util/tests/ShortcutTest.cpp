#include "Shortcut.h"

#include "File.h"
#include "QtPrinters.h"
#include "SandboxHome.h"
#include "TestLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each case has its own desktop and programs folders.
class ShortcutTest : public SandboxHomeTest
{
protected:
    QString desktop() const { return Util::File::specialFolderPath(0); }
    QString programs() const { return Util::File::specialFolderPath(2); }
};

TEST_F(ShortcutTest, WritesAnExecutableEntryAndItsProgramsCopy)
{
    QString startMenu;
    const QString shortcut = Util::createInternetLinkToDesktop(
        42, QStringLiteral("/icons/42.png"), QStringLiteral("Star Game"), startMenu);
    EXPECT_EQ(shortcut, desktop() + QStringLiteral("/Star Game.desktop"));
    EXPECT_EQ(startMenu, programs() + QStringLiteral("/Star Game.desktop"));
    const QByteArray expected = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Star Game\n"
                                "Exec=\"xdg-open\" \"zorvagames://mygame/?gameId=42\"\n"
                                "Icon=/icons/42.png\n";
    EXPECT_EQ(contentOf(shortcut), expected);
    EXPECT_EQ(contentOf(startMenu), expected);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(shortcut).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

TEST_F(ShortcutTest, NameCleaningTable)
{
    const QList<std::pair<QString, QString>> cases = {
        {"a/b", "ab"},
        {"a\\b", "ab"},
        {"one:two*three?\"four\"<five>|six", "onetwothreefourfivesix"},
        {"line\nbreak\tand\x7f"
         "bell\a",
         "linebreakandbell"},
        {"../../etc/x", "....etcx"},
        {"Tom's Game (2024) [HD] & more", "Tom's Game (2024) [HD] & more"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        QString startMenu;
        const QString shortcut
            = Util::createInternetLinkToDesktop(7, QStringLiteral("i.png"), c.first, startMenu);
        EXPECT_EQ(shortcut, desktop() + QLatin1Char('/') + c.second + QStringLiteral(".desktop"));
        EXPECT_TRUE(QFile::exists(shortcut));
        const QByteArray content = contentOf(shortcut);
        EXPECT_EQ(content.count('\n'), 5) << "no value can add a line: " << content.toStdString();
    }
}

TEST_F(ShortcutTest, RecreationReplacesTheDesktopEntryAndKeepsTheProgramsCopy)
{
    QString startMenu;
    Util::createInternetLinkToDesktop(5, QStringLiteral("old.png"), QStringLiteral("Game"),
                                      startMenu);
    QFile edited(startMenu);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write("edited by the player\n");
    edited.close();
    TestLog log;
    const QString shortcut = Util::createInternetLinkToDesktop(5, QStringLiteral("new.png"),
                                                               QStringLiteral("Game"), startMenu);
    EXPECT_TRUE(contentOf(shortcut).contains("Icon=new.png\n"));
    EXPECT_EQ(contentOf(startMenu), QByteArray("edited by the player\n"));
    EXPECT_EQ(
        log.count(QStringLiteral("remove exist file ") + shortcut + QStringLiteral(" ret: true")),
        1);
    EXPECT_EQ(log.count(QStringLiteral("startMenuFilePath exist.") + startMenu), 1);
}

TEST_F(ShortcutTest, AFailedWriteKeepsTheEntryItWouldReplace)
{
    // The entry's name fits a file name; the temporary file's longer name does not, so only the
    // new write fails, for root as for any user.
    const QString name(245, QLatin1Char('n'));
    const QString existing = desktop() + QLatin1Char('/') + name + QStringLiteral(".desktop");
    QDir().mkpath(desktop());
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the player's entry\n");
    old.close();

    QString startMenu;
    TestLog log;
    EXPECT_EQ(Util::createInternetLinkToDesktop(3, QStringLiteral("i.png"), name, startMenu),
              QString());
    EXPECT_EQ(contentOf(existing), QByteArray("the player's entry\n"));
    EXPECT_EQ(log.count(QStringLiteral("remove exist file ")), 0);
    EXPECT_EQ(QDir(desktop()).entryList({name + '*'}, QDir::Files | QDir::Hidden),
              QStringList{name + ".desktop"})
        << "no temporary file is left";
    QFile::remove(existing);
}

TEST_F(ShortcutTest, FailureReturnsEmptyAndLeavesNoTemporaryFile)
{
    QDir().mkpath(QFileInfo(desktop()).absolutePath());
    QFile blocker(desktop());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the desktop folder should be
    blocker.close();
    const QStringList before
        = QDir(QFileInfo(desktop()).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);

    QString startMenu = QStringLiteral("untouched");
    TestLog log;
    EXPECT_EQ(Util::createInternetLinkToDesktop(9, QStringLiteral("i.png"), QStringLiteral("Game"),
                                                startMenu),
              QString());
    EXPECT_EQ(startMenu, QStringLiteral("untouched"));
    EXPECT_EQ(log.count(QStringLiteral("file open fail.")), 1);
    EXPECT_EQ(QDir(QFileInfo(desktop()).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden),
              before);
    EXPECT_TRUE(QDir(programs()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
