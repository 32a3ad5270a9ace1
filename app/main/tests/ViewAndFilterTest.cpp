// The main view manager and the native event filter, with window messages from the bus peer.
#include "BusPeer.h"
#include "ClientModels.h"
#include "CommonDownloader.h"
#include "FreePhysicalMemoryModel.h"
#include "GameRegularModel.h"
#include "GlobalSignalModel.h"
#include "K204Model.h"
#include "KivMainViewManager.h"
#include "LauncherMgr.h"
#include "LauncherConfig.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MainWindowGeometry.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NativeEventFilter.h"
#include "QtPrinters.h"
#include "TextDialog.h"
#include "UINotificationModel.h"
#include "WidgetWindows.h"
#include "WindowMessageModel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Game 37 downloads when the test says so.
class FakeGameRegular : public GameRegularModel
{
public:
    // Both conditions must hold, so the flag alone switches the close handling between leaving at
    // once and asking first.
    bool isDownloading(int gameId) const override { return gameId == 37 && downloading; }
    bool downloading = false;
};

// One application, registry, view manager and installed filter per test.
class FilterTest : public ::testing::Test
{
protected:
    // The members are complete before this body runs, so app, views and filter exist by the time
    // the hooks and the filter are installed.
    FilterTest()
    {
        platform::WidgetWindows::install();
        platform::WidgetWindows::setMainWindowLocator(
            []() -> QWidget * { return getMainWindow(); });
        UINotificationModel::setTextDialogFactory(&createTextDialog);
        MainWindowGeometry::setInputSource([] {
            return MainWindowGeometry::Inputs{getMainWindow(), QSize(1427, 823), QSize(1299, 751)};
        });
        app.installNativeEventFilter(&filter);
    }
    // The filter comes out while every member still exists. The geometry source is set through a
    // static call and would outlast the fixture, so it is cleared here.
    ~FilterTest() override
    {
        app.removeNativeEventFilter(&filter);
        MainWindowGeometry::setInputSource({});
    }

    static std::shared_ptr<Model> factory(int id, const std::shared_ptr<FakeGameRegular> &regular)
    {
        // Every other id gets the client's real model, so the tests exercise the production models
        // with this single substitution.
        return id == GameRegularModel::kModelId ? regular : createClientModel(id);
    }

    // Creates and shows view 0 and records its native handle. mainHandle is 0 until then, so a
    // test calls this before it sends anything to mainHandle.
    MainWindow *createMainWindow()
    {
        views.createWindow(0, {}, nullptr, true);
        MainWindow *main = getMainWindow();
        mainHandle = platform::WidgetWindows::nativeWindowId(main);
        return main;
    }

    // Serves events until `done` holds; false after 10 s. The exit request quits the
    // application, after which no nested event loop would run: events are served directly.
    static bool spinUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(10000);
        QTimer wake; // wakes the dispatcher so that the deadline is seen
        wake.start(10);
        // The wait blocks until some event comes in; with the 10 ms timer the deadline is looked
        // at again soon even when nothing else happens.
        while (!done() && !deadline.hasExpired())
            QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
        // Asked once more after the loop, so a condition that came true during the last turn
        // counts even if the deadline passed meanwhile.
        return done();
    }

    // A peer that sends one message to `hwnd` while this test runs the event loop; its answer.
    // `program`: the peer's copy to run (the title's, for texts the filter takes from it only).
    static QString sendFromPeer(HWND hwnd, const QString &action,
                                const QString &program = BusPeer::program())
    {
        // The action carries a %1 for the window: with handle 5, "send=%1,16,0,0" becomes the
        // peer's argument "--send=5,16,0,0".
        BusPeer peer(program,
                     {QStringLiteral("--%1").arg(action.arg(hwnd)), QStringLiteral("--no-serve")});
        bool exited = false;
        // The peer's exit is polled with a zero wait so that events are served between two looks.
        // A blocking wait here would keep this process from answering the message the peer is
        // waiting on.
        spinUntil([&] { return exited = peer.waitForExit(0); });
        return peer.waitForLine(QStringLiteral("send"), 1000);
    }

    // Members are built in this order and the order matters: QApplication keeps using argc and
    // argv, the registry's factory reads regular, and games and exits need the registry to look up
    // their model.
    int argc = 1;
    char arg0[16] = "filter_tests";
    char *argv[2] = {arg0, nullptr};
    QApplication app{argc, argv};
    std::shared_ptr<FakeGameRegular> regular = std::make_shared<FakeGameRegular>();
    ModelProvider registry{[this](int id) {
        return factory(id, regular);
    }};
    KivMainViewManager views;
    NativeEventFilter filter;
    HWND mainHandle = 0;
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy exits{games.get(), &MyGamesModel::sigExit};
};

} // namespace

