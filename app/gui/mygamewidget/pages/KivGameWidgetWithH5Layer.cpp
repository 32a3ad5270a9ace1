/*
 * Builds the page as layers: the game background, a web view filling it, and over that a layer
 * whose bar layout holds the launch area at the lower right. The constructor creates the widgets
 * first and attaches the view model near the end; from then on the view model drives the tip, the
 * roll events and reloads through the Delegate overrides. The web page hears of rolling and
 * community switches as broadcast events. whenShow and whenHide pass only real changes of
 * visibility on to the state widget.
 */
#include "KivGameWidgetWithH5Layer.h"

#include "DownloadingTipText.h"
#include "KivBackgroundWidget.h"

#include "ArrowTip.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "GameStateModel.h"
#include "KivCountDownWidget.h"
#include "KivGameStateWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PathSelectWidget.h"
#include "QCefEvent.h"
#include "QCefSetting.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "WebViewLayer.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The launch area sits at the right edge of a centred band this wide, or this far from the edge
// of a narrower page.
constexpr int kBandWidth = 1200;
constexpr int kLeastMargin = 40;

ViewParams paramsOf(int gameId)
{
    return {{QStringLiteral("gameId"), QString::number(gameId)}};
}

} // namespace

KivGameWidgetWithH5Layer::KivGameWidgetWithH5Layer(int gameId, QWidget *parent)
    : GameWidgetBase(parent)
    , m_gameId(gameId)
    , m_viewModel(std::make_shared<KivGameWidgetWithH5LayerViewModel>(this))
{
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *background = new KivBackgroundWidget(this, paramsOf(gameId));
    pageLayout->addWidget(background);
    m_backgroundLayout = new QVBoxLayout(background);
    m_backgroundLayout->setContentsMargins(0, 0, 0, 0);
    m_backgroundLayout->setSpacing(0);

    QCefSetting settings;
    // A transparent web background lets the game background beneath show through.
    settings.setBackgroundColor(Qt::transparent);
    settings.setImageLoading(true);
    const QString url = QString::fromStdString(
        ModelProvider::getModel<MyGamesModel>()->getActivitiesAndNewsWebview(gameId));
    m_webView = new CefViewWidget(url, &settings);
    m_backgroundLayout->addWidget(m_webView);
    auto *layer = new WebViewLayer(m_webView);
    m_barLayout = new QHBoxLayout(layer);
    m_barLayout->setContentsMargins(0, 0, 0, 0);
    m_barLayout->setSpacing(0);
    m_barLayout->setSizeConstraint(QLayout::SetMaximumSize);

    // The stretch takes the spare width, so the launch column sits against the right margin that
    // resizeEvent sets.
    m_barLayout->addStretch(1);
    m_launchLayout = new QVBoxLayout();
    m_launchLayout->setContentsMargins(0, 0, 0, 20);
    m_launchLayout->setSpacing(0);
    m_barLayout->addLayout(m_launchLayout);
    // Made without a parent: m_launchLayout already belongs to the layer's layout, so addWidget
    // below gives it the layer as parent and owner.
    auto *launchArea = new QWidget();
    launchArea->setFixedHeight(152);
    launchArea->setStyleSheet(QStringLiteral("\n\t\tbackground-color: transparent;\n\t"));
    m_launchLayout->addWidget(launchArea, 0, Qt::AlignRight | Qt::AlignBottom);
    layer->setPointerArea(launchArea);
    auto *launchColumn = new QVBoxLayout(launchArea);
    launchColumn->setContentsMargins(0, 0, 0, 0);
    launchColumn->setSpacing(0);
    launchColumn->setAlignment(Qt::AlignRight | Qt::AlignTop);
    buildStateContainer(launchColumn);
    auto *countDown = new KivCountDownWidget(gameId, this);
    launchColumn->addWidget(countDown, 0, Qt::AlignRight);
    countDown->hide();

    // Comes after the widgets are built, because the handlers it connects reach m_tip and
    // m_webView.
    m_viewModel->attach(gameId);
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigSwitchToCommunity,
            this, &KivGameWidgetWithH5Layer::onSwitchToCommunity);
}

