// The flow of the QR-code sign-in against the local platform server: the start requests, the
// QR image, the polls and their answers, the ticket results and the ends of the flow.
#include "QrCodeTest.h"

#include "KivQrCodeDialog.h"
#include "KivQrCodeDialogViewModel.h"
#include "QrCodeTimings.h"

#include "ControlStyle.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ServiceSettings.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace {

using Query = std::map<std::string, std::string>;

std::string appIdSetting()
{
    return ServiceSettings::text(QStringLiteral("service/varsk/appId")).toStdString();
}

class QrCodeViewModelTest : public QrCodeTest
{};

TEST_F(QrCodeViewModelTest, TheStartAsksForTheRememberedAccountAndALoginWithTheDesignedKeys)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    // Sent first, but answered in any order with the login's requests.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(kAccountPath).isEmpty(); }));
    const QList<DevServer::Request> accounts = server.requestsTo(kAccountPath);
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(queryOf(accounts.first())["app_id"], "7");

    const QList<DevServer::Request> creates = server.requestsTo(kCreatePath);
    ASSERT_EQ(creates.size(), 1);
    Query expected = {{"game_id", appIdSetting()},
                      {"qrcode_channel_type", "2"},
                      {"is_remember", "2"},
                      {"cv", "c0.0.0"},
                      {"dst_jf_game_id", ModelProvider::getModel<MyGamesModel>()->getAccountServiceGameId(kGame)},
                      {"app_channel", "b27_sdk_cn"}};
    const std::string deviceId = ModelProvider::getModel<VarskModel>()->getDeviceId();
    if (!deviceId.empty())
        expected["device_id"] = deviceId;
    EXPECT_EQ(queryOf(creates.first()), expected);
    EXPECT_EQ(appIdSetting().size(), 22u) << "the 22-character application id";
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, TheImageComesFromTheAccountServiceAndPollingStartsBeforeTheSignals)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    const QList<DevServer::Request> images = server.requestsTo(kImagePath);
    ASSERT_EQ(images.size(), 1);
    const QString uuid = lastUuid();
    EXPECT_TRUE(uuid.startsWith(QLatin1String("qr-"))) << uuid.toStdString();
    EXPECT_EQ(queryOf(images.first()),
              (Query{{"uuid", uuid.toStdString()}, {"game_id", appIdSetting()}, {"cv", "c0.0.0"}}));
    EXPECT_EQ(images.first().replyStatus, 200);
    EXPECT_EQ(KivQrCodeDialog::qrImageUrl(appIdSetting(), uuid.toStdString()),
              server.httpsUrl(QStringLiteral("/tolv/api/qrcode/image?uuid=%1&game_id=%2&cv=c0.0.0")
                                  .arg(uuid, QString::fromStdString(appIdSetting())),
                              QStringLiteral("127.0.0.1")));
    EXPECT_EQ(order, (QList<QByteArray>{"polling, onReAttached", "initFinish"}));
    EXPECT_FALSE(dialog->qrLabel()->isHidden());
    EXPECT_EQ(dialog->qrLabel()->size(), QSize(172, 172));
    const QPixmap code = dialog->qrLabel()->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(code.isNull());
    EXPECT_LE(code.width(), 172);
    ASSERT_NE(pollTimer(dialog), nullptr) << "polling started with the image on screen";
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::QrCodePage);
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, TheImageAddressEncodesItsValues)
{
    const QString url = KivQrCodeDialog::qrImageUrl("a&b=c", "u 1/#?%");
    EXPECT_TRUE(url.endsWith(
        QLatin1String("/tolv/api/qrcode/image?uuid=u%201%2F%23%3F%25&game_id=a%26b%3Dc&cv=c0.0.0")))
        << url.toStdString();
}

