// The K6 page's game actions against the local platform server: the install-result event as the
// analytics sink receives it.
#include "GameUtil.h"

#include "GameStateModel.h"
#include "K6TestSupport.h"
#include "ModelProvider.h"
#include "ServedDialogTest.h"
#include "StateClock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class GameUtilServedTest : protected FreshHome, public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override
    {
        startServedCase(root.path() + QStringLiteral("/served"));
        fsm::StateClock::setSource([this] { return nowMs; });
        util = std::make_shared<GameUtil>(37);
        util->initConnections();
    }
    void TearDown() override
    {
        util.reset();
        fsm::StateClock::setSource({});
        closeClient();
        endServedCase();
    }

    // The install-result events received, compact JSON, in order.
    static QStringList installResults()
    {
        QStringList seen;
        for (const QJsonObject &event : usageEvents()) {
            if (event.value("event").toString().startsWith(QLatin1String("install_game_")))
                seen << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
        }
        return seen;
    }

    qint64 nowMs = 1700000000000;
    std::shared_ptr<GameUtil> util;
};

TEST_F(GameUtilServedTest, TheInstallResultHasAUseTimeOnlyForAStartItSaw)
{
    enableUsageEvents();
    const auto state = ModelProvider::getModel<GameStateModel>();
    emit state->sigUpdateStatus(37, 11); // begun before the page existed
    emit state->sigUpdateStatus(37, 1);
    nowMs += 42000;
    emit state->sigUpdateStatus(37, 11);
    emit state->sigUpdateStatus(37, 10);
    emit state->sigUpdateStatus(28, 11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return installResults().size() >= 3; }, 30000));
    const QStringList results = installResults();
    ASSERT_EQ(results.size(), 3) << results.join('\n').toStdString();
    EXPECT_TRUE(results.at(0).contains(R"("install_game_success")"));
    EXPECT_FALSE(results.at(0).contains("download_use_time")) << results.at(0).toStdString();
    EXPECT_TRUE(results.at(1).contains(R"("download_use_time":42)")) << results.at(1).toStdString();
    EXPECT_TRUE(results.at(2).contains(R"("install_game_fail")"));
    EXPECT_TRUE(results.at(2).contains(R"("event_value":-1)")) << results.at(2).toStdString();
    EXPECT_FALSE(results.at(2).contains("download_use_time"));
}
