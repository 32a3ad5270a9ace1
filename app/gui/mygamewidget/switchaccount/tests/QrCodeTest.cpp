#include "QrCodeTest.h"

#include "KivQrCodeDialog.h"
#include "KivQrCodeDialogViewModel.h"
#include "QrCodeTimings.h"
#include "SwitchAccountResources.h"

#include "BehaviorModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "TextDialog.h"
#include "UINotificationModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>


QrCodeOwnerStandIn::QrCodeOwnerStandIn(KivQrCodeDialog *dialog)
    : m_dialog(dialog)
{
    connect(dialog, &KivQrCodeDialog::onReAttached, this, [this] { m_failShown = false; });
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigQrCodeQuery, this,
            [this](int resCode, std::string, std::string, int status, std::string, int gameId) {
                if (!m_dialog || gameId != m_dialog->gameId())
                    return;
                if (resCode == 1345) {
                    if (!m_failShown)
                        m_dialog->showLoginFailed();
                    m_failShown = true;
                    return;
                }
                if (status == 2 && !m_loginDone) {
                    m_loginDone = true;
                    m_dialog->showAuthorizationSuccess();
                    ++ticketRequests;
                    ModelProvider::getModel<VarskModel>()->getTickFromServer(gameId, "");
                }
            });
}

void QrCodeTest::SetUpTestSuite()
{
    DialogTest::SetUpTestSuite();
    initSwitchAccountResources();
}

void QrCodeTest::SetUp()
{
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.writeServiceSettings();
    ASSERT_TRUE(HTTP::globalInit());
    // The remembered account's deletion asks through the client's text dialog.
    UINotificationModel::setTextDialogFactory(&createTextDialog);
    QrCodeTimings::current().msPerIntervalSecond = 20;
    QrCodeTimings::current().successCloseMs = 20;
    // One second between polls, shortened above.
    server.command({{"cmd", "tolv.qrcode_login"}, {"query_interval", 1}});
    signInWithCode(server.command({{"cmd", "webapi.login_code"}}).value("code").toString());
    // The usage events reach the analytics sink once its configuration is known.
    bool configured = false;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));
    showMainWindow();
}

void QrCodeTest::TearDown()
{
    owner.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QrCodeTimings::current() = {};
    UINotificationModel::setTextDialogFactory({});
    closeClient();
}

bool QrCodeTest::waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 30000); // the bound is only against a hang
}

std::map<std::string, std::string> QrCodeTest::queryOf(const DevServer::Request &request)
{
    std::map<std::string, std::string> values;
    const QUrlQuery query(QString::fromUtf8(request.query));
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        values[item.first.toStdString()] = item.second.toStdString();
    return values;
}

KivQrCodeDialog *QrCodeTest::openDialog(int gameId, bool waitForCode)
{
    auto *dialog = new KivQrCodeDialog(gameId, QStringLiteral("Sample Quest"),
                                       QStringLiteral("player@example.org"), 12, nullptr);
    owner = std::make_unique<QrCodeOwnerStandIn>(dialog);
    initFinished = 0;
    order.clear();
    QObject::connect(dialog, &KivQrCodeDialog::onReAttached, [this, dialog] {
        order << (pollTimer(dialog) && pollTimer(dialog)->isActive() ? "polling, onReAttached"
                                                                      : "onReAttached");
    });
    QObject::connect(dialog, &KivQrCodeDialog::initFinish, [this] {
        order << "initFinish";
        ++initFinished;
    });
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (waitForCode) {
        EXPECT_TRUE(waitUntil([&] { return initFinished > 0; }));
    }
    if (gameId == kRememberedGame) { // its account may be reported after the image
        EXPECT_TRUE(waitUntil(
            [&] { return dialog->currentPage() == KivQrCodeDialog::RememberedPage; }));
    }
    return dialog;
}

QString QrCodeTest::lastUuid()
{
    const QList<DevServer::Request> images = server.requestsTo(kImagePath);
    if (images.isEmpty())
        return {};
    return QString::fromStdString(queryOf(images.last())["uuid"]);
}

QTimer *QrCodeTest::pollTimer(KivQrCodeDialog *dialog)
{
    return dialog->viewModel().findChild<QTimer *>();
}

void QrCodeTest::steer(const QString &uuid, const char *action)
{
    server.command({{"cmd", "webapi.qrcode"}, {"uuid", uuid}, {"action", action}});
}

int QrCodeTest::eventCount(const char *event)
{
    int count = 0;
    for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
        if (QJsonDocument::fromJson(request.body).object().value("event").toString()
            == QLatin1String(event))
            ++count;
    }
    return count;
}
