#include "TiskelWebCommand.h"
#include "LogCapture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using webcmd::TiskelWebCommand;

namespace {

// A fresh parser per test: the process-wide one keeps the last command.
class WebCommandTest : public ::testing::Test
{
protected:
    TiskelWebCommand command;
};

} // namespace

TEST_F(WebCommandTest, QueryPairsAreKeptAndRead)
{
    ASSERT_TRUE(command.onWebCmdProc(QStringLiteral("zorvagames://mygame?gameId=12&autoRun=1")));
    int value = 0;
    EXPECT_TRUE(command.readInt(QStringLiteral("gameId"), value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(command.readInt(QStringLiteral("autoRun"), value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(command.getHostName(QStringLiteral("zorvagames://mygame?gameId=12&autoRun=1")),
              QStringLiteral("mygame"));

    // A link without a query keeps the previous pairs.
    EXPECT_FALSE(command.onWebCmdProc(QStringLiteral("zorvagames://store")));
    EXPECT_TRUE(command.readInt(QStringLiteral("gameId"), value));
    EXPECT_EQ(value, 12);

    QString text = QStringLiteral("unchanged");
    EXPECT_FALSE(command.readString(QStringLiteral("start_params"), text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_FALSE(command.onWebCmdProc(QString()));
}

TEST_F(WebCommandTest, PairsNeedAKeyAndAValue)
{
    ASSERT_TRUE(command.onWebCmdProc(QStringLiteral("zorvagames://mygame?a=1&b=&=3&c")));
    QString value;
    EXPECT_TRUE(command.readString(QStringLiteral("a"), value));
    EXPECT_EQ(value, QStringLiteral("1"));
    EXPECT_FALSE(command.readString(QStringLiteral("b"), value));
    EXPECT_FALSE(command.readString(QStringLiteral("c"), value));
    EXPECT_FALSE(command.onWebCmdProc(QStringLiteral("zorvagames://mygame?b=&=3")));
    EXPECT_TRUE(command.readString(QStringLiteral("a"), value)) << "the previous pairs stay";
}

TEST_F(WebCommandTest, IntegersReadLikeTheStandardConversion)
{
    struct Case
    {
        const char *name;
        QString link;
        bool ok;
        int value;
        std::string warning;
    };
    const Case cases[] = {
        {"trailing-text", QStringLiteral("zorvagames://mygame?n=12abc"), true, 12, {}},
        {"sign-and-blank", QStringLiteral("zorvagames://mygame?n=-7"), true, -7, {}},
        {"letters", QStringLiteral("zorvagames://mygame?n=abc"), false, 0, "Invalid argument: "},
        {"too-big", QStringLiteral("zorvagames://mygame?n=99999999999"), false, 0,
         "Out of range: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ASSERT_TRUE(command.onWebCmdProc(c.link));
        int value = 0;
        EXPECT_EQ(command.readInt(QStringLiteral("n"), value), c.ok);
        EXPECT_EQ(value, c.value);
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.contains(c.warning)) << log.text();
            const auto lines = log.lines();
            EXPECT_EQ(lines.back().function, "webcmd::TiskelWebCommand::readInt");
        }
    }
}

TEST_F(WebCommandTest, GameParametersComeFromTheFragment)
{
    struct Case
    {
        const char *name;
        QString command;
        bool stored;
        bool parsed;
        bool isPtr;
        QString serverType;
    };
    const QString untouched = QStringLiteral("untouched");
    const Case cases[] = {
        {"server-type",
         QStringLiteral("zorvagames://mygame?gameId=5#--gamestart --serverType newptr"), true, true,
         false, QStringLiteral("newptr")},
        {"ptr", QStringLiteral("--gamestart --ptr"), true, true, true, untouched},
        {"too-short", QStringLiteral("--ptr"), true, false, false, untouched},
        {"server-type-last", QStringLiteral("--gamestart --serverType"), true, true, false,
         untouched},
        {"two-blanks", QStringLiteral("--gamestart --serverType  newptr"), true, true, false,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(command.parseGameCmd(c.command), c.stored);
        bool isPtr = false;
        QString serverType = untouched;
        EXPECT_EQ(command.parseParams(isPtr, serverType), c.parsed);
        EXPECT_EQ(isPtr, c.isPtr);
        EXPECT_EQ(serverType, c.serverType);
    }
    EXPECT_FALSE(command.parseGameCmd(QStringLiteral("zorvagames://mygame?gameId=5")));
}
