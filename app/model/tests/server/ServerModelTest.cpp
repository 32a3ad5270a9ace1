#include "ServerModelTest.h"

#include "http.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QThreadPool>

void ServerModelTest::SetUp()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.writeServiceSettings();
    ASSERT_TRUE(HTTP::globalInit());
    registry = std::make_unique<ModelProvider>(factory);
}

void ServerModelTest::TearDown()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    registry->clear();
}

bool ServerModelTest::waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer guard(30000); // only against a hang
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

DevServer::Reply ServerModelTest::apiReply(int code, const QByteArray &data)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = "{\"code\":" + QByteArray::number(code) + ",\"msg\":\"scripted\""
                 + (data.isEmpty() ? QByteArray() : ",\"data\":" + data) + "}";
    return reply;
}
