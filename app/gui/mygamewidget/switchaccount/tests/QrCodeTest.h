// The fixture of the QR-code sign-in tests: the dialog test support's real models and main window,
// the local platform server with the sample player signed in, shortened timings, and a stand-in
// for the dialog's owner that answers the service's query replies as the state button does.
#pragma once

#include "DialogTest.h"

#include "DevServer.h"
#include "ModelSources.h"
#include "QtPrinters.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class KivQrCodeDialog;
class QTimer;

// What the owner of the dialog does with the query replies: the expiry code shows the failure
// page the first time (again after a new code was put on screen), the confirmed status the
// success page once and asks for the game's ticket.
class QrCodeOwnerStandIn : public QObject
{
public:
    explicit QrCodeOwnerStandIn(KivQrCodeDialog *dialog);

    int ticketRequests = 0;

private:
    QPointer<KivQrCodeDialog> m_dialog;
    bool m_failShown = false;
    bool m_loginDone = false;
};

class QrCodeTest : public DialogTest
{
public:
    static void SetUpTestSuite();

protected:
    static constexpr int kGame = 7;           // no remembered account
    static constexpr int kRememberedGame = 12; // the catalogue's remembered account
    static constexpr const char *kCreatePath = "/tolv/api/qrcode/create_login";
    static constexpr const char *kQueryPath = "/tolv/api/qrcode/query";
    static constexpr const char *kImagePath = "/tolv/api/qrcode/image";
    static constexpr const char *kAccountPath = "/app/v1/third_party_account";

    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until `done` holds; false only against a hang.
    static bool waitUntil(const std::function<bool()> &done);
    // The query of a recorded request, decoded.
    static std::map<std::string, std::string> queryOf(const DevServer::Request &request);
    // A dialog for the game, hidden, with the owner stand-in; the QR code is set up when
    // `waitForCode` (initFinish seen).
    KivQrCodeDialog *openDialog(int gameId = kGame, bool waitForCode = true);
    // The uuid of the dialog's last QR-code login, from the server's record of the image.
    QString lastUuid();
    // The view model's poll timer; null before polling began.
    static QTimer *pollTimer(KivQrCodeDialog *dialog);
    // Sends webapi.qrcode for the uuid.
    void steer(const QString &uuid, const char *action);
    // The usage events of that name at the analytics sink.
    int eventCount(const char *event);

    ModelSources sources; // the requests carry the session
    DevServer server;
    std::unique_ptr<QrCodeOwnerStandIn> owner;
    int initFinished = 0;
    // "onReAttached" (with "polling, " when the poll timer runs by then), "initFinish" as emitted.
    QList<QByteArray> order;
};
