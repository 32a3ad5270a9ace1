/*
 * Drives WindowMessageModel from both ends: texts are handed to its receive methods, and the
 * effects are read from signals, the captured log and the window handles kept for edition 0. Where
 * a real window is needed, a BusPeer supplies it and reports the message it was sent. The title
 * model and the LauncherMgr instance are shared between cases, so their state is set before a case
 * or cleared after a test. The last test leaves window messages aside and follows WsBizModel
 * signals into another thread until uninit stops them.
 */
#include "WindowMessageModel.h"
#include "BusPeer.h"
#include "K204Model.h"
#include "LauncherMgr.h"
#include "ModelTestSupport.h"
#include "WsBizModel.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace {

class WindowMessageModelTest : public ModelTest
{
protected:
    // A handle left behind would make the next test start with a known window, and a known window
    // changes how a message's handle field is treated.
    void TearDown() override { LauncherMgr::instanceOf(0)->gameWindow = 0; }

    std::shared_ptr<WindowMessageModel> model() const
    {
        return ModelProvider::getModel<WindowMessageModel>();
    }
    std::shared_ptr<K204Model> title() const { return K204Model::modelForEdition(0); }
};

} // namespace

TEST_F(WindowMessageModelTest, JsonMessagesWithTheHeaderBecomeDownloadAcks)
{
    struct Case
    {
        const char *name;
        QString text;
        bool emitted;
        QVariantList arguments;
    };
    // The expected arguments are game, type, content, in that order, though the text names type
    // first. In "defaults" both numbers are missing and become 0, and content 7, which is not an
    // object, becomes "{}".
    const Case cases[] = {
        {"full",
         QStringLiteral(
             R"({"header":"message_to_b27","type":5,"game":42,"content":{"progress":"3"}})"),
         true,
         {42, 5, QStringLiteral(R"({"progress":"3"})")}},
        {"defaults",
         QStringLiteral(R"({"header":"message_to_b27","content":7})"),
         true,
         {0, 0, QStringLiteral("{}")}},
        {"other-header",
         QStringLiteral(R"({"header":"message_to_c9","type":5,"game":42})"),
         false,
         {}},
        {"not-json", QStringLiteral("\x01\x02 not json"), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        QSignalSpy acks(model().get(), &WindowMessageModel::sigDownloadAck);
        // The result is true even for a foreign header and for text that is not JSON; only the
        // signal and the log tell whether the message was understood.
        EXPECT_TRUE(model()->commonMsgReceived(c.text));
        ASSERT_EQ(acks.size(), c.emitted ? 1 : 0);
        if (c.emitted)
            EXPECT_EQ(acks.first(), c.arguments);
        else
            EXPECT_TRUE(log.contains("unknown message: " + c.text.toStdString())) << log.text();
    }
}

TEST_F(WindowMessageModelTest, TheTitlesWindowIsRegisteredAndGetsTheSpeedLimit)
{
    BusPeer game({QStringLiteral("--window=class=UnrealWindow,title=K204")});
    const QList<zg_hwnd> windows = game.ready();
    ASSERT_EQ(windows.size(), 1);
    // The limit has to be set before the window registers, since the registration itself triggers
    // the message that carries it.
    repository()->setLimitDownloadSpeed(true);
    repository()->setLimitDownloadSpeedValue(512);

    EXPECT_TRUE(
        model()->msgReceived(QStringLiteral("send_message_to_launcher@%1").arg(windows[0])));
    EXPECT_EQ(title()->gameWinId(), windows[0]);
    EXPECT_EQ(LauncherMgr::instanceOf(0)->gameWindow, windows[0]);
    // The limit goes out multiplied by 1024: 512 becomes 524288, sent as "9|524288". The peer
    // reports the text as hex, so the expected text is converted the same way.
    const QString line = game.waitForLine(QStringLiteral("message"));
    EXPECT_EQ(peerField(line, QStringLiteral("text8")),
              QString::fromLatin1(QByteArray("send_message_to_game;9|524288").toHex()));
    EXPECT_EQ(peerField(line, QStringLiteral("wparam")), QStringLiteral("0"));
}

TEST_F(WindowMessageModelTest, LauncherPayloadsBecomeTheTitlesSignals)
{
    struct Case
    {
        const char *name;
        QString text;
        bool patchOnly;
        bool windowKnown;   // edition 0 already knows the title's window
        const char *signal; // the K204Model signal expected, null for none
        QVariantList arguments;
        bool reportsMissingWindow;
        // Whether the title counts as patched from the game afterwards. It defaults to false, so
        // only the switch-version row has to name it.
        bool patchFromGame = false;
    };
    // The part after the semicolon selects the signal and, for the text signals, is passed on
    // whole: "@5;7|x" gives "7|x". Number 11 depends on patchOnly: set, it ends the patch-only
    // run; clear, it is an extend-download message. The first row has no "@" field and no known
    // window, so it alone logs the empty window id.
    const Case cases[] = {
        {"patch-only-finish",
         QStringLiteral("send_message_to_launcher;11"),
         true,
         false,
         SIGNAL(sigGamePatchOnlyFinish()),
         {},
         true},
        {"extend-download",
         QStringLiteral("send_message_to_launcher@5;11|a"),
         false,
         false,
         SIGNAL(sigExtendDownloadFromGame(QString)),
         {QStringLiteral("11|a")},
         false},
        {"patch-progress",
         QStringLiteral("send_message_to_launcher@5;7|x"),
         false,
         false,
         SIGNAL(sigPatchFromGame(QString)),
         {QStringLiteral("7|x")},
         false},
        {"switch-version",
         QStringLiteral("send_message_to_launcher@5;13"),
         false,
         false,
         SIGNAL(sigT8SwitchVersion(bool)),
         {true},
         false,
         true},
        {"utf8-detail",
         QStringLiteral("send_message_to_launcher@5;4|下载失败：磁盘已满"),
         false,
         false,
         SIGNAL(sigPatchFromGame(QString)),
         {QStringLiteral("4|下载失败：磁盘已满")},
         false},
        {"known-window-ignores-field-0",
         QStringLiteral("send_message_to_launcher@5;2|x"),
         false,
         true,
         SIGNAL(sigPatchFromGame(QString)),
         {QStringLiteral("2|x")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // These three values live in shared objects, so each case sets them itself; otherwise the
        // flag raised by switch-version would still be up in the rows after it.
        title()->patchOnly = c.patchOnly;
        title()->setPatchFromGame(false);
        LauncherMgr::instanceOf(0)->gameWindow = c.windowKnown ? 7 : 0;
        // The signals differ in their parameters, so the table holds them as SIGNAL() strings,
        // which QSignalSpy looks up by name at run time.
        QSignalSpy spy(title().get(), c.signal);
        EXPECT_TRUE(model()->msgReceived(c.text));
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.first(), c.arguments);
        EXPECT_EQ(log.contains("gamewId is empty, msg: " + c.text.toStdString()),
                  c.reportsMissingWindow);
        EXPECT_EQ(title()->isPatchFromGame(), c.patchFromGame);
        // Once a window is known, the 5 in the message must not replace the 7 stored before.
        if (c.windowKnown) {
            EXPECT_EQ(LauncherMgr::instanceOf(0)->gameWindow, HWND(7));
        }
    }
}

TEST_F(WindowMessageModelTest, OtherTextsAreLeftAlone)
{
    QSignalSpy spy(title().get(), &K204Model::sigPatchFromGame);
    EXPECT_FALSE(model()->msgReceived(QStringLiteral("send_message_to_game;9|1")));
    // One leading space is enough to refuse the text, so the prefix has to stand at the very
    // start.
    EXPECT_FALSE(model()->msgReceived(QStringLiteral(" send_message_to_launcher;7")));
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(WindowMessageModelTest, SendMessageReportsNoWindowAndAHungGame)
{
    LogCapture log;
    // The two failures return the same false and differ in the logged error: 1400 with window 0,
    // 1460 with a window that does not answer.
    EXPECT_FALSE(model()->sendMessage(0, 0, QStringLiteral("send_message_to_game;11")));
    EXPECT_TRUE(log.contains("sendMessage -- send_message_to_game;11 with last error -- 1400"));

    BusPeer hung(
        {QStringLiteral("--window=class=Game,title=hung"), QStringLiteral("--hang-ms=5000")});
    const QList<zg_hwnd> windows = hung.ready();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(model()->sendMessage(windows[0], 0, QStringLiteral("send_message_to_game;10")));
    EXPECT_TRUE(log.contains("with last error -- 1460"));
}

TEST_F(WindowMessageModelTest, WsBizSignalsReachAnotherThreadQueuedUntilUninit)
{
    const auto hub = ModelProvider::getModel<WsBizModel>();
    QThread worker;
    QObject receiver;
    // The receiver now belongs to the worker, so the default connection type queues each emission
    // from this thread and runs the lambda over there.
    receiver.moveToThread(&worker);
    worker.start();
    std::promise<std::pair<QThread *, QVariant>> status;
    std::promise<void> login;
    int statusCalls = 0;
    QObject::connect(hub.get(), &WsBizModel::sigFriendStatus, &receiver,
                     [&](const QVariant &value) {
                         // A promise takes a value once and throws on a second attempt. The
                         // counter guards that, so a late delivery shows up in the count at the
                         // end.
                         if (++statusCalls == 1)
                             status.set_value({QThread::currentThread(), value});
                     });
    QObject::connect(hub.get(), &WsBizModel::sigFriendLogin, &receiver,
                     [&](WsPushDataType::WsUserLogin) { login.set_value(); });

    emit hub->sigFriendStatus(QVariant(QStringLiteral("online")));
    emit hub->sigFriendLogin(WsPushDataType::WsUserLogin());
    auto delivered = status.get_future();
    ASSERT_EQ(delivered.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto [thread, value] = delivered.get();
    EXPECT_EQ(thread, &worker);
    EXPECT_EQ(value, QVariant(QStringLiteral("online")));
    EXPECT_EQ(login.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);

    hub->uninit();
    emit hub->sigFriendStatus(QVariant(QStringLiteral("after uninit")));
    // Queued calls keep their order: once this marker ran, an emission before it would have too.
    std::promise<void> marker;
    QMetaObject::invokeMethod(
        &receiver, [&] { marker.set_value(); }, Qt::QueuedConnection);
    ASSERT_EQ(marker.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The counter is written in the worker; waiting on the marker's future makes its last value
    // visible here.
    EXPECT_EQ(statusCalls, 1);
    // The thread must have ended before the QThread object is destroyed.
    worker.quit();
    worker.wait();
}
