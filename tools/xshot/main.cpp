// xshot: saves the picture of a top-level X window, found by its title, as the X server shows it.
//
//   xshot --window-name TEXT [--pid N] [--min-size WxH] OUT.png
//
// Exit codes: 0 saved; 1 bad arguments or no display; 2 no such window; 3 not viewable or smaller
// than the minimum; 4 the grab or the save failed.
#include "XWindowFinder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // Not "--title": the application object takes that one as its own window title.
    const QCommandLineOption title("window-name", "The window's _NET_WM_NAME.", "text");
    const QCommandLineOption pid("pid", "The window's process.", "pid", "0");
    const QCommandLineOption minSize("min-size", "The least size the window must have.", "WxH",
                                     "1x1");
    parser.addOptions({title, pid, minSize});
    parser.addPositionalArgument("out", "The PNG file to write.");
    parser.process(app);
    const QStringList least = parser.value(minSize).split('x');
    if (!parser.isSet(title) || parser.positionalArguments().size() != 1 || least.size() != 2) {
        std::fprintf(stderr,
                     "usage: xshot --window-name TEXT [--pid N] [--min-size WxH] OUT.png\n");
        return 1;
    }
    const QSize minimum(least[0].toInt(), least[1].toInt());

    const XWindowFinder finder(qgetenv("DISPLAY").toStdString());
    if (!finder.connected()) {
        std::fprintf(stderr, "xshot: no X display\n");
        return 1;
    }
    const XWindow window = finder.find(parser.value(title).toUtf8(), parser.value(pid).toLongLong());
    if (!window.id) {
        std::fprintf(stderr, "xshot: no window titled \"%s\"\n", qPrintable(parser.value(title)));
        return 2;
    }
    if (!window.viewable || window.size.width() < minimum.width()
        || window.size.height() < minimum.height()) {
        std::fprintf(stderr, "xshot: window %u is %s, %dx%d (at least %dx%d wanted)\n", window.id,
                     window.viewable ? "viewable" : "not viewable", window.size.width(),
                     window.size.height(), minimum.width(), minimum.height());
        return 3;
    }
    const QString out = parser.positionalArguments().first();
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window.id);
    if (picture.isNull() || !picture.save(out, "PNG")) {
        std::fprintf(stderr, "xshot: could not grab window %u into %s\n", window.id,
                     qPrintable(out));
        return 4;
    }
    std::printf("%s %dx%d\n", qPrintable(out), picture.width(), picture.height());
    return 0;
}
