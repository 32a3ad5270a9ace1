#include "GameSceneHost.h"

#include "KivMyGameWrapper.h"

#include "GlobalSignalModel.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefContext.h"
#include "RepositoryModel.h"
#include "WebviewWrapper.h"

#include <QEvent>
#include <QTimer>

GameSceneHost::GameSceneHost(MainWindow *main)
    : QObject(main)
    , m_main(main)
{
    QCefContext *runtime = QCefContext::instance();
    if (!runtime)
        return;
    m_container = new KivMyGameWrapper(main);
    m_container->setGeometry(main->rect());
    // Hidden as well as lowered in the store scene: the web views of the area would otherwise
    // still be drawn over the store page's.
    m_container->lower();
    m_container->hide();
    main->installEventFilter(this);
    // Its web pages go before the engine's profile, as the store page does.
    connect(runtime, &QObject::destroyed, this, [this] { delete m_container; });

    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Made after the main window, which records the scene first, so isGameScene answers here.
    connect(games.get(), &MyGamesModel::sigSwitchScene, this, &GameSceneHost::switchScene);
    if (games->getHideMoreGames()) {
        QTimer::singleShot(0, this, [games] { emit games->sigSwitchScene(ui::SceneTypeGame); });
    }
}

KivMyGameWrapper *GameSceneHost::container() const
{
    return m_container;
}

bool GameSceneHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_main && event->type() == QEvent::Resize && m_container)
        m_container->setGeometry(m_main->rect());
    return QObject::eventFilter(watched, event);
}

void GameSceneHost::switchScene(ui::SceneType scene)
{
    if (!m_container)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setCurrentScene(scene);
    WebviewWrapper *store = m_main->storePage();
    if (scene == ui::SceneTypeGame) {
        emit games->sigSwitchToGamePage(repository->lastGameId());
        m_container->show();
        m_container->raise();
        m_container->whenShow();
        if (store) {
            store->setWebHidden();
            store->hide();
        }
        return;
    }
    emit games->sigSwitchToOtherPage();
    m_container->lower();
    m_container->hide();
    m_container->whenHide();
    if (store) {
        store->show();
        store->setWebVisible();
    }
    emit ModelProvider::getModel<GlobalSignalModel>()->sigSwitchToStore();
}
