#include "BackButtonWebViewWindow.h"

#include "QCefContext.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <spdlog/spdlog.h>

namespace cefview {

// The page: remembers where the main frame goes and checks certificates against the extra CA.
class WindowPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

    QUrl target;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            target = url;
        return true;
    }

    bool certificateError(const QWebEngineCertificateError &error) override
    {
        const bool trusted = QCefContext::isTrustedByExtraCa(error.certificateChain(),
                                                             error.url().host());
        if (!trusted)
            SPDLOG_WARN("[web] certificate refused for {}", error.url().host().toStdString());
        return trusted;
    }
};

// The object that pages call as window.CallBridge.
class WindowBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void invokeMethod(const QString &method, const QVariant &params)
    {
        emit invoked(method, QVariantList{params});
    }

signals:
    void invoked(QString method, QVariantList arguments);
};

} // namespace cefview

namespace {

QString channelScript()
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    return QString::fromUtf8(library.readAll())
           + QStringLiteral("\nnew QWebChannel(qt.webChannelTransport, function (channel) {"
                            "  window.CallBridge = channel.objects.CallBridge;"
                            "});");
}

} // namespace

BackButtonWebViewWindow::BackButtonWebViewWindow(const QString &url, QWidget *parent)
    : m_window(new QWidget(parent, Qt::Window))
    , m_view(new QWebEngineView(m_window))
    , m_page(new cefview::WindowPage(m_view))
    , m_bridge(new cefview::WindowBridge(this))
    , m_url(url)
{
    m_window->setObjectName(QStringLiteral("BackButtonWebViewWindow"));
    auto *layout = new QVBoxLayout(m_window.data());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *back = new QPushButton(m_window.data());
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(m_view, 1);
    m_view->setPage(m_page);

    auto *channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("CallBridge"), m_bridge);
    m_page->setWebChannel(channel);
    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("CallBridge"));
    bridge.setSourceCode(channelScript());
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    m_page->scripts().insert(bridge);

    connect(back, &QPushButton::clicked, m_view, &QWebEngineView::back);
    connect(m_bridge, &cefview::WindowBridge::invoked, this,
            [this](const QString &method, const QVariantList &arguments) {
                emit sigInvokeMethod(kBrowserId, kMainFrameId, method, arguments);
            });
    connect(m_page, &QWebEnginePage::loadStarted, this, &BackButtonWebViewWindow::onLoadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &BackButtonWebViewWindow::onLoadFinished);
    m_window->installEventFilter(this);
    m_page->target = QUrl(url);
    m_page->load(QUrl(url));
}

BackButtonWebViewWindow::~BackButtonWebViewWindow()
{
    delete m_window.data();
}

bool BackButtonWebViewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.data() && event->type() == QEvent::Close) {
        QMetaObject::invokeMethod(this, &BackButtonWebViewWindow::closed, Qt::QueuedConnection);
    }
    return IWebViewWindow::eventFilter(watched, event);
}

void BackButtonWebViewWindow::onLoadStarted()
{
    m_loading = true;
    emit loadStart(kBrowserId, kMainFrameId, true, 0);
}

void BackButtonWebViewWindow::onLoadFinished(bool ok)
{
    m_loading = false;
    for (const QString &name : std::exchange(m_pendingScripts, {})) {
        const QWebEngineScript script = m_page->scripts().findScript(name);
        m_page->scripts().remove(script);
    }
    for (const QString &context : std::exchange(m_pendingContexts, {}))
        emit sigJSResult(context, QString());
    emit loadEnd(kBrowserId, kMainFrameId, true, ok ? 200 : 0);
}

void BackButtonWebViewWindow::setTitle(const QString &title)
{
    m_window->setWindowTitle(title);
}

QString BackButtonWebViewWindow::windowTitle() const
{
    return m_window->windowTitle();
}

void BackButtonWebViewWindow::setUrl(const QString &url)
{
    m_url = url;
    m_page->target = QUrl(url);
    m_page->load(QUrl(url));
}

void BackButtonWebViewWindow::setViewFlag(bool flag)
{
    if (m_view)
        m_view->setProperty("viewFlag", flag);
}

bool BackButtonWebViewWindow::executeJavascriptWithResult(qint64 frameId, const QString &script,
                                                          const QString &, const QString &context)
{
    if (frameId != kMainFrameId)
        return false;
    if (m_loading) {
        QWebEngineScript pending;
        pending.setName(QStringLiteral("pending-%1").arg(++m_scriptCount));
        pending.setSourceCode(script);
        pending.setInjectionPoint(QWebEngineScript::DocumentCreation);
        pending.setWorldId(QWebEngineScript::MainWorld);
        pending.setRunsOnSubFrames(false);
        m_page->scripts().insert(pending);
        m_pendingScripts << pending.name();
        m_pendingContexts << context;
        return true;
    }
    QPointer<BackButtonWebViewWindow> self(this);
    m_page->runJavaScript(script, [self, context](const QVariant &result) {
        if (self)
            emit self->sigJSResult(context, result.toString());
    });
    return true;
}

QUrl BackButtonWebViewWindow::currentUrl() const
{
    return m_loading || m_page->url().isEmpty() ? m_page->target : m_page->url();
}

void BackButtonWebViewWindow::resize(int width, int height)
{
    m_window->resize(width, height);
}

QSize BackButtonWebViewWindow::size() const
{
    return m_window->size();
}

void BackButtonWebViewWindow::showCenteredOnCursorScreen()
{
    ::showCenteredOnCursorScreen(m_window.data());
}

void BackButtonWebViewWindow::close()
{
    m_window->close();
}

QWidget *BackButtonWebViewWindow::widget() const
{
    return m_window.data();
}

QWebEngineView *BackButtonWebViewWindow::view() const
{
    return m_view;
}

void showCenteredOnCursorScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect placed = window->frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        window->move(placed.topLeft());
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

#include "BackButtonWebViewWindow.moc"
