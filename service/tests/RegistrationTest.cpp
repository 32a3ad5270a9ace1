#include "main.h"

#include "LogCapture.h"
#include "RegTool.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

class ServiceRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A whole-binary run shares the drop folder and the entries between cases.
        QDir(service::serviceDataFolder() + QStringLiteral("games")).removeRecursively();
        QDir(QFileInfo(service::uninstallKeyPath(0)).absolutePath()).removeRecursively();
        setInstallLocation(QStringLiteral("/opt/zorva games/"));
    }

    static void setInstallLocation(const QString &folder)
    {
        platform::RegistryKey key(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey);
        ASSERT_TRUE(key.setString(QStringLiteral("InstallLocation"), folder));
    }
    static QString dropFile(const QString &folder, const QString &name)
    {
        return service::serviceDataFolder() + QStringLiteral("games/") + folder + QLatin1Char('/')
               + name;
    }
    static void drop(const QString &folder, const QString &name, const QByteArray &content)
    {
        const QString file = dropFile(folder, name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }
    static void cycle()
    {
        service::installPass();
        service::uninstallPass();
    }
    static QByteArray entry(int gameId)
    {
        QFile file(service::uninstallKeyPath(gameId));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void expectValid(int gameId)
    {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {service::uninstallKeyPath(gameId)});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
        EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());
    }

    static constexpr const char *kInstall
        = R"({"DisplayIcon":"/g/icon.png","DisplayName":"Game","GameId":"12","Publisher":"Pub"})";
};

TEST_F(ServiceRegistration, GameFoldersAreReadAsNumbers)
{
    for (const char *folder : {"12", "abc", "0", "007", "-3"})
        drop(QString::fromLatin1(folder), QStringLiteral("install"), kInstall);
    drop(QStringLiteral("7"), QStringLiteral("install"), kInstall);
    cycle();

    EXPECT_FALSE(entry(12).isEmpty());
    EXPECT_FALSE(entry(7).isEmpty()) << "007 reads the folder 7";
    EXPECT_TRUE(QFile::exists(dropFile(QStringLiteral("007"), QStringLiteral("install"))));
    EXPECT_FALSE(QFile::exists(dropFile(QStringLiteral("7"), QStringLiteral("install"))));
    EXPECT_TRUE(QFile::exists(QFileInfo(service::uninstallKeyPath(-3)).absolutePath()
                              + QStringLiteral("/zorvagames-game--3.desktop")));
    EXPECT_TRUE(QFile::exists(dropFile(QStringLiteral("abc"), QStringLiteral("install"))));
    EXPECT_TRUE(QFile::exists(dropFile(QStringLiteral("0"), QStringLiteral("install"))));
    expectValid(12);
}

TEST_F(ServiceRegistration, EntryKeepsTheSixValues)
{
    drop(QStringLiteral("42"), QStringLiteral("install"),
         R"({"DisplayIcon":"/g/icon.png","DisplayName":"Line\nExec=x","GameId":"42","Publisher":""})");
    cycle();
    const QString text = QString::fromUtf8(entry(42));
    EXPECT_EQ(text.count(QStringLiteral("\nName=")), 2) << text.toStdString(); // entry and action
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=LineExec=x\n"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("\nExec=")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Icon=/g/icon.png\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("Exec=\"/opt/zorva games/ZorvaGamesLauncher\" --gameId=42\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Actions=uninstall;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "[Desktop Action uninstall]\nName=Uninstall\nExec=\"/opt/zorva games/ZorvaGamesLauncher\" "
        "\"zorvagames://uninstall/?gameId=42\"\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("X-ZorvaGames-UninstallString=\"/opt/zorva "
                                             "games/ZorvaGamesLauncher\" "
                                             "zorvagames://uninstall/?gameId=42\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("X-ZorvaGames-Publisher=Orlimar\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("X-ZorvaGames-HelpLink=https://")));
    EXPECT_TRUE(text.contains(QStringLiteral("X-ZorvaGames-UrlInfoAbout=https://")));
    expectValid(42);
}

