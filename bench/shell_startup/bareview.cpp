// The reference of the shell start-up figures: a bare web view with the client's engine switches
// loading the client's store page. Prints "loaded <ms since start>" at loadFinished, then idles
// until it is ended.
#include "AppEnvironment.h"
#include "ClientEntry.h"
#include "KivApplication.h"
#include "QCefConfig.h"
#include "QCefContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    setApplicationAttributes();
    QApplication app(argc, argv);
    const auto config = KivApplication::createCefConfig(QString(), ::geteuid());
    QCefContext engine(&app, argc, argv, config.get());
    QWebEngineView view;
    view.resize(1299, 751);
    QObject::connect(&view, &QWebEngineView::loadFinished, [&clock](bool ok) {
        std::printf("loaded %lld %s\n", static_cast<long long>(clock.elapsed()), ok ? "ok" : "failed");
        std::fflush(stdout);
    });
    view.load(QUrl(QString::fromStdString(AppEnvironment::instance().webBaseUrl())));
    view.show();
    return app.exec();
}