TEST_F(FilterTest, TheMainViewIsCreatedOnceRaisedAfterwardsAndForgottenWhenClosed)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    EXPECT_EQ(getMainWindow(), nullptr);
    EXPECT_EQ(getMainWindow(), nullptr) << "a look-up adds no entry";
    EXPECT_FALSE(hub->isWindowShow());
    LogCapture log;
    // The last argument decides whether the window is shown: false creates it hidden, and the
    // later call with true takes the existing window and brings it up.
    views.createWindow(0, {}, nullptr, false);
    MainWindow *main = getMainWindow();
    ASSERT_NE(main, nullptr) << "created although it was looked up before";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->palette().color(QPalette::Window), QColor(15, 16, 18));
    EXPECT_EQ(CommonDownloader::mainWindowId(), platform::WidgetWindows::nativeWindowId(main))
        << "the patchers report to the main window";

    views.createWindow(0, {}, nullptr, true);
    EXPECT_EQ(getMainWindow(), main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(log.contains("createWindow 0 existing, bring up"));
    EXPECT_TRUE(hub->isWindowShow());
    main->showMinimized();
    EXPECT_FALSE(hub->isWindowShow()) << "the window hub sees the main window's own state";
    main->showNormal();

    // Asking for another view id must not replace the main window's entry.
    views.createWindow(3, {}, nullptr, true);
    EXPECT_EQ(views.mainWindow(), main);

    // An object that was not registered as a view is logged and leaves the main window's entry
    // alone.
    QObject stranger;
    views.onViewDestroy(&stranger);
    EXPECT_TRUE(log.contains("an unknown view destroy"));

    main->close();
    // Closing does not delete the window on the spot, so main is still valid when the spy
    // attaches. The wait then serves the events that destroy it, after which the pointer must not
    // be used.
    QSignalSpy gone(main, &QObject::destroyed);
    ASSERT_TRUE(gone.wait(5000));
    EXPECT_EQ(getMainWindow(), nullptr);
    EXPECT_FALSE(hub->isWindowShow());
    EXPECT_EQ(CommonDownloader::mainWindowId(), HWND(0));
}

// The answer must be 1 in both situations. The first message goes to a plain widget while no main
// window exists; the second goes to a minimised main window, which must also be restored.
TEST_F(FilterTest, ActivationAnswersOneWithAndWithoutAMainWindow)
{
    QWidget other;
    other.show();
    const HWND otherHandle = platform::WidgetWindows::nativeWindowId(&other);
    EXPECT_EQ(peerField(sendFromPeer(otherHandle, QStringLiteral("send=%1,2025,0,0")),
                        QStringLiteral("result")),
              QStringLiteral("1"));

    MainWindow *main = createMainWindow();
    main->showMinimized();
    EXPECT_EQ(peerField(sendFromPeer(mainHandle, QStringLiteral("send=%1,2025,0,0")),
                        QStringLiteral("result")),
              QStringLiteral("1"));
    EXPECT_FALSE(main->isMinimized());
}

// With no download running, the close request turns into one sigExit at once. While game 37
// downloads, a dialog comes first and sigExit depends on its outcome.
TEST_F(FilterTest, CloseOfTheMainWindowAsksWhileGame37DownloadsAndOtherWindowsCloseAsUsual)
{
    MainWindow *main = createMainWindow();
    sendFromPeer(mainHandle, QStringLiteral("send=%1,16,0,0"));
    EXPECT_EQ(exits.size(), 1);
    EXPECT_TRUE(main->isVisible()) << "the close itself is consumed";

    regular->downloading = true;
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        // Cleared so that each pass counts its own requests: 0 after the rejection, 1 after the
        // acceptance.
        exits.clear();
        sendFromPeer(mainHandle, QStringLiteral("send=%1,16,0,0"));
        // The dialog is still open when the peer has its answer, so the test can find it as a
        // child of the main window and decide it by hand.
        auto *dialog = main->findChild<QDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QCoreApplication::translate("KIV", "dialog_title_tips"));
        accept ? dialog->accept() : dialog->reject();
        EXPECT_EQ(exits.size(), accept ? 1 : 0);
        // Deleted at once; otherwise the next pass could find this dialog instead of the new one.
        delete dialog;
    }

    QWidget other;
    other.show();
    sendFromPeer(platform::WidgetWindows::nativeWindowId(&other), QStringLiteral("send=%1,16,0,0"));
    EXPECT_FALSE(other.isVisible()) << "not consumed: the window closes";
    // The 1 is left over from the accepted pass: closing another window adds no exit request.
    EXPECT_EQ(exits.size(), 1);
}

