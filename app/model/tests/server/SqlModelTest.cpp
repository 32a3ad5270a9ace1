// The hidden-games store.
#include "SqlModel.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// All steps share one store, so each expected list builds on the steps before it. Appending 12
// twice leaves one entry but signals both times, whereas removing an absent id is silent. An id
// must be plain digits: "12a", "-3" and " 7" change nothing and signal nothing.
TEST(SqlModelTest, AppendAndRemoveKeepOneEntryPerGame)
{
    struct Step
    {
        const char *name;
        bool append;
        QString id;
        QList<int> listAfter;
        int appendSignal; // the id signalled, 0 for none
        int removeSignal;
    };
    const std::vector<Step> steps = {
        {"append", true, "12", {12}, 12, 0},
        {"append another", true, "5", {12, 5}, 5, 0},
        {"append a duplicate", true, "12", {12, 5}, 12, 0},
        {"remove", false, "12", {5}, 0, 12},
        {"remove again", false, "12", {5}, 0, 0},
        {"remove unknown", false, "77", {5}, 0, 0},
        {"append not a number", true, "12a", {5}, 0, 0},
        {"append negative", true, "-3", {5}, 0, 0},
        {"append blank", true, " 7", {5}, 0, 0},
        {"remove not a number", false, "five", {5}, 0, 0},
    };
    SqlModel sql;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // New spies for each step start at zero, so the counts belong to that step alone.
        QSignalSpy appended(&sql, &SqlModel::sigAppendHiddenGame);
        QSignalSpy removed(&sql, &SqlModel::sigRemoveHiddenGame);
        if (step.append)
            sql.appendHiddenGame(step.id);
        else
            sql.removeHiddenGame(step.id);
        EXPECT_EQ(sql.hiddenGames(), step.listAfter);
        EXPECT_EQ(appended.size(), step.appendSignal ? 1 : 0);
        EXPECT_EQ(removed.size(), step.removeSignal ? 1 : 0);
        if (step.appendSignal) {
            EXPECT_EQ(appended.first().value(0).toInt(), step.appendSignal);
        }
        if (step.removeSignal) {
            EXPECT_EQ(removed.first().value(0).toInt(), step.removeSignal);
        }
    }
    EXPECT_TRUE(sql.isHiddenGame(QStringLiteral("5")));
    EXPECT_FALSE(sql.isHiddenGame(QStringLiteral("12")));
    // The text must be a number as a whole; "5x" does not match the hidden game 5.
    EXPECT_FALSE(sql.isHiddenGame(QStringLiteral("5x")));
}

TEST(SqlModelTest, HiddenIdsAreSortedNumericallyWithoutDuplicates)
{
    SqlModel sql;
    EXPECT_EQ(sql.getHiddenGameIds(), QString());
    for (const char *id : {"12", "5", "5", "100"})
        sql.appendHiddenGame(QString::fromLatin1(id));
    // Sorted as text, 100 would come first; by number it is 5, 12, 100, whatever the order of
    // appending.
    EXPECT_EQ(sql.getHiddenGameIds(), QStringLiteral("5,12,100"));
    sql.removeHiddenGame(QStringLiteral("100"));
    EXPECT_EQ(sql.getHiddenGameIds(), QStringLiteral("5,12"));
}

} // namespace
