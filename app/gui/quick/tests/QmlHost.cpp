/*
 * Shows QML in real windows for the tests, either from inline text or as the friends sidebar, all
 * on one engine that also carries the two objects QML knows as quickUtil and callBridge. Engine
 * warnings and load errors gather in one list. Windows are handed to the caller but use the host's
 * engine, so they must be destroyed before the host.
 */
#include "QmlHost.h"

#include "QmlCallBridge.h"
#include "QmlNetwork.h"
#include "QuickResources.h"
#include "QuickUtil.h"

#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QTest>

QmlHost::QmlHost()
    : m_engine(std::make_unique<QQmlEngine>())
    , m_bridge(new QmlCallBridge)
    , m_quickUtil(new QuickUtil)
{
    initQuickResources();
    Util::useTrustedNetwork(m_engine.get());
    m_engine->rootContext()->setContextProperty(QStringLiteral("quickUtil"), m_quickUtil);
    m_engine->rootContext()->setContextProperty(QStringLiteral("callBridge"), m_bridge);
    // The engine is also the context object, so the connection ends with it and the lambda cannot
    // run after the host's list is gone.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(),
                     [this](const QList<QQmlError> &warnings) {
                         for (const QQmlError &warning : warnings)
                             m_warnings << warning.toString();
                     });
}

QmlHost::~QmlHost()
{
    // The engine goes first because its context still refers to both objects deleted below.
    m_engine.reset();
    delete m_bridge;
    delete m_quickUtil;
}

std::unique_ptr<QQuickView> QmlHost::showInline(const QByteArray &qml, const QUrl &as, QSize size)
{
    QQmlComponent component(m_engine.get());
    // Relative imports in the text resolve against this address, so it decides which folders the
    // QML can see.
    component.setData(qml, as);
    QObject *root = component.create();
    if (!root) {
        for (const QQmlError &error : component.errors())
            m_warnings << error.toString();
        return nullptr;
    }
    auto view = std::make_unique<QQuickView>(m_engine.get(), nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setContent(as, &component, root);
    view->resize(size);
    view->show();
    // A window that is not exposed in time also gives null, but adds nothing to the warnings.
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

QStringList QmlHost::takeWarnings()
{
    QStringList taken;
    // Leaves the host's list empty, so warnings taken by a case are not counted again later.
    taken.swap(m_warnings);
    return taken;
}

std::unique_ptr<QQuickWidget> QmlHost::showSidebar(int height, QPoint position)
{
    auto host = std::make_unique<QQuickWidget>(m_engine.get(), nullptr);
    host->setResizeMode(QQuickWidget::SizeRootObjectToView);
    host->setFixedSize(84, height);
    host->move(position);
    // Queued, so the source is loaded by the event loop during the wait below, after show().
    QMetaObject::invokeMethod(
        host.get(),
        [widget = host.get()] {
            widget->setSource(QUrl(QStringLiteral("qrc:/qml/qml/im/friendlist/FriendsSidebar.qml")));
        },
        Qt::QueuedConnection);
    host->show();
    // Ends on Error too, so a broken source does not use up the whole waiting time.
    const bool ready = QTest::qWaitFor(
        [&] { return host->status() == QQuickWidget::Ready || host->status() == QQuickWidget::Error; },
        kViewWait);
    if (!ready || host->status() != QQuickWidget::Ready) {
        for (const QQmlError &error : host->errors())
            m_warnings << error.toString();
        return nullptr;
    }
    return host;
}

// Depth first, starting with the root itself; the first match wins and null means none. Plain
// QObjects are searched through but never returned.
QQuickItem *findItem(QObject *root, const char *objectName)
{
    if (!root)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(root);
    if (item && item->objectName() == QLatin1String(objectName))
        return item;
    // Delegates of views have their view's content item as visual parent only.
    const QList<QQuickItem *> visual = item ? item->childItems() : QList<QQuickItem *>();
    for (QQuickItem *child : visual) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    // QObject children already visited as visual children are skipped, or their subtrees would be
    // searched twice.
    for (QObject *child : root->children()) {
        if (qobject_cast<QQuickItem *>(child) && visual.contains(static_cast<QQuickItem *>(child)))
            continue;
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// Gives scene coordinates rounded to whole pixels, as mouse events and grabbed pictures need. The
// item must not be null.
QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