TEST_F(ServiceRegistration, InstallFilesThatAreKeptOrDeleted)
{
    struct Row
    {
        const char *folder;
        QByteArray content;
        bool kept;
        const char *line; // nullptr: no line of the game
    };
    const Row rows[] = {
        {"20", "{}", false, "no content in json, gameid 20"},
        {"21", "[1]", true, nullptr},
        {"22", "{\"DisplayIcon\":\"i\",\"DisplayName\":5,\"Publisher\":\"p\"}", true, nullptr},
        {"23", "{\"DisplayIcon\":\"i\",\"Publisher\":\"p\"}", true, nullptr},
        {"24", "{\"DisplayIcon\":\"i\",", true, nullptr},
        {"25", "null", false, "no content in json, gameid 25"},
    };
    for (const Row &row : rows)
        drop(QString::fromLatin1(row.folder), QStringLiteral("install"), row.content);
    LogCapture log;
    cycle();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.folder);
        EXPECT_EQ(QFile::exists(dropFile(QString::fromLatin1(row.folder), QStringLiteral("install"))),
                  row.kept);
        EXPECT_TRUE(entry(QString::fromLatin1(row.folder).toInt()).isEmpty());
        if (row.line) {
            EXPECT_TRUE(log.contains(row.line)) << log.text();
        }
    }
    EXPECT_EQ(log.count("gameid 21"), 0);
}

TEST_F(ServiceRegistration, WithoutThePlatformNothingIsRegistered)
{
    setInstallLocation({});
    drop(QStringLiteral("12"), QStringLiteral("install"), kInstall);
    LogCapture log;
    cycle();
    EXPECT_TRUE(log.contains("platform not install?"));
    EXPECT_FALSE(QFile::exists(dropFile(QStringLiteral("12"), QStringLiteral("install"))));
    EXPECT_TRUE(entry(12).isEmpty());
}

TEST_F(ServiceRegistration, MarkerRemovesTheEntryAndItself)
{
    drop(QStringLiteral("12"), QStringLiteral("install"), kInstall);
    cycle();
    ASSERT_FALSE(entry(12).isEmpty());
    drop(QStringLiteral("12"), QStringLiteral("uninstall"), "\n");
    cycle();
    EXPECT_FALSE(QFile::exists(service::uninstallKeyPath(12)));
    EXPECT_FALSE(QFile::exists(dropFile(QStringLiteral("12"), QStringLiteral("uninstall"))));

    // Both files in one cycle leave neither file nor entry.
    drop(QStringLiteral("13"), QStringLiteral("install"), kInstall);
    drop(QStringLiteral("13"), QStringLiteral("uninstall"), "\n");
    cycle();
    EXPECT_FALSE(QFile::exists(service::uninstallKeyPath(13)));
    EXPECT_TRUE(QDir(service::serviceDataFolder() + QStringLiteral("games/13")).isEmpty());
}

TEST(ServiceUtf8, MalformedTextIsRefused)
{
    EXPECT_EQ(service::utf8ToWide("G\xc3\xa4me"), QStringLiteral("G\u00e4me"));
    EXPECT_EQ(service::utf8ToWide(""), QString());
    EXPECT_THROW(service::utf8ToWide("a\xc3"), std::runtime_error);
    EXPECT_THROW(service::utf8ToWide("\xff"), std::runtime_error);
}

TEST_F(ServiceRegistration, TheClientsDropFileGivesItsEntry)
{
    // The layout the client's writer gives (the game library model's drop-file test pins it
    // byte for byte): one member a line, keys sorted, everything beyond ASCII as \u escapes.
    drop(QStringLiteral("12"), QStringLiteral("install"),
         "{\n\"DisplayIcon\": \"/home/p/.local/share/ZorvaGames/icons/12.png\",\n"
         "\"DisplayName\": \"\\u00dcmlaut Quest\",\n\"GameId\": \"12\",\n"
         "\"Publisher\": \"Zorva \\ud83c\\udfae\"\n}\n");
    cycle();
    const QString text = QString::fromUtf8(entry(12));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=\u00dcmlaut Quest\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=/home/p/.local/share/ZorvaGames/icons/12.png\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nX-ZorvaGames-Publisher=Zorva ")
                              + QString::fromUtf8("\xf0\x9f\x8e\xae") + QLatin1Char('\n')))
        << text.toStdString();
    EXPECT_FALSE(QFile::exists(dropFile(QStringLiteral("12"), QStringLiteral("install"))));
    expectValid(12);
}
