#include "AccountTest.h"

#include "BehaviorModel.h"
#include "MiscModel.h"
#include "ServiceSettings.h"

#include <VarskBase/VarskStub.h>

#include <QSignalSpy>

using nlohmann::json;

void AccountTest::SetUp()
{
    varskStubReset();
    LibraryTest::SetUp();
    // The account service is the role of this test's server.
    ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                              QStringLiteral("127.0.0.1:%1").arg(server.httpsPort()));
    session = ModelProvider::getModel<UserSessionModel>();
    // The callback holds this fixture's address, so TearDown replaces it with an empty one.
    VarskModel::setMainWindowRestorer([this] { ++restored; });
    // Usage events wait for their configuration.
    bool configured = false;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&configured](ModelResult, auto) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));
}

void AccountTest::TearDown()
{
    // The fixture gives up its own reference first, so it does not hold the session alive while
    // the base class tears down.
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

void AccountTest::restartModels()
{
    // The fixture's references go before clear(), or the old models would live on next to the new
    // ones. The three are then fetched again from the new registry.
    session.reset();
    games.reset();
    repository.reset();
    registry->clear();
    registry = std::make_unique<ModelProvider>(factory);
    session = ModelProvider::getModel<UserSessionModel>();
    games = ModelProvider::getModel<MyGamesModel>();
    repository = ModelProvider::getModel<RepositoryModel>();
}

int AccountTest::bridgeLines(const std::string &fragment) const
{
    int count = 0;
    for (const LogCapture::Line &line : log.lines()) {
        if (line.function != "logHook" && line.text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

std::shared_ptr<VarskModel> AccountTest::startBridge()
{
    auto bridge = ModelProvider::getModel<VarskModel>();
    EXPECT_TRUE(waitUntil([this] { return bridgeLines("Varsk: init finished with code") > 0; }));
    return bridge;
}

QByteArray AccountTest::sdkSignIn(VarskModel &bridge)
{
    script({{"credentials", {{"account", kAccount}, {"password", kPassword}}}});
    QSignalSpy finished(&bridge, &VarskModel::sigLoginFinish);
    bridge.clientLogin();
    EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; })) << log.text();
    // Without a finished sign-in the result is empty, and the EXPECT above has already recorded
    // the failure.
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
    // The members come without outer braces, which are added here. The reply has to be scripted
    // before checkForceUpgrade asks for it.
    server.script("GET", "/app/v1/config/init", apiReply(200, "{" + members + "}"));
    QSignalSpy answered(misc.get(), &MiscModel::sigResponseForceUpgrade);
    misc->checkForceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return answered.count() == 1; }));
}

std::vector<json> AccountTest::events(const std::string &name, std::size_t count)
{
    std::vector<json> found;
    // The result of the wait is ignored: on a timeout the caller gets the events found so far,
    // perhaps fewer than count. Each poll reads all requests again, hence the clear().
    waitUntil([&] {
        found.clear();
        for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
            // With exceptions off, a body that is not JSON gives a discarded value, which
            // is_object() then filters out.
            const json body = json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("event", "") == name)
                found.push_back(body);
        }
        return found.size() >= count;
    });
    return found;
}
