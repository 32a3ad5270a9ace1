#include "KivFriendsSidebar.h"

#include "QmlCallBridge.h"
#include "QmlNetwork.h"
#include "QuickUtil.h"

#include <QQmlContext>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

KivFriendsSidebar::KivFriendsSidebar(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivFriendsSidebarViewModel>(this))
    , m_layout(new QVBoxLayout(this))
    , m_quickWidget(new QQuickWidget)
    , m_quickUtil(new QuickUtil)
    , m_callBridge(new QmlCallBridge)
{
    setFixedWidth(84);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Avatars and game pictures come from the server: the same trust as every client request.
    Util::useTrustedNetwork(m_quickWidget->engine());
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("quickUtil"), m_quickUtil);
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("callBridge"), m_callBridge);
    m_quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    static const int statusType = qRegisterMetaType<QQuickWidget::Status>();
    Q_UNUSED(statusType)
    connect(m_quickWidget, &QQuickWidget::statusChanged, this, &KivFriendsSidebar::onStatusChanged,
            Qt::QueuedConnection);
    // Queued, so that the page loads after the caller has placed the strip.
    connect(this, &KivFriendsSidebar::sigLoadSource, m_quickWidget, &QQuickWidget::setSource,
            Qt::QueuedConnection);
    emit sigLoadSource(QUrl(QStringLiteral("qrc:/qml/qml/im/friendlist/FriendsSidebar.qml")));
}

KivFriendsSidebar::~KivFriendsSidebar()
{
    SPDLOG_INFO("~KivFriendsSidebar");
    m_quickUtil->deleteLater();
    m_callBridge->deleteLater();
    m_viewModel.reset();
    // A page that never became ready left the view without a parent.
    if (!m_quickWidget->parent())
        delete m_quickWidget;
}

void KivFriendsSidebar::onStatusChanged(QQuickWidget::Status status)
{
    if (status != QQuickWidget::Ready)
        return;
    update();
    m_layout->addWidget(m_quickWidget, 0);
    m_quickWidget->show();
}
