#include "KivMyGameWrapper.h"

#include "KivEmptyWidget.h"
#include "KivGameWidgetWrapper.h"
#include "KivNoLoginWidget.h"
#include "SceneTimings.h"

#include "LoadingGameWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "StartRequests.h"

#include "Installed.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kFirstVolume = 1;
constexpr int kSecondVolume = 81;

} // namespace

KivMyGameWrapper::KivMyGameWrapper(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivMyGameWrapperViewModel>(this))
{
    setObjectName(QStringLiteral("myGameWidgets"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("\n\t\t#myGameWidgets{\n\t\t\tbackground-color: #121214;\n\t\t}\n\t"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setupUi();
    m_viewModel->setupConnection();
}

KivMyGameWrapper::~KivMyGameWrapper()
{
    SPDLOG_DEBUG("~KivMyGameWrapper");
}

void KivMyGameWrapper::setupUi()
{
    if (m_stages)
        return;
    m_stages = new QStackedWidget(this);
    m_layout->addWidget(m_stages);
    m_gamePages = new KivGameWidgetWrapper(this);

    m_emptyPage = new KivEmptyWidget(nullptr, {});
    m_noLoginPage = new KivNoLoginWidget(nullptr, {});
    m_loadingPage = new LoadingGameWidget(nullptr, {});
    m_errorPage = new NetworkErrorPage;
    m_stages->addWidget(m_emptyPage);
    m_stages->addWidget(m_noLoginPage);
    m_stages->addWidget(m_loadingPage);
    m_stages->addWidget(m_errorPage);
    connect(
            m_errorPage, &NetworkErrorPage::sigReconnect, this,
            [this] {
                setStage(ui::StackedTypeLoading);
                emit ModelProvider::getModel<MyGamesModel>()->sigFetchGamesBrief();
            },
            Qt::DirectConnection);

    setStage(firstStage());
}

int KivMyGameWrapper::firstStage()
{
    if (KivMyGameWrapperViewModel::isChannelPackage())
        return ui::StackedTypeLoading;
    if (!KivMyGameWrapperViewModel::isSignedIn())
        return ui::StackedTypeNoLogin;

    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games->getHideMoreGames()) {
        QTimer::singleShot(scene::SceneTimings::current().firstBriefListMs, Qt::PreciseTimer,
                           this, [] {
                               if (KivMyGameWrapperViewModel::isSignedIn()
                                   && !KivMyGameWrapperViewModel::isChannelPackage())
                                   emit ModelProvider::getModel<MyGamesModel>()
                                           ->sigFetchGamesBrief();
                           });
        return ui::StackedTypeLoading;
    }
    const auto requests = Installed<StartRequests>::current();
    const int startGameId = requests ? requests->startupGameId() : 0;
    if (startGameId == 0) {
        emit games->sigFetchGamesBrief();
        return ui::StackedTypeLoading;
    }
    emit games->sigAutoBuyGame(startGameId);
    if (startGameId == kFirstVolume)
        emit games->sigAutoBuyGame(kSecondVolume);
    return ui::StackedTypeLoading;
}

void KivMyGameWrapper::setStage(int stage)
{
    m_loadingPage->setAnimationStopped(stage != ui::StackedTypeLoading);
    // Hidden as well as lowered under a stage page: its web page would otherwise still be drawn
    // over the stage pages. The stage pages, covered by the game pages, are hidden with them.
    m_gamePages->setVisible(stage == ui::StackedTypeGame);
    m_stages->setVisible(stage != ui::StackedTypeGame);
    if (stage == ui::StackedTypeGame) {
        m_stages->stackUnder(m_gamePages);
        if (m_shown)
            m_gamePages->whenShow();
    } else {
        // An unknown stage leaves the first page in front.
        m_stages->setCurrentIndex(stage >= 0 && stage < m_stages->count() ? stage : 0);
        m_gamePages->lower();
        if (m_shown)
            m_gamePages->whenHide();
    }
    ModelProvider::getModel<MyGamesModel>()->setGamePageStage(stage);
}

void KivMyGameWrapper::whenShow()
{
    if (m_shown)
        return;
    m_shown = true;
    m_gamePages->whenShow();
}

void KivMyGameWrapper::whenHide()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_gamePages->whenHide();
}

void KivMyGameWrapper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() != event->oldSize())
        m_gamePages->resize(size());
}
