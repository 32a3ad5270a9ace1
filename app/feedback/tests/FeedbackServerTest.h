// The feedback core's tests that talk to the local platform server over HTTPS with its CA.
#pragma once

#include "FeedbackCoreTest.h"
#include "FeedbackHttp.h"

#include "DevServer.h"
#include "http.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The server is static, so one instance serves the whole suite, while dir belongs to each test
// object and its files go with it. SetUp calls clear() on the shared server, so tests built on
// this class must script their replies after this SetUp has run, not in a constructor.
class FeedbackServerTest : public FeedbackCoreTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(HTTP::globalInit());
        server = std::make_unique<DevServer>();
        ASSERT_TRUE(server->start()) << server->errorString().toStdString();
        // Set after start() has succeeded, because a failed ASSERT returns from here first.
        feedback::FeedbackHttp::SetCaFile(server->caFile().toStdString());
    }
    static void TearDownTestSuite()
    {
        // The CA file is a static setting of FeedbackHttp that would outlast this suite, so it is
        // emptied before the server is destroyed.
        feedback::FeedbackHttp::SetCaFile({});
        server.reset();
    }
    void SetUp() override
    {
        FeedbackCoreTest::SetUp();
        server->clear();
    }

    static std::string url(const QString &path, const QString &host = QStringLiteral("127.0.0.1"))
    {
        return server->httpsUrl(path, host).toStdString();
    }
    static DevServer::Reply json(const QByteArray &body, int status = 200)
    {
        DevServer::Reply reply;
        reply.status = status;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = body;
        return reply;
    }
    static DevServer::Reply redirect(const std::string &to, int status = 302)
    {
        DevServer::Reply reply;
        reply.status = status;
        // The target is passed as given, so callers build an absolute address with url().
        reply.headers = {{"Location", QByteArray::fromStdString(to)}};
        return reply;
    }
    // A file of `size` bytes in the test's folder.
    std::string writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }

    inline static std::unique_ptr<DevServer> server;
    QTemporaryDir dir;
};
