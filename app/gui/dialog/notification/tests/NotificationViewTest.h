// The fixture of the notification view tests: the dialog test support's client, the local platform
// server's web API (its message box and analytics) and a player signed in there for real.
#pragma once

#include "DevServer.h"
#include "DialogTest.h"
#include "MessageData.h"
#include "ModelSources.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class NotificationViewTest : public DialogTest
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static const QByteArray kMessages;
    static const QByteArray kMarkRead;
    static const QByteArray kEvents;

protected:
    void SetUp() override;
    // No request of the case outlives it.
    void TearDown() override;

    // Waits for `done` while the event loop runs; false after 30 s.
    static bool waitUntil(const std::function<bool()> &done);
    // Lets every request of the pool end and delivers what it posted.
    static void settle();

    // The catalogue's page (size `size`) into the notifications model's cache; false when the
    // reply does not arrive.
    bool fetchPage(int page, int size);
    // A notification of the list scene.
    static CommonDataType::Notification notification(int id, std::vector<int> scenes = {1});
    // A list reply's data with these notifications.
    static QByteArray listReply(const QList<int> &ids, std::vector<int> scenes = {1});
    static DevServer::Reply apiReply(int code, const QByteArray &data = "null");

    // The usage events the analytics service received, each with its name in "event".
    QList<QJsonObject> events();
    // The msg_id of every mark-read request.
    QList<int> markedRead();
    // The query of every list request, as "page/size".
    QStringList listRequests();

    static std::unique_ptr<DevServer> server;

private:
    // The session's cookie and the request context come from the models.
    ModelSources sources;
};