TEST_F(QrCodeViewModelTest, QueriesKeepTheFirstIntervalAndCarryTheLastStatus)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    const int interval = pollTimer(dialog)->interval();
    EXPECT_EQ(interval, 20);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kQueryPath).size() >= 2; }));
    EXPECT_EQ(queryOf(server.requestsTo(kQueryPath).at(0)).count("curr_status"), 0u);
    EXPECT_EQ(queryOf(server.requestsTo(kQueryPath).at(1))["curr_status"], "0");

    // A restart brings a login with another interval; the polls keep the first one.
    server.command({{"cmd", "tolv.qrcode_login"}, {"query_interval", 3}});
    dialog->viewModel().onAttached({{"gameId", "7"}});
    ASSERT_TRUE(waitUntil([&] { return initFinished == 2; }));
    EXPECT_EQ(pollTimer(dialog)->interval(), interval);
    const QString uuid = lastUuid();
    steer(uuid, "scan");
    ASSERT_TRUE(waitUntil([&] {
        for (const DevServer::Request &request : server.requestsTo(kQueryPath)) {
            Query query = queryOf(request);
            if (query["uuid"] == uuid.toStdString() && query["curr_status"] == "1")
                return true;
        }
        return false;
    }));
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::QrCodePage);
    EXPECT_EQ(pollTimer(dialog)->interval(), interval);
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, AConfirmedCodeShowsSuccessOnceAndClosesWithPollingStopped)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    dialog->showDialog();
    QSignalSpy finished(dialog.data(), &QDialog::finished);
    LogCapture log;
    // What the confirmed reply left, seen right after the owner answered it.
    int page = -1;
    bool polling = true;
    int successCalls = 0;
    QObject::connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigQrCodeQuery,
                     dialog, [&](int, std::string, std::string, int status) {
                         if (status != 2)
                             return;
                         page = dialog->currentPage();
                         polling = pollTimer(dialog)->isActive();
                         dialog->showAuthorizationSuccess(); // a second call changes nothing
                         ++successCalls;
                     });
    steer(lastUuid(), "confirm");
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "closed after the delay";
    EXPECT_EQ(successCalls, 1);
    EXPECT_EQ(owner->ticketRequests, 1);
    EXPECT_EQ(page, KivQrCodeDialog::SuccessPage);
    EXPECT_FALSE(polling);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(log.count("m_timer stop,status:2"), 1) << log.text();
    EXPECT_TRUE(waitUntil([&] {
        return server.requestsTo("/app/v1/third_party_account/ticket").size() == 1;
    }));
}

TEST_F(QrCodeViewModelTest, AnExpiredCodeShowsTheFailurePageOnceAndEndsPolling)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    LogCapture log;
    int replies = 0;
    QObject::connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigQrCodeQuery,
                     [&](int resCode) { replies += resCode == 1345; });
    steer(lastUuid(), "expire");
    ASSERT_TRUE(waitUntil([&] { return dialog->currentPage() == KivQrCodeDialog::FailurePage; }));
    EXPECT_FALSE(pollTimer(dialog)->isActive());
    EXPECT_EQ(log.count("m_timer stop,status:0,resCode1345"), 1) << log.text();
    EXPECT_EQ(replies, 1);
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, AnotherGamesReplyChangesNothing)
{
    QrCodeTimings::current().msPerIntervalSecond = 600000; // the test polls by hand
    QPointer<KivQrCodeDialog> dialog = openDialog();
    QTimer *timer = pollTimer(dialog);
    dialog->viewModel().stopPolling();
    emit ModelProvider::getModel<MyGamesModel>()->sigQrCodeQuery(200, appIdSetting(), "other", 1,
                                                                  "", kGame + 1);
    EXPECT_FALSE(timer->isActive()) << "no poll for another game's reply";
    emit ModelProvider::getModel<MyGamesModel>()->sigQrCodeQuery(200, appIdSetting(), "other", 2,
                                                                  "c", kGame + 1);
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::QrCodePage);
    // The first own query carries the own uuid and no status.
    dialog->viewModel().onTimeout();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(kQueryPath).isEmpty(); }));
    const Query sent = queryOf(server.requestsTo(kQueryPath).first());
    EXPECT_EQ(sent.at("uuid"), lastUuid().toStdString());
    EXPECT_EQ(sent.count("curr_status"), 0u) << "not the other game's status";
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, AFailedQueryEndsPollingAndTheCodeStays)
{
    DevServer::Reply failure;
    failure.status = 500;
    server.script("GET", kQueryPath, failure);
    QPointer<KivQrCodeDialog> dialog = openDialog();
    ASSERT_TRUE(waitUntil([&] {
        const QList<DevServer::Request> queries = server.requestsTo(kQueryPath);
        return !queries.isEmpty() && queries.first().replyStatus == 500;
    }));
    QTimer *timer = pollTimer(dialog);
    ASSERT_TRUE(waitUntil([&] { return !timer->isActive(); }));
    QTest::qWait(0);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(server.requestsTo(kQueryPath).size(), 1);
    EXPECT_FALSE(dialog->qrLabel()->isHidden());
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::QrCodePage);
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, AnImageThatCannotBeShownLeavesTheDialogWithoutCodeOrPolling)
{
    struct Row
    {
        const char *name;
        DevServer::Reply reply;
        const char *logged;
    };
    DevServer::Reply missing;
    missing.status = 404;
    DevServer::Reply text;
    text.headers = {{"Content-Type", "image/png"}};
    text.body = "not an image";
    const Row rows[] = {{"404", missing, "qrcode downloaded failed"},
                        {"not an image", text, "load from data failed"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.script("GET", kImagePath, row.reply);
        LogCapture log;
        QPointer<KivQrCodeDialog> dialog = openDialog();
        QTest::qWait(0);
        EXPECT_EQ(initFinished, 1);
        EXPECT_EQ(order, QList<QByteArray>{"initFinish"});
        EXPECT_TRUE(dialog->qrLabel()->isHidden());
        EXPECT_EQ(pollTimer(dialog), nullptr);
        EXPECT_EQ(log.count(row.logged), 1) << log.text();
        delete dialog.data();
    }
}

TEST_F(QrCodeViewModelTest, AnEmptyLoginDownloadsNothing)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    server.clear();
    initFinished = 0;
    dialog->showQrCode("", "");
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(0);
    EXPECT_TRUE(server.requestsTo(kImagePath).isEmpty());
    EXPECT_EQ(initFinished, 0);
    EXPECT_TRUE(dialog->qrLabel()->isHidden());
    delete dialog.data();
}