TEST_F(FilterTest, EndOfSessionAndSigtermRequestTheExit)
{
    createMainWindow();
    EXPECT_EQ(peerField(sendFromPeer(mainHandle, QStringLiteral("send=%1,17,0,0")),
                        QStringLiteral("result")),
              QStringLiteral("1"));
    EXPECT_EQ(exits.size(), 1);
    // The default action of SIGTERM would end the test process. A second sigExit, after the one
    // from the session message, shows that the signal became an ordinary exit request, which
    // arrives through the event loop.
    std::raise(SIGTERM);
    EXPECT_TRUE(spinUntil([&] { return exits.size() == 2; }));
}

TEST_F(FilterTest, DisplayChangeIsLoggedAndLeavesAMaximisedWindowAlone)
{
    MainWindow *main = createMainWindow();
    main->showMaximized();
    // The platform reports the new state and geometry through its own queued events.
    ASSERT_TRUE(spinUntil([&] {
        return main->isMaximized() && main->windowHandle()
               && main->windowHandle()->windowStates() == Qt::WindowMaximized;
    }));
    LogCapture log;
    // The last parameter packs the size, width in the low 16 bits and height above: 1920 | (1080
    // << 16) is 70780800, which the log must show as 1920 and 1080 again.
    sendFromPeer(mainHandle,
                 QStringLiteral("send=%1,126,32,") + QString::number(1920 | (1080 << 16)));
    EXPECT_TRUE(
        log.contains("display change, image depth is 32, screen width: 1920, screen height: 1080"))
        << log.text();
    EXPECT_TRUE(log.contains("resizeWindowByDefault"));
    EXPECT_FALSE(log.contains("clampToCurrentScreen")) << "a maximised window is not clamped";

    // The same message now has to clamp. The capture is shared with the first half, so the check
    // that no clamping happened has to stand before this second message.
    main->showNormal();
    sendFromPeer(mainHandle,
                 QStringLiteral("send=%1,126,32,") + QString::number(1920 | (1080 << 16)));
    EXPECT_TRUE(log.contains("clampToCurrentScreen screen="));
}

TEST_F(FilterTest, ClicksAndTheUnpackersMessagesReachTheirModels)
{
    createMainWindow();
    const auto memory = ModelProvider::getModel<FreePhysicalMemoryModel>();
    // Taken before the click and compared with "at least", because both times are whole seconds
    // and are often equal.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    sendFromPeer(mainHandle, QStringLiteral("send=%1,513,1,0"));
    EXPECT_GE(memory->lastClickTime.load(), before);

    const auto title = K204Model::modelForEdition(0);
    QSignalSpy progress(title.get(), &K204Model::sigInstall7zProgress);
    QSignalSpy status(title.get(), &K204Model::sigInstall7zStatus);
    // Only the extractor that edition 0's install worker runs is heard.
    LogCapture log;
    // No extractor is registered yet, so the report is dropped whichever process sends it.
    sendFromPeer(mainHandle, QStringLiteral("send=%1,0x8400,4567,10"));
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(log.contains("not the running extractor, dropped")) << log.text();

    // Its pid is known before it reports: a shell that becomes the peer on a line.
    QProcess extractor;
    // The shell blocks in read, and exec keeps its process id, so the id known here is also the
    // peer's. $0 is the peer's path, and a single arg call fills both %1 places.
    extractor.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("read go; exec \"$0\" --send=%1,0x8400,4567,10 "
                                    "--send=%1,0x8400,3,2 --no-serve")
                         .arg(mainHandle),
                     BusPeer::program()});
    ASSERT_TRUE(extractor.waitForStarted());
    const auto pid = quint32(extractor.processId());
    // Must come before the "go" line: a report from a process that is not registered is dropped.
    LauncherMgr::instanceOf(0)->setExtractor(pid, {});
    extractor.write("go\n");
    // The status report is sent second, so once it is here the progress report has arrived too.
    ASSERT_TRUE(spinUntil([&] { return status.size() == 1; }));
    ASSERT_EQ(progress.size(), 1);
    // The last parameter selects the signal. With 10 the first parameter is the progress, giving
    // 4567 and the pid; with 2 it is a status, giving 2, then the first parameter 3, then the pid.
    EXPECT_EQ(progress.first(), (QVariantList{4567, pid}));
    EXPECT_EQ(status.first(), (QVariantList{2, 3, pid}));
    extractor.waitForFinished();
    // The launcher manager is not owned by the fixture, so the registration is taken back here.
    LauncherMgr::instanceOf(0)->setExtractor(0, {});
}

