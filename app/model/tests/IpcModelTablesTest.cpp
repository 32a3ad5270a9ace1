// The game runtime's tables: client indexes of running games and the compatibility-layer clean-up.
#include "ClientIndexTable.h"
#include "GameRunTables.h"
#include "IpcModel.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

TEST(ClientIndexTable, IndexesPerCodeAndGame)
{
    ClientIndexTable table;
    EXPECT_EQ(table.allocate("jf", 10), 0) << "first game of a code";
    EXPECT_EQ(table.allocate("jf", 11), 1) << "another game of the code";
    EXPECT_EQ(table.allocate("jf", 10), 1) << "the game's previous index + 1";
    EXPECT_EQ(table.allocate("jf", 10), 2);
    EXPECT_EQ(table.indexOf("jf", 11), 1);
    EXPECT_EQ(table.indexOf("jf", 12), 0);
    EXPECT_EQ(table.indexOf("other", 10), 0);

    EXPECT_EQ(table.gameIdFor("jf", 1), 11) << "the first game in ascending order with the index";
    EXPECT_EQ(table.gameIdFor("jf", 7), 0) << "no game and no last game of the code";
    table.setLastGameOfCode("jf", 10);
    EXPECT_EQ(table.gameIdFor("jf", 7), 10);

    EXPECT_EQ(table.otherGameId("jf", 10), 11);
    EXPECT_EQ(table.otherGameId("jf", 11), 10);
    table.remove("jf", 11);
    EXPECT_EQ(table.otherGameId("jf", 10), -1) << "only the game itself";
    table.remove("jf", 10);
    EXPECT_EQ(table.otherGameId("jf", 10), -1) << "no table";
    EXPECT_EQ(table.allocate("jf", 11), 0) << "an emptied code starts again at 0";
}

TEST(ClientIndexTable, RegisteringAClientGivesTheLastWatchedGameItsIndex)
{
    ClientIndexTable table;
    table.registerClient("jf", 3);
    EXPECT_EQ(table.gameIdFor("jf", 3), 0) << "no game was watched under the code";

    table.setLastGameOfCode("jf", 20);
    table.registerClient("jf", 3);
    EXPECT_EQ(table.indexOf("jf", 20), 3);
    EXPECT_EQ(table.gameIdFor("jf", 3), 20);

    table.allocate("jf", 21); // 21 gets index 1
    table.setLastGameOfCode("jf", 22);
    table.registerClient("jf", 1);
    EXPECT_EQ(table.indexOf("jf", 22), 0) << "index 1 is held by game 21";
    EXPECT_EQ(table.gameIdFor("jf", 1), 21);
}

class IpcModelTablesTest : public ModelTest
{
};

TEST_F(IpcModelTablesTest, CodesOfK204EditionsAndClientIndexesOfLinkedAndMultiOpenGames)
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    ASSERT_TRUE(ipc);
    EXPECT_EQ(ipc->getGameProjectCode(46, 1), "k204");
    EXPECT_EQ(ipc->getGameProjectCode(62, 2), "k204");
    EXPECT_EQ(ipc->getGameProjectCode(64, 3), "k204");
    EXPECT_EQ(ipc->getGameProjectCode(46, 0), "") << "not in the library";
    EXPECT_TRUE(ipc->hasNoRunningGame());

    // Unknown games share the empty code; the multi-open game keeps its index.
    EXPECT_EQ(ipc->allocateClientIndex("", 27), 0);
    EXPECT_EQ(ipc->allocateClientIndex("", 30), 1);
    EXPECT_EQ(ipc->otherGameIdOfCode(30), 27);
    EXPECT_EQ(ipc->otherGameIdOfCode(136), -1) << "the linked pair has no other game";
    ipc->removeGameClientIndex(27);
    EXPECT_EQ(ipc->clientIndexOf("", 27), 0);
    EXPECT_EQ(ipc->gameIdForClient("", 0), 27) << "kept for the multi-open game";
    ipc->removeGameClientIndex(30);
    EXPECT_EQ(ipc->otherGameIdOfCode(27), -1);
}

TEST(GameRunTables, CompatLayerKeepsAllButTheWindowsVersionLayers)
{
    struct Case
    {
        QString value;
        QString expected;
    } cases[] = {
        {"~ WIN7RTM HIGHDPIAWARE", "~ HIGHDPIAWARE"},
        {"WIN8RTM", ""},
        {"~ win7rtm  HighDpiAware vistasp2", "~ HighDpiAware"},
        {"RUNASADMIN WINSRV08SP1 DISABLEDXMAXIMIZEDWINDOWEDMODE", "RUNASADMIN DISABLEDXMAXIMIZEDWINDOWEDMODE"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(sanitizeCompatLayerValue(c.value), c.expected);
    }
}
