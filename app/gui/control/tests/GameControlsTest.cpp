/*
 * Runs each game-control test on real models over a fresh home. SetUp makes the home, then the
 * registry, then fetches the models from it, and TearDown undoes this in reverse. The suite's
 * resources, translator and style are set up once per process.
 */
#include "GameControlsTest.h"

#include "AppModels.h"
#include "ControlStyle.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QTranslator>

void GameControlsTest::SetUpTestSuite()
{
    static const bool done = [] {
        initControlResources();
        auto *translator = new QTranslator(qApp);
        if (translator->load(QStringLiteral(ZG_APPCONTROL_TEST_QM)))
            QCoreApplication::installTranslator(translator);
        qApp->setStyleSheet(appStyleSheet());
        return true;
    }();
    Q_UNUSED(done)
}

void GameControlsTest::SetUp()
{
    SandboxHomeTest::SetUp();
    registry = std::make_unique<ModelProvider>(createAppModel);
    repository = ModelProvider::getModel<RepositoryModel>();
    games = ModelProvider::getModel<MyGamesModel>();
    session = ModelProvider::getModel<UserSessionModel>();
}

void GameControlsTest::TearDown()
{
    // The fixture's own references go first, so they do not keep models alive beyond the registry.
    session.reset();
    games.reset();
    repository.reset();
    registry.reset();
    SandboxHomeTest::TearDown();
}

void GameControlsTest::signIn()
{
    UserInfo user;
    user.token = "token";
    user.userId = "1001";
    repository->setTokenInfo(user);
    session->loadSession();
    // A failure here ends only this helper, not the calling test.
    ASSERT_TRUE(session->isLogin());
}
