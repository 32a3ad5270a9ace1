// The Hollin title's future-executable decision against the local platform server's update
// notice.
#include "HollinModel.h"

#include "ServerModelTest.h"

#include "Random.h"
#include "ServiceSettings.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <numeric>

namespace {

const QByteArray kNoticePath = "/game_notice/exe_version";

class HollinServerTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        // The setting takes only the authority, host and port without scheme or path, and is
        // written before the model is fetched.
        ServiceSettings::setValue(QStringLiteral("service/hollin/host"),
                                  QUrl(server.httpsUrl(kNoticePath)).authority());
        hollin = ModelProvider::getModel<HollinModel>();
    }
    void TearDown() override
    {
        // The scripted draws live outside the fixture object, so an empty list replaces them
        // before the next test.
        Util::setRandomSequence({});
        ServerModelTest::TearDown();
    }

    static DevServer::Reply notice(int status, const QByteArray &body, const QString &hold = {})
    {
        DevServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.hold = hold;
        return reply;
    }

    std::shared_ptr<HollinModel> hollin;
};

TEST_F(HollinServerTest, PublishedPercentageChoosesThatShareOfEqualDraws)
{
    // Draws 0 to 98 come once each, so 35 hits are exactly 35 of 99 equal draws. The newline after
    // the published number must not spoil it.
    std::vector<std::int64_t> draws(99);
    std::iota(draws.begin(), draws.end(), 0);
    Util::setRandomSequence(draws);
    server.script("GET", kNoticePath, notice(200, "35\n"), 99);
    int future = 0;
    for (int i = 0; i < 99; ++i)
        future += hollin->useFutureExecutable() ? 1 : 0;
    EXPECT_EQ(future, 35);
}

TEST_F(HollinServerTest, UnusableRepliesGiveZero)
{
    struct Case
    {
        const char *name;
        DevServer::Reply reply;
    };
    // The 500 reply carries a usable number, so its zero has to come from the status.
    const Case cases[] = {
        {"not-a-number", notice(200, "abc")},
        {"empty", notice(200, "")},
        {"server-error", notice(500, "35")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("GET", kNoticePath, c.reply);
        EXPECT_EQ(hollin->fetchExeVersion(), 0);
    }

    // A reply held past the second the start may wait.
    server.script("GET", kNoticePath, notice(200, "99", QStringLiteral("late")));
    EXPECT_EQ(hollin->fetchExeVersion(), 0);
    // Shows that the request reached the server and was held, so the zero is not from a failed
    // connection. The release follows the fetch, which therefore had to give up by itself.
    EXPECT_TRUE(server.waitHeld(QStringLiteral("late")));
    server.release(QStringLiteral("late"));
}

} // namespace
