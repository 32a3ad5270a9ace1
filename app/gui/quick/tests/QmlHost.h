// What the QML view tests share: one engine as the client's QML hosts set it up (the real
// "callBridge" and "quickUtil", the trusted network), the shared controls and friends pages
// loaded, and every warning the engine reports kept, so that a test fails on any of them.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QQmlEngine>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <memory>

class QQuickItem;
class QQuickView;
class QQuickWidget;
class QmlCallBridge;
class QuickUtil;

// The bound of every wait of the view tests: only against a hang.
constexpr int kViewWait = 30000;

class QmlHost
{
public:
    QmlHost();
    ~QmlHost();

    QQmlEngine &engine() { return *m_engine; }
    QmlCallBridge &bridge() { return *m_bridge; }
    // The engine's warnings so far (reference errors, binding loops, failed loads).
    const QStringList &warnings() const { return m_warnings; }
    // The warnings so far, forgotten: for a test that causes some on purpose and checks them.
    QStringList takeWarnings();

    // A shown window of `size` whose root is `qml`, read as if it were the file at `as`, so that
    // its relative imports resolve there. Null (with the errors in warnings()) when it fails.
    std::unique_ptr<QQuickView> showInline(const QByteArray &qml, const QUrl &as, QSize size);
    // The friends strip as its host shows it: 84 px wide, the root sized to the view, the source
    // set through a queued call; shown at `position` on the screen; waits until it is ready.
    // Null when it is not.
    std::unique_ptr<QQuickWidget> showSidebar(int height, QPoint position);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QmlCallBridge *m_bridge;
    QuickUtil *m_quickUtil;
    QStringList m_warnings;
};

// The item of `root`'s tree with that objectName; null when there is none.
QQuickItem *findItem(QObject *root, const char *objectName);
// The centre of `item` in the coordinates of its window.
QPoint centreOf(const QQuickItem *item);
