// The repair model's download-info request against the local platform server.
#include "RepairModel.h"

#include "LibraryTest.h"
#include "UserSessionModel.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QByteArray kDownloadAppPath = "/app/v1/file_distribution/download_app";

class RepairServerTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
    }

    // Runs the request and gives its answer (nothing when it did not call back).
    std::optional<std::pair<ModelResult, Repair::GameInfo::Res>> request(int gameId)
    {
        std::optional<std::pair<ModelResult, Repair::GameInfo::Res>> answer;
        RepairRequest r;
        r.gameId = gameId;
        repair->requestRepairDownloadInfo(r, [&](ModelResult result, Repair::GameInfo::Res info) {
            answer.emplace(std::move(result), std::move(info));
        });
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }
    QString askedId(int index)
    {
        const auto requests = server.requestsTo(kDownloadAppPath);
        return index < requests.size()
                   ? QUrlQuery(QString::fromUtf8(requests[index].query)).queryItemValue("app_id")
                   : QString();
    }

    std::shared_ptr<RepairModel> repair;
};

} // namespace

TEST_F(RepairServerTest, AsksUnderTheDownloadIdAndKeepsTheInfoUnderTheGame)
{
    const struct
    {
        int gameId;
        const char *asked;
    } cases[] = {{49, "51"}, {37, "70"}, {5, "5"}};
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("mkt-t559-hzcs"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].gameId);
        server.script("GET", kDownloadAppPath,
                      apiReply(200, R"({"after_repair_clean_paths":[{"path":"cache"}]})"));
        const auto answer = request(cases[i].gameId);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->first.ok);
        EXPECT_EQ(answer->first.code, 200);
        EXPECT_EQ(askedId(int(i)), cases[i].asked);
        ASSERT_EQ(repair->downloadInfo(cases[i].gameId).after_repair_clean_paths.size(), 1u);
    }
}

TEST_F(RepairServerTest, AFailedReplyKeepsTheInfoAndAnEndingCodeEndsTheSession)
{
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"after_repair_clean_paths":[{"path":"cache"}]})"));
    ASSERT_TRUE(request(5).has_value());

    server.script("GET", kDownloadAppPath, apiReply(500));
    auto answer = request(5);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->first.ok && answer->first.code == 200);
    EXPECT_TRUE(answer->second.after_repair_clean_paths.empty());
    EXPECT_EQ(repair->downloadInfo(5).after_repair_clean_paths.size(), 1u);

    const auto session = ModelProvider::getModel<UserSessionModel>();
    ASSERT_TRUE(session);
    QSignalSpy kicked(session.get(), &UserSessionModel::sigUserKickedLogin);
    server.script("GET", kDownloadAppPath, apiReply(2005));
    answer = request(5);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first.code, 2005);
    EXPECT_EQ(kicked.count(), 1);
    EXPECT_EQ(repair->downloadInfo(5).after_repair_clean_paths.size(), 1u);
}

TEST_F(RepairServerTest, AGameWithoutADownloadIdSendsNothingAndNeverCallsBack)
{
    bool called = false;
    RepairRequest r;
    r.gameId = 0;
    repair->requestRepairDownloadInfo(r, [&](ModelResult, Repair::GameInfo::Res) { called = true; });
    // A later request's answer shows that the first one would have been answered by now.
    server.script("GET", kDownloadAppPath, apiReply(200, "{}"));
    ASSERT_TRUE(request(5).has_value());
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requestsTo(kDownloadAppPath).size(), 1);
}
