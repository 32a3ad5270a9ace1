#include "K6BackgroundWidget.h"

#include "GameCallBridge.h"
#include "GameIdParams.h"
#include "ImageProvider.h"
#include "K6Resources.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "QmlCallBridge.h"
#include "QmlNetwork.h"
#include "QuickResources.h"
#include "QuickUtil.h"

#include <QHBoxLayout>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>

K6BackgroundWidget::K6BackgroundWidget(QWidget *parent, const ViewParams &params)
    : QLabel(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<K6BackgroundWidgetViewModel>(this))
{
    setGameIdFromParams(m_params, m_gameId);
    m_outerLayout = new QHBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    initQuickWidget();
    m_viewModel->setup(m_params);
}

K6BackgroundWidget::~K6BackgroundWidget()
{
    qInfo("~K6BackgroundWidget");
    m_quickUtil->deleteLater();
    m_viewModel.reset();
}

void K6BackgroundWidget::initQuickWidget()
{
    initQuickResources();
    initKestruneResources();
    m_quickWidget = new QQuickWidget(this);
    m_quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quickWidget->setClearColor(QColor(QStringLiteral("#121214")));
    m_outerLayout->addWidget(m_quickWidget, 0);
    m_contentLayout = new QHBoxLayout(m_quickWidget);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    QQmlContext *context = m_quickWidget->rootContext();
    m_callBridge = new QmlCallBridge(this);
    context->setContextProperty(QStringLiteral("callBridge"), m_callBridge);
    m_quickUtil = new QuickUtil();
    context->setContextProperty(QStringLiteral("quickUtil"), m_quickUtil);
    // The page's bridge is kept until the process ends.
    m_gameCallBridge = new GameCallBridge();
    context->setContextProperty(QStringLiteral("gameCallBridge"), m_gameCallBridge);
    m_imageProvider = new ImageProvider();
    m_quickWidget->engine()->addImageProvider(QStringLiteral("imgProvider"), m_imageProvider);
    Util::useTrustedNetwork(m_quickWidget->engine());
    m_quickWidget->setSource(QUrl(QString::fromLatin1(kPageSource)));
}

void K6BackgroundWidget::invokePage(const char *function, const QVariant &argument)
{
    QQuickItem *page = m_quickWidget->rootObject();
    if (!page)
        return;
    if (argument.isValid())
        QMetaObject::invokeMethod(page, function, Qt::AutoConnection, Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(page, function, Qt::AutoConnection);
}

bool K6BackgroundWidget::mainWindowMaximised() const
{
    const QWidget *top = window();
    return top && top->isMaximized();
}

void K6BackgroundWidget::qmlShowLogo(bool show)
{
    if (!mainWindowMaximised())
        invokePage("qmlShowLogo", show);
}

void K6BackgroundWidget::qmlContentOffset(bool lower)
{
    if (!mainWindowMaximised())
        invokePage("qmlContentOffset", lower);
}

bool K6BackgroundWidget::isViewVisible()
{
    return isVisible();
}

void K6BackgroundWidget::setBackgroundImage(QImage image, QString path)
{
    if (!path.isEmpty()) {
        invokePage("qmlUpdateBkImgFromPath", path);
        return;
    }
    m_imageProvider->setImage(image, 0);
    invokePage("qmlUpdateBkImg");
}

void K6BackgroundWidget::updateNews(std::vector<NewsTab> tabs)
{
    invokePage("qmlUpdateNews", K6BackgroundWidgetViewModel::newsJson(tabs));
}

void K6BackgroundWidget::updateBanner(std::vector<TitledLink> banners)
{
    invokePage("qmlUpdateBanner", K6BackgroundWidgetViewModel::bannerJson(banners));
}

void K6BackgroundWidget::showEvent(QShowEvent *event)
{
    const MainWindow *main = getMainWindow();
    if (main && main->isGameScene() && !main->isMinimized()) {
        m_viewModel->checkBgVideoNeedPlay();
        m_viewModel->updateVideo();
    }
    QLabel::showEvent(event);
}

void K6BackgroundWidget::hideEvent(QHideEvent *event)
{
    m_viewModel->onSwitchToOtherPage();
    QLabel::hideEvent(event);
}
