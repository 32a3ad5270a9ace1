#include "CommandLine.h"
#include "DaskApp.h"

#include <gtest/gtest.h>

using namespace launcher;

TEST(LauncherCommandLine, FormsAreRecognisedAsDesigned)
{
    struct Row
    {
        const char *line;
        bool web;
        bool game;
    };
    const Row rows[] = {
        {"", false, false},
        {"zorvagames://store", true, false},
        {"xzorvagamesx://store", true, false},
        {"ZORVAGAMES://store", false, false},
        {"zorvagames://mygame", false, false},
        {"zorvagames://mygame/?gameId=5", true, false},
        {"zorvagames://uninstall/?gameId=5", true, false},
        {"zorvagames://other/?gameId=5", false, false},
        {"\"zorvagames://store\"", false, false},
        {"\"zorvagames://mygame/?gameId=5\"", true, false},
        {"-silent", false, true},
        {"  -silent", false, true},
        {"other://host/?a#b", false, true},
        {"abc#def", false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(isWebCmd(row.line), row.web);
        EXPECT_EQ(isGameCmd(row.line), row.game);
    }
}

TEST(LauncherCommandLine, OnlyALineThatBeginsWithAKeyPreparesAFolder)
{
    struct Row
    {
        const char *line;
        FolderRequest::Kind kind;
        const char *folder;
    };
    const Row rows[] = {
        {"--rootPath=/games/a", FolderRequest::Create, "/games/a"},
        {"--reRootPath=/games/a", FolderRequest::Existing, "/games/a"},
        {"--rootPath=/t/a --reRootPath=b", FolderRequest::Create, "/t/a --reRootPath=b"},
        {"--rootPath=", FolderRequest::Create, ""},
        {"zorvagames://store/?--rootPath=/home/p/x", FolderRequest::None, ""},
        {"x --rootPath=/games/a", FolderRequest::None, ""},
        {"--rootpath=/games/a", FolderRequest::None, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        const FolderRequest request = folderRequest(row.line);
        EXPECT_EQ(request.kind, row.kind);
        EXPECT_EQ(request.folder, QString::fromUtf8(row.folder));
    }
}

TEST(LauncherCommandLine, GameIdComesOnlyFromAnEqualsArgument)
{
    using Arguments = std::vector<std::string>;
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{"--gameId=1024"}), std::optional<std::string>("1024"));
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{"x", "-g=7"}), std::optional<std::string>("7"));
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{"--gameId="}), std::optional<std::string>(""));
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{"-g=1=2"}), std::optional<std::string>("1=2"));
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{"--gameId", "7"}), std::nullopt);
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{"--gameid=7", "-G=7"}), std::nullopt);
    EXPECT_EQ(getGameIdFromCmdLine(Arguments{}), std::nullopt);
    EXPECT_EQ(joinedCommandLine({"--gameId", "7"}), "--gameId 7");
    EXPECT_EQ(joinedCommandLine({"a b", "", "c"}), "a b  c");
}

TEST(LauncherCommandLine, NumbersAreReadLikeStrtol)
{
    const std::pair<const char *, int> rows[] = {
        {"", 0},          {"12x", 12}, {" -3", -3}, {"abc", 0}, {"+4", 4},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto &[text, value] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readNumber(QString::fromUtf8(text)), value);
    }
}

TEST(LauncherCommandLine, LoggedCommandLineQuotesAsTheArgumentRulesRead)
{
    EXPECT_EQ(quotedCommandLine(QStringLiteral("/p/ZorvaGamesInstaller"), QStringLiteral("7"), {}),
              QStringLiteral("\"/p/ZorvaGamesInstaller\" -g \"7\""));
    EXPECT_EQ(quotedCommandLine(QStringLiteral("/p/c"), QStringLiteral("a b"),
                                QStringLiteral("x \"q\" \\\" end\\")),
              QStringLiteral("\"/p/c\" -g \"a b\" -w \"x \\\"q\\\" \\\\\\\" end\\\\\""));
}