TEST_F(QrCodeViewModelTest, TicketResultsOfTheOwnGameOnlyEndTheFlow)
{
    struct Row
    {
        bool success;
        int gameId;
        int page;
    };
    const Row rows[] = {{true, kGame, KivQrCodeDialog::SuccessPage},
                        {false, kGame, KivQrCodeDialog::ExpiryPage},
                        {true, kGame + 1, KivQrCodeDialog::QrCodePage},
                        {false, kGame + 1, KivQrCodeDialog::QrCodePage}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.success << " of game " << row.gameId);
        QrCodeTimings::current().successCloseMs = 60000; // stays open for the check
        QPointer<KivQrCodeDialog> dialog = openDialog();
        emit ModelProvider::getModel<VarskModel>()->sigGetTickFinish(row.success, row.gameId);
        EXPECT_EQ(dialog->currentPage(), row.page);
        delete dialog.data();
    }
}

TEST_F(QrCodeViewModelTest, ThePlatformAccountTakesOverAndCloses)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    dialog->showDialog();
    QSignalSpy ownership(ModelProvider::getModel<VarskModel>().get(),
                         &VarskModel::sigCheckGameOwnership);
    dialog->findChild<QPushButton *>(QStringLiteral("checkoutPlatforBtn"))->click();
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::PlatformPage);
    const QString enter = kivTr("login-in-game");
    QPushButton *button = nullptr;
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>())
        if (candidate->text() == enter)
            button = candidate;
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(ownership.count(), 1);
    EXPECT_EQ(ownership.first().at(0).toInt(), kGame);
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return eventCount("qr_login_normal_click") == 1; }));
    EXPECT_EQ(eventCount("qr_login_normal"), 1);
}

TEST_F(QrCodeViewModelTest, TheCloseButtonHandsOverTheSavedTicketThenRejects)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    dialog->showDialog();
    const auto varsk = ModelProvider::getModel<VarskModel>();
    QList<QByteArray> steps;
    QObject::connect(varsk.get(), &VarskModel::sigTickFromVarsk, dialog,
                     [&](QByteArray, int gameId, QByteArray ticket) {
                         steps << QByteArray("ticket ") + QByteArray::number(gameId) + " "
                                      + ticket;
                     });
    QObject::connect(dialog, &QDialog::rejected, [&] { steps << "rejected"; });
    QPointer<QTimer> timer = pollTimer(dialog);
    QTest::mouseClick(dialog->topCloseButton(), Qt::LeftButton);
    EXPECT_EQ(steps, (QList<QByteArray>{"ticket 7 ", "rejected"}));
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(timer.isNull()) << "the view model and its timer went with the dialog";
}

TEST_F(QrCodeViewModelTest, APassiveLogoutRejectsWithoutTheSavedTicket)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    dialog->showDialog();
    QSignalSpy tickets(ModelProvider::getModel<VarskModel>().get(), &VarskModel::sigTickFromVarsk);
    QSignalSpy rejected(dialog.data(), &QDialog::rejected);
    QTimer *timer = pollTimer(dialog);
    emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_TRUE(tickets.isEmpty());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(QrCodeViewModelTest, AReplyAfterTheDialogClosedHasNoEffect)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    QPointer<QTimer> timer = pollTimer(dialog);
    // The second poll carries the status and waits at the service for a change.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kQueryPath).size() == 2; }));
    server.command({{"cmd", "tolv.wait_held"}});
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(timer.isNull()) << "nothing left to poll";
    int replies = 0;
    QObject::connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigQrCodeQuery,
                     [&] { ++replies; });
    steer(lastUuid(), "confirm");
    ASSERT_TRUE(waitUntil([&] { return replies == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(owner->ticketRequests, 0);
}

} // namespace
