#include "AccountTest.h"

#include "BehaviorModel.h"
#include "MiscModel.h"

#include <VarskBase/VarskStub.h>

#include <QSignalSpy>

using nlohmann::json;

void AccountTest::SetUp()
{
    varskStubReset();
    LibraryTest::SetUp();
    session = ModelProvider::getModel<UserSessionModel>();
    VarskModel::setMainWindowRestorer([this] { ++restored; });
    // Usage events wait for their configuration.
    bool configured = false;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&configured](ModelResult, auto) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));
}

void AccountTest::TearDown()
{
    session.reset();
    LibraryTest::TearDown();
    VarskModel::setMainWindowRestorer({});
    varskStubReset();
}

void AccountTest::script(const json &entries)
{
    ASSERT_EQ(varskStubScript(entries.dump().c_str()), 0);
}

json AccountTest::stubRecord()
{
    return json::parse(varskStubRecord());
}

std::vector<std::string> AccountTest::stubCalls()
{
    return stubRecord()["calls"].get<std::vector<std::string>>();
}

std::shared_ptr<VarskModel> AccountTest::startBridge()
{
    auto bridge = ModelProvider::getModel<VarskModel>();
    EXPECT_TRUE(waitUntil([this] { return log.contains("Varsk: init finished with code"); }));
    return bridge;
}

QByteArray AccountTest::sdkSignIn(VarskModel &bridge)
{
    script({{"credentials", {{"account", kAccount}, {"password", kPassword}}}});
    QSignalSpy finished(&bridge, &VarskModel::sigLoginFinish);
    bridge.clientLogin();
    EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    return finished.isEmpty() ? QByteArray() : finished.first().at(0).toByteArray();
}

void AccountTest::platformSignIn(const QByteArray &sauth)
{
    QSignalSpy signedIn(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin));
    session->loginByVsk({sauth.toStdString(), "state"});
    ASSERT_TRUE(waitUntil([&] { return signedIn.count() == 1; }));
    ASSERT_TRUE(session->isLogin());
}

void AccountTest::configure(const QByteArray &members)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    server.script("GET", "/app/v1/config/init", apiReply(200, "{" + members + "}"));
    QSignalSpy answered(misc.get(), &MiscModel::sigResponseForceUpgrade);
    misc->checkForceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return answered.count() == 1; }));
}

std::vector<json> AccountTest::events(const std::string &name, std::size_t count)
{
    std::vector<json> found;
    waitUntil([&] {
        found.clear();
        for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
            const json body = json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("event", "") == name)
                found.push_back(body);
        }
        return found.size() >= count;
    });
    return found;
}
