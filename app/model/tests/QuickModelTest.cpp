#include "QuickModel.h"

#include "ModelTestSupport.h"
#include "SqlModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class QuickModelTest : public ModelTest
{
protected:
    std::shared_ptr<QuickModel> quick = ModelProvider::getModel<QuickModel>();
    std::shared_ptr<SqlModel> hidden = ModelProvider::getModel<SqlModel>();
};

} // namespace

TEST_F(QuickModelTest, HideAnnouncesBeforeTheStoreDoes)
{
    QStringList order;
    QObject::connect(quick.get(), &QuickModel::sigPrependHiddenGame,
                     [&](int id) { order << QString("prepend %1").arg(id); });
    QObject::connect(hidden.get(), &SqlModel::sigAppendHiddenGame,
                     [&](int id) { order << QString("append %1").arg(id); });
    quick->hideGame(12);
    EXPECT_EQ(order, QStringList({"prepend 12", "append 12"}));
    EXPECT_EQ(hidden->hiddenGames(), QList<int>{12});
}

TEST_F(QuickModelTest, RestoringTwiceSignalsTwiceAndRemembersOnce)
{
    quick->hideGame(12);
    QSignalSpy restored(quick.get(), &QuickModel::sigRestoreGame);
    QSignalSpy removed(hidden.get(), &SqlModel::sigRemoveHiddenGame);

    quick->restoreGame(12);
    quick->restoreGame(12);
    quick->restoreGame(40); // not hidden: the store stays quiet, the model still signals

    EXPECT_EQ(restored.count(), 3);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(quick->restoredGames, QList<int>({12, 40}));
    EXPECT_TRUE(hidden->hiddenGames().isEmpty());
}

TEST_F(QuickModelTest, RestoreHiddenGameShowsTheGameAgainFromElsewhere)
{
    quick->hideGame(12);
    QStringList order;
    QObject::connect(games.get(), &MyGamesModel::sigRequestHideGame, [&](int id, bool hide) {
        order << QString("library %1 %2").arg(id).arg(hide);
    });
    QObject::connect(quick.get(), &QuickModel::sigRestoreGameFromElseWhere,
                     [&](int id) { order << QString("elsewhere %1").arg(id); });

    quick->restoreHiddenGame(12);
    EXPECT_EQ(order, QStringList({"library 12 0", "elsewhere 12"}));
    EXPECT_TRUE(quick->restoredGames.isEmpty());
    EXPECT_TRUE(hidden->hiddenGames().isEmpty());
}
