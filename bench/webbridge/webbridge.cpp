// Bridge figures in the real engine: query round trips (page -> client -> page; p50, p99) and
// events (client -> page; total time) through QCefView's bridge, beside the same counts through a
// bare QWebChannel echo object on a page of the same engine (the floor the bridge adds to). The
// page measures the round trips itself; the events are timed from the first send to the page's
// report that the last one arrived.
//
//   webbridge [count]      (default 1000)
#include "QCefContext.h"
#include "QCefView.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const QByteArray kScheme = "zgbench";

// The two pages: each runs `count` sequential round trips, then reports its figures and counts
// events until `count` have arrived.
const char kBridgePage[] = R"(<!doctype html><html><head><script>
var count = Number(location.hash.slice(1)), times = [], received = 0;
function report() {
  times.sort(function (a, b) { return a - b; });
  CallBridge.invokeMethod('roundTrips', times[Math.floor(times.length * 0.5)],
                          times[Math.floor(times.length * 0.99)]);
}
function next(i) {
  if (i === count) { report(); return; }
  var start = performance.now();
  CefViewQuery({ request: 'ping', onSuccess: function () {
    times.push(performance.now() - start); next(i + 1); } });
}
CallBridge.addEventListener('tick', function () {
  if (++received === count) CallBridge.invokeMethod('eventsDone');
});
window.addEventListener('load', function () { next(0); });
</script></head><body>bridge</body></html>)";

const char kFloorPage[] = R"(<!doctype html><html><head><script>
var count = Number(location.hash.slice(1)), times = [], received = 0;
new QWebChannel(qt.webChannelTransport, function (channel) {
  var echo = channel.objects.echo, pending = null;
  echo.echoed.connect(function () { pending(); });
  echo.tick.connect(function () { if (++received === count) echo.eventsDone(); });
  function next(i) {
    if (i === count) {
      times.sort(function (a, b) { return a - b; });
      echo.roundTrips(times[Math.floor(times.length * 0.5)], times[Math.floor(times.length * 0.99)]);
      return;
    }
    var start = performance.now();
    pending = function () { times.push(performance.now() - start); next(i + 1); };
    echo.echo('ping');
  }
  next(0);
});
</script></head><body>floor</body></html>)";

class PageHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        auto *body = new QBuffer(job);
        body->setData(job->requestUrl().path() == QLatin1String("/floor") ? kFloorPage
                                                                          : kBridgePage);
        job->reply("text/html", body);
    }
};

class Echo : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void echo(const QString &text) { emit echoed(text); }
    Q_INVOKABLE void roundTrips(double p50, double p99) { emit reported(p50, p99); }
    Q_INVOKABLE void eventsDone() { emit allReceived(); }

signals:
    void echoed(const QString &text);
    void tick(const QString &name, const QVariantList &arguments);
    void reported(double p50, double p99);
    void allReceived();
};

struct Figures
{
    double p50 = 0;
    double p99 = 0;
    double eventsMs = 0;
};

void print(const char *name, int count, const Figures &f)
{
    std::printf("%-8s %d round trips: p50 %.3f ms, p99 %.3f ms; %d events: %.1f ms in all\n", name,
                count, f.p50, f.p99, count, f.eventsMs);
}

// Runs the loop until `done` is called; false after a minute.
bool runUntil(const std::function<void(const std::function<void()> &done)> &start)
{
    QEventLoop loop;
    bool finished = false;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return finished;
}

Figures measureBridge(int count)
{
    Figures figures;
    QCefView view(
        QStringLiteral("%1://page/bridge#%2").arg(QString::fromLatin1(kScheme)).arg(count),
        nullptr);
    view.resize(400, 300);
    view.show();
    QObject::connect(&view, &QCefView::cefQueryRequest, &view,
                     [&view](int, qint64, QCefQuery query) {
                         query.setResponseResult(true, QStringLiteral("pong"));
                         view.responseQCefQuery(query);
                     });
    QElapsedTimer events;
    runUntil([&](const std::function<void()> &done) {
        QObject::connect(&view, &QCefView::invokeMethod, &view,
                         [&, done](int, qint64, const QString &method, const QVariantList &args) {
                             if (method == QLatin1String("roundTrips")) {
                                 figures.p50 = args.value(0).toDouble();
                                 figures.p99 = args.value(1).toDouble();
                                 events.start();
                                 for (int i = 0; i < count; ++i)
                                     view.broadcastEvent(QCefEvent(QStringLiteral("tick")));
                             } else if (method == QLatin1String("eventsDone")) {
                                 figures.eventsMs = events.nsecsElapsed() / 1e6;
                                 done();
                             }
                         });
    });
    return figures;
}

Figures measureFloor(int count)
{
    Figures figures;
    QWebEnginePage page;
    auto *channel = new QWebChannel(&page);
    Echo echo;
    channel->registerObject(QStringLiteral("echo"), &echo);
    page.setWebChannel(channel);
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setSourceCode(QString::fromUtf8(library.readAll()));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    page.scripts().insert(script);
    QElapsedTimer events;
    runUntil([&](const std::function<void()> &done) {
        QObject::connect(&echo, &Echo::reported, &echo, [&](double p50, double p99) {
            figures.p50 = p50;
            figures.p99 = p99;
            events.start();
            for (int i = 0; i < count; ++i)
                emit echo.tick(QStringLiteral("tick"), {});
        });
        QObject::connect(&echo, &Echo::allReceived, &echo, [&, done] {
            figures.eventsMs = events.nsecsElapsed() / 1e6;
            done();
        });
        page.load(QUrl(
            QStringLiteral("%1://page/floor#%2").arg(QString::fromLatin1(kScheme)).arg(count)));
    });
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCefConfig config;
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    config.addTrustedOrigin(QUrl(QStringLiteral("%1://page").arg(QString::fromLatin1(kScheme))));
    QCefContext context(&app, argc, argv, &config);
    PageHandler handler;
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kScheme, &handler);

    print("floor", count, measureFloor(count));
    print("bridge", count, measureBridge(count));
    return 0;
}

#include "webbridge.moc"