TEST_F(FilterTest, TextsFromGamesReachTheWindowMessageModel)
{
    createMainWindow();
    const auto messages = ModelProvider::getModel<WindowMessageModel>();
    QSignalSpy acks(messages.get(), &WindowMessageModel::sigDownloadAck);
    // The JSON travels as Base64 inside the text. The model hands on game, type and content in
    // that order, the content as compact JSON text: 42, 5 and {"k":1}.
    const QByteArray json = R"({"header":"message_to_b27","type":5,"game":42,"content":{"k":1}})";
    sendFromPeer(mainHandle,
                 QStringLiteral("settext16=%1,1,") + QString::fromLatin1(json.toBase64()));
    ASSERT_EQ(acks.size(), 1);
    EXPECT_EQ(acks.first(), (QVariantList{42, 5, QStringLiteral(R"({"k":1})")}));

    LogCapture log;
    // A text that does not decode to a message still reaches the model, which logs it and emits no
    // acknowledgement.
    sendFromPeer(mainHandle, QStringLiteral("settext16=%1,1,not base64 at all!"));
    EXPECT_EQ(acks.size(), 1);
    EXPECT_TRUE(log.contains("unknown message: "));

    // The title's texts count only from edition 0's title client under its install folder.
    const QTemporaryDir install;
    LauncherConfig::instanceOf(0)->setInstallPath(install.path());
    const QString client = install.filePath(QStringLiteral("Client/Binaries/Win64/tarnfell.exe"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(client).path()));
    // The sender is judged by its executable, so a copy of the peer at the title client's path
    // stands in for the game. QFile::copy carries the permissions over, which keeps the copy
    // runnable.
    ASSERT_TRUE(QFile::copy(BusPeer::program(), client));
    const auto title = K204Model::modelForEdition(0);
    QSignalSpy patches(title.get(), &K204Model::sigPatchFromGame);
    // The number between "@" and ";" becomes the game's window id, 77, and what follows the
    // semicolon is passed on unchanged as the patch text.
    const QString text = QStringLiteral("settext=%1,0,send_message_to_launcher@77;4|磁盘已满");
    // The ordinary peer sends the identical text first, so the sender's path is the sole
    // difference from the accepted case below.
    const QString dropped = sendFromPeer(mainHandle, text);
    EXPECT_EQ(peerField(dropped, QStringLiteral("result")), QStringLiteral("1"))
        << "not consumed: the default";
    EXPECT_TRUE(log.contains("not the title, dropped")) << log.text();
    EXPECT_TRUE(patches.isEmpty());
    EXPECT_EQ(title->gameWinId(), 0u);

    const QString answer = sendFromPeer(mainHandle, text, client);
    EXPECT_EQ(peerField(answer, QStringLiteral("result")), QStringLiteral("0"))
        << "consumed: the filter's result";
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches.first().first().toString(), QStringLiteral("4|磁盘已满"));
    EXPECT_EQ(title->gameWinId(), 77u);

    const QString other = sendFromPeer(mainHandle, QStringLiteral("settext=%1,0,hello"));
    EXPECT_EQ(peerField(other, QStringLiteral("result")), QStringLiteral("1"))
        << "not consumed: the default";
}

// Five bytes cannot be split into two-byte units, so the filter gives the text up before decoding
// and leaves the message to default handling.
TEST_F(FilterTest, AUtf16TextOfOddSizeIsLoggedAndDropped)
{
    createMainWindow();
    const auto messages = ModelProvider::getModel<WindowMessageModel>();
    QSignalSpy acks(messages.get(), &WindowMessageModel::sigDownloadAck);
    LogCapture log;
    // An 8-bit text with a non-zero wParam: "abcd" and its zero are five bytes.
    const QString answer = sendFromPeer(mainHandle, QStringLiteral("settext=%1,1,abcd"));
    EXPECT_EQ(peerField(answer, QStringLiteral("result")), QStringLiteral("1"))
        << "not consumed: the default";
    EXPECT_TRUE(log.contains("dropped a UTF-16 text of odd size 5")) << log.text();
    // A text of even size with bad content would produce this line, so its absence shows that the
    // size check comes before the model.
    EXPECT_FALSE(log.contains("unknown message")) << "the model never saw it";
    EXPECT_EQ(acks.size(), 0);
}