void KivGameWidgetWithH5Layer::buildStateContainer(QVBoxLayout *launchColumn)
{
    auto *rows = new QVBoxLayout();
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *empty = new QHBoxLayout();
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(16);
    empty->setAlignment(Qt::AlignRight);
    rows->addLayout(empty);
    launchColumn->addLayout(rows);

    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("myGameWidgetGameStateContainerWidget"));
    container->setStyleSheet(QStringLiteral(
        "#myGameWidgetGameStateContainerWidget{\n        background: transparent;\n    }"));
    launchColumn->addWidget(container, 0, Qt::AlignRight);
    auto *containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    containerLayout->addSpacerItem(new QSpacerItem(25, 2, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setAlignment(Qt::AlignRight);
    // Row 0 has no widget of its own, as the state row spans both rows; its 62 pixels push the tip
    // in row 1 down.
    grid->setRowMinimumHeight(0, 62);
    containerLayout->addLayout(grid);

    auto *stateRow = new QHBoxLayout();
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(0);
    stateRow->setAlignment(Qt::AlignTop);
    auto *pathColumn = new QVBoxLayout();
    pathColumn->setContentsMargins(0, 0, 0, 0);
    pathColumn->setSpacing(0);
    pathColumn->addSpacing(2);
    m_pathRow = new PathSelectWidget(m_gameId, this);
    pathColumn->addWidget(m_pathRow);
    pathColumn->addStretch();
    stateRow->addLayout(pathColumn);
    stateRow->addSpacing(8);
    m_stateWidget = new KivGameStateWidget(this, paramsOf(m_gameId));
    stateRow->addWidget(m_stateWidget, 0, Qt::AlignRight);
    grid->addLayout(stateRow, 0, 1, 2, 1, Qt::AlignRight);

    // Dashes stand in until the first time-left figure arrives.
    m_tip = new RightArrowTip(downloadingTipText(QStringLiteral("--")));
    grid->addWidget(m_tip, 1, 0, 1, 1, Qt::AlignRight | Qt::AlignTop);
    m_tip->hide();

    // Code 1 passes the click on to the state button; other codes do nothing.
    connect(m_pathRow, &PathSelectWidget::clicked, this, [this](int dialogCode) {
        if (dialogCode == 1)
            m_stateWidget->animateClick();
    });
    // The status number becomes a flag: 0 shows the path row, any other value hides it.
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigDownloadCheckStatus,
            this, [this](int gameId, int status) { onDownloadCheck(gameId, status != 0); });
    connect(m_tip, &RightArrowTip::sigLogin, this,
            [] { emit ModelProvider::getModel<UserSessionModel>()->sigRequestUserLogin(); });
    connect(m_tip, &RightArrowTip::sigClose, this, [this] {
        // Hiding alone would last only until the next download start; the repository mark is what
        // the view model's onDownloadStart checks through hasChannelTips().
        setTipVisible(false);
        ModelProvider::getModel<RepositoryModel>()->setChannelTips();
    });
}

// The view model is a member, so the page lets go of it before the QWidget base deletes the
// children. Keep no copy from viewModel() beyond the page's life: it would still hold the page as
// its delegate.
KivGameWidgetWithH5Layer::~KivGameWidgetWithH5Layer()
{
    qDebug() << "~KivGameWidgetWithH5Layer";
}

void KivGameWidgetWithH5Layer::resizeEvent(QResizeEvent *event)
{
    GameWidgetBase::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    // A 1600 wide page gives (1600 - 1200) / 2 = 200 on each side, while 1240 gives 20 and is
    // raised to 40. From 1280 down the margin stays at 40.
    const int margin = std::max((event->size().width() - kBandWidth) / 2, kLeastMargin);
    m_barLayout->setContentsMargins(margin, 0, margin, 0);
}

void KivGameWidgetWithH5Layer::onDownloadCheck(int gameId, bool status)
{
    if (gameId == m_gameId)
        m_pathRow->setVisible(!status);
}

void KivGameWidgetWithH5Layer::onSwitchToCommunity(int gameId)
{
    if (gameId != m_gameId)
        return;
    // The event name and key reach the web page as spelled here; the key is gameID, unlike the
    // gameId of paramsOf.
    m_webView->broadcastEvent(QCefEvent(QStringLiteral("switchToCommunity"),
                                        {QVariantMap{{QStringLiteral("gameID"), gameId}}}));
}

void KivGameWidgetWithH5Layer::whenShow()
{
    // Repeated calls stop here, so the state widget hears one whenShow until whenHide resets the
    // flag.
    if (m_shown)
        return;
    m_shown = true;
    m_stateWidget->whenShow();
}

void KivGameWidgetWithH5Layer::whenHide()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_stateWidget->clearPendingFlag();
}

void KivGameWidgetWithH5Layer::setTipVisible(bool visible)
{
    m_tip->setVisible(visible);
}

void KivGameWidgetWithH5Layer::notifyRolling(bool isUp)
{
    m_webView->broadcastEvent(
        QCefEvent(QStringLiteral("rolling"), {QVariantMap{{QStringLiteral("isUp"), isUp}}}));
}

void KivGameWidgetWithH5Layer::setDownloadTimeLeft(int timeLeft)
{
    // The text changes even while the tip is hidden, so it shows the latest figure once it
    // appears.
    setLinkText(m_tip, downloadingTipText(QString::number(timeLeft)));
}

void KivGameWidgetWithH5Layer::reloadPage()
{
    // Reloads the browser without asking the library for the address again.
    if (m_webView)
        m_webView->browserReload();
}
