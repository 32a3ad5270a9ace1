#include "DesktopEntry.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QFile>

#include <glib.h>
#include <gtest/gtest.h>

using platform::DesktopEntry;

namespace {

// What a desktop environment makes of the entry: its string values and its Exec split into the
// command line that it would run.
struct Parsed
{
    QString icon;
    QString path;
    QStringList argv;
};

Parsed parseAsTheDesktopDoes(const QString &file)
{
    Parsed parsed;
    GKeyFile *keys = g_key_file_new();
    if (!g_key_file_load_from_file(keys, QFile::encodeName(file).constData(), G_KEY_FILE_NONE,
                                   nullptr)) {
        g_key_file_free(keys);
        ADD_FAILURE() << "not a key file";
        return parsed;
    }
    const auto text = [&](const char *key) {
        gchar *value = g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
        const QString result = QString::fromUtf8(value);
        g_free(value);
        return result;
    };
    parsed.icon = text(G_KEY_FILE_DESKTOP_KEY_ICON);
    parsed.path = text(G_KEY_FILE_DESKTOP_KEY_PATH);
    // Field codes: "%%" stands for one "%".
    const QByteArray exec = text(G_KEY_FILE_DESKTOP_KEY_EXEC).replace("%%", "%").toUtf8();
    gchar **argv = nullptr;
    if (g_shell_parse_argv(exec.constData(), nullptr, &argv, nullptr)) {
        for (gchar **arg = argv; *arg; ++arg)
            parsed.argv << QString::fromUtf8(*arg);
        g_strfreev(argv);
    }
    g_key_file_free(keys);
    return parsed;
}

} // namespace

class DesktopEntryTest : public SandboxTest
{
};

TEST_F(DesktopEntryTest, CommandLinesSurviveTheExecRules)
{
    const QStringList programs = {
        "/opt/Zorva Games/1.18.41.2/ZorvaGamesInstaller",
        "/home/u/odd \"name\" $HOME `x` \\back 100%/ZorvaGamesLauncher",
        "/plain/ZorvaGamesLauncher",
    };
    for (const QString &program : programs) {
        SCOPED_TRACE(program.toStdString());
        DesktopEntry entry;
        entry.name = "ZorvaGames";
        entry.command = QStringList{program, "--auto", "zorvagames://store", "a b"};
        entry.icon = program + ".ico";
        entry.workingDirectory = " /lead\\ing";
        ASSERT_EQ(platform::writeDesktopEntry(path("e.desktop"), entry), QFileDevice::NoError);

        const Parsed parsed = parseAsTheDesktopDoes(path("e.desktop"));
        EXPECT_EQ(parsed.argv, entry.command);
        EXPECT_EQ(parsed.icon, entry.icon);
        EXPECT_EQ(parsed.path, entry.workingDirectory);
        EXPECT_TRUE(platform::desktopEntryActive(path("e.desktop")));
    }

    QFile file(path("e.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=\"/plain/ZorvaGamesLauncher\" --auto "
                                        "zorvagames://store \"a b\"\n"));
}

TEST_F(DesktopEntryTest, HiddenOrMissingEntriesAreNotActive)
{
    EXPECT_FALSE(platform::desktopEntryActive(path("missing.desktop")));

    DesktopEntry entry;
    entry.name = "x";
    entry.command = QStringList{"/bin/true"};
    entry.hidden = true;
    ASSERT_EQ(platform::writeDesktopEntry(path("hidden.desktop"), entry), QFileDevice::NoError);
    EXPECT_FALSE(platform::desktopEntryActive(path("hidden.desktop")));

    writeFile("other.desktop", "[Desktop Action x]\nHidden=false\n");
    EXPECT_FALSE(platform::desktopEntryActive(path("other.desktop")));
    writeFile("hand.desktop", "[Desktop Entry]\nExec=x\nHidden = true\n");
    EXPECT_FALSE(platform::desktopEntryActive(path("hand.desktop")));
}

TEST_F(DesktopEntryTest, AnExecutableEntryAppearsWithItsMode)
{
    struct Case
    {
        const char *name;
        QFile::Permissions before; // empty: no entry yet
        bool executable;
        bool executableAfter;
    };
    const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions launcher = plain | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther;
    const Case cases[] = {
        {"new launcher", {}, true, true},
        {"new plain entry", {}, false, false},
        {"plain entry made a launcher", plain, true, true},
        {"launcher rewritten keeps its mode", launcher, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + ".desktop");
        if (c.before) {
            writeFile(QString::fromLatin1(c.name) + ".desktop", "[Desktop Entry]\n");
            ASSERT_TRUE(QFile::setPermissions(file, c.before));
        }
        DesktopEntry entry;
        entry.command = QStringList{"/bin/true"};
        entry.executable = c.executable;
        ASSERT_EQ(platform::writeDesktopEntry(file, entry), QFileDevice::NoError);
        const QFile::Permissions after = QFile::permissions(file);
        EXPECT_EQ(after.testFlag(QFile::ExeOwner), c.executableAfter);
        if (c.executable) {
            EXPECT_EQ(after, launcher | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        }
    }
}

TEST_F(DesktopEntryTest, WriteIntoAFileReportsAnError)
{
    writeFile("Desktop", "not a folder");
    DesktopEntry entry;
    entry.command = QStringList{"/bin/true"};
    EXPECT_NE(platform::writeDesktopEntry(path("Desktop/x.desktop"), entry), QFileDevice::NoError);
}
