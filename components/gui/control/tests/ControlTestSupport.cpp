/*
 * Prepares the application once for the control tests and holds their shared helpers. Pointer
 * events are sent straight to the widget at its local point (1, 1), so the real mouse position
 * plays no part and the handlers have run when a helper returns. Work that needs the event loop
 * goes through runUntil instead.
 */
#include "ControlTestSupport.h"

#include "ControlStyle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QFile>
#include <QMouseEvent>
#include <QTranslator>
#include <QWidget>

void ControlTest::SetUpTestSuite()
{
    // gtest calls this for each suite derived from ControlTest, but the static lets the lambda run
    // only once per process; otherwise every suite would install another translator. qApp must
    // exist by then: it owns the translator, since installTranslator takes no ownership.
    static const bool done = [] {
        initControlResources();
        auto *translator = new QTranslator(qApp);
        if (translator->load(QStringLiteral(ZG_CONTROL_TEST_QM)))
            QCoreApplication::installTranslator(translator);
        qApp->setStyleSheet(appStyleSheet());
        return true;
    }();
    Q_UNUSED(done)
}

void sendEnter(QWidget *widget)
{
    const QPointF inside(1, 1);
    QEnterEvent event(inside, inside, widget->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Qt reports the buttons still held after the event, so a press carries the left button and a
// release carries none.
static void sendButton(QWidget *widget, QEvent::Type type)
{
    const QPointF inside(1, 1);
    QMouseEvent event(type, inside, widget->mapToGlobal(QPoint(1, 1)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendPress(QWidget *widget)
{
    sendButton(widget, QEvent::MouseButtonPress);
}

void sendRelease(QWidget *widget)
{
    sendButton(widget, QEvent::MouseButtonRelease);
}

bool runUntil(const std::function<bool()> &done)
{
    // `done` is asked before the deadline, so a condition met in the last pass still counts.
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// %2 fills both end frames and the last keyframe, so the movement spans the whole clip: with 20
// frames the bar advances one pixel per frame, from 2 to 22. Returns an empty string if the file
// cannot be opened or written.
QString writeAnimation(const QTemporaryDir &dir, const QString &name, double fps, int frames)
{
    // A white bar that moves across a 24 x 24 canvas: every frame looks different.
    const QString json = QStringLiteral(
        R"({"v":"5.5.2","fr":%1,"ip":0,"op":%2,"w":24,"h":24,"nm":"t","ddd":0,"assets":[],)"
        R"("layers":[{"ddd":0,"ind":1,"ty":4,"nm":"bar","sr":1,"ks":{"o":{"a":0,"k":100},)"
        R"("r":{"a":0,"k":0},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]},)"
        R"("p":{"a":1,"k":[{"t":0,"s":[2,12,0],"i":{"x":1,"y":1},"o":{"x":0,"y":0}},)"
        R"({"t":%2,"s":[22,12,0]}]}},"ao":0,"shapes":[{"ty":"gr","it":[)"
        R"({"ty":"rc","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[4,24]},"r":{"a":0,"k":0}},)"
        R"({"ty":"fl","c":{"a":0,"k":[1,1,1,1]},"o":{"a":0,"k":100},"r":1},)"
        R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
        R"("r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}],"ip":0,"op":%2,"st":0,"bm":0}]})")
                             .arg(fps)
                             .arg(frames);
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json.toUtf8()) < 0)
        return {};
    return path;
}
