// The pipeline's HTTPS GET against the local platform server: a body only for a trusted answer
// in time, and a time-out told from a server error.
#include "utils/HttpsFetch.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "utils/PipelineTiming.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

TEST(HttpsFetch, GivesTheBodyOnlyForATrustedAnswerInTime)
{
    DevServer server;
    ASSERT_TRUE(server.startWithSettings()) << server.errorString().toStdString();

    server.script("GET", "/k204/list", {200, {}, "list body", false, {}});
    EXPECT_EQ(HttpsFetch::get(server.httpsUrl(QStringLiteral("/k204/list"))).body,
              QByteArray("list body"));

    server.script("GET", "/k204/list", {500, {}, "server error page", false, {}});
    EXPECT_EQ(HttpsFetch::get(server.httpsUrl(QStringLiteral("/k204/list"))).body, QByteArray());

    server.script("GET", "/k204/list", {200, {}, "too late", false, QStringLiteral("late")});
    const ScopedPipelinePeriodScale fast(0.01); // the fetch period becomes 50 ms
    LogCapture log;
    EXPECT_EQ(HttpsFetch::get(server.httpsUrl(QStringLiteral("/k204/list"))).body, QByteArray());
    EXPECT_TRUE(log.contains("[HttpsGet] time out")) << log.text();
    server.release(QStringLiteral("late"));
}

TEST(HttpsFetch, TellsATimeOutFromAServerError)
{
    DevServer server;
    ASSERT_TRUE(server.startWithSettings()) << server.errorString().toStdString();
    const QString address = server.httpsUrl(QStringLiteral("/k204/list"));

    server.script("GET", "/k204/list", {500, {}, "server error page", false, {}});
    HttpsFetch::Reply reply = HttpsFetch::get(address);
    EXPECT_FALSE(reply.timedOut);
    EXPECT_EQ(reply.error, QNetworkReply::InternalServerError);
    EXPECT_FALSE(reply.errorText.isEmpty());
    EXPECT_TRUE(reply.body.isEmpty());

    server.script("GET", "/k204/list", {200, {}, "too late", false, QStringLiteral("late")});
    {
        const ScopedPipelinePeriodScale fast(0.01);
        reply = HttpsFetch::get(address);
    }
    server.release(QStringLiteral("late"));
    EXPECT_TRUE(reply.timedOut);
    EXPECT_EQ(reply.error, 0);
    EXPECT_TRUE(reply.body.isEmpty());
}
