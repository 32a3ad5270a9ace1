// The channel with the running title: the editions' message windows hear the title client and the
// extractor over the bus (nobody else), and the manager's three parsers turn the title's payloads
// into the model's progress, speed, failure and completion signals.
#include "K204MessageWindow.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "utils/PipelineTiming.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the install worker hears of its extractor.
class RecordingReports : public ExtractorReports
{
public:
    void onExtractorProgress(quint32 pid, int value) override
    {
        // The test takes the same lock before it reads `calls`, so a report delivered on another
        // thread cannot change the list while it is being compared.
        QMutexLocker locker(&lock);
        calls << QStringLiteral("progress(%1,%2)").arg(pid).arg(value);
    }
    void onExtractorStatus(quint32 pid, int status, int value) override
    {
        QMutexLocker locker(&lock);
        calls << QStringLiteral("status(%1,%2,%3)").arg(pid).arg(status).arg(value);
    }
    QMutex lock;
    QStringList calls;
};

// Edition 1 is installed at `ptr` in the sandbox, so a bus peer copied to
// ptr/Client/Binaries/Win64/tarnfell.exe counts as its title client. The same program under
// another folder or name does not, and the tests choose their sender by path alone.
class ChannelTest : public ManagerFixture
{
protected:
    // A copy of the bus peer at `relative` in the sandbox sends the actions and exits; the GUI
    // thread serves the windows meanwhile.
    void sendFrom(const QString &relative, const QStringList &actions)
    {
        const QString program = path(relative);
        // A path is filled once and reused by later calls in the same test. The assertion below
        // returns from this helper only, so a failed copy marks the test as failed but does not
        // stop its body.
        if (!QFileInfo::exists(program)) {
            QDir().mkpath(QFileInfo(program).path());
            ASSERT_TRUE(QFile::copy(BusPeer::program(), program));
        }
        // --no-serve comes after the actions and makes the peer exit when they are done; the wait
        // below relies on that exit.
        BusPeer peer(program, actions + QStringList{QStringLiteral("--no-serve")});
        // waitForExit(0) only polls, and qWaitFor runs the event loop between polls. A blocking
        // wait would leave the windows on this thread unserved while the peer talks to them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.waitForExit(0); }, 20000));
    }

    // The edition-1 title client sends one text to the edition's window.
    void titleSays(const QString &text)
    {
        // The action reads window, 0, text. The text is put in by the last arg(), so a %1 inside
        // it would not be replaced.
        sendFrom(QStringLiteral("ptr/Client/Binaries/Win64/tarnfell.exe"),
                 {QStringLiteral("--settext=%1,0,%2").arg(window).arg(text)});
    }

    void SetUp() override
    {
        ManagerFixture::SetUp();
        // The install path must be set before a peer sends anything, because it decides which
        // sender is taken for the title.
        LauncherConfig::instanceOf(1)->setInstallPath(path(QStringLiteral("ptr")));
        mgr = manager(1);
        window = mgr->getMessageWindow();
    }

    LauncherMgr *mgr = nullptr;
    HWND window = 0;
};

} // namespace

TEST_F(ChannelTest, EditionWindowsAreChildrenOfTheMainWindow)
{
    const char *names[] = {"k204ptr", "k204Oct", "k204Two"};
    for (int edition = 1; edition <= 3; ++edition) {
        SCOPED_TRACE(edition);
        LauncherMgr *editionMgr = LauncherMgr::instanceOf(edition);
        // The list of names is indexed from 0 and the editions here from 1, so edition 1 must show
        // "k204ptr" as both class name and title.
        const HWND handle = editionMgr->getMessageWindow();
        const auto info = platform::WindowBus::windowInfo(handle);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->kind, platform::WindowKind::Child);
        EXPECT_EQ(info->parent, appHost->main);
        EXPECT_EQ(info->className, QString::fromLatin1(names[edition - 1]));
        EXPECT_EQ(info->title, QString::fromLatin1(names[edition - 1]));
        EXPECT_EQ(editionMgr->getMessageWindow(), handle) << "made once";
    }
    // Edition 0 has no child window of its own: its manager answers with the main window.
    EXPECT_EQ(LauncherMgr::instanceOf(0)->getMessageWindow(), appHost->main);
}

TEST_F(ChannelTest, TheTitlesTextsAreDispatchedByTheirFirstField)
{
    TitleWindow title;
    host->limited = true;
    // The limit reaches the title multiplied by 1024: 300 becomes the 307200 in the text checked
    // at the end.
    host->limitValue = 300;
    const auto model = K204Model::modelForEdition(1);
    QSignalSpy patches(model.get(), &K204Model::sigPatchFromGame);
    QSignalSpy extends(model.get(), &K204Model::sigExtendDownloadFromGame);
    LogCapture log;

    // The counts are running totals over the rows, so the order matters. The first row teaches the
    // manager the window and raises patches to 1. The second names window 999, which is neither
    // dispatched nor learnt. Code 11 raises extends to 1, and the last two rows change nothing.
    const struct
    {
        const char *name;
        QString text;
        int patches;
        int extends;
    } cases[] = {
        {"first text names the window",
         QStringLiteral("send_message_to_launcher@%1;2|50|a:b").arg(title.handle), 1, 0},
        {"once known a named window is not dispatched",
         QStringLiteral("send_message_to_launcher@999;2|1|x"), 1, 0},
        {"code 11 is the extend download's", QStringLiteral("send_message_to_launcher;11|0"), 1, 1},
        {"not the prefix", QStringLiteral("hello;2|1|x"), 1, 1},
        {"no payload", QStringLiteral("send_message_to_launcher"), 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        titleSays(c.text);
        EXPECT_EQ(patches.size(), c.patches);
        EXPECT_EQ(extends.size(), c.extends);
        EXPECT_EQ(mgr->gameWindow, title.handle);
    }
    // The receivers get what follows the first semicolon, without the prefix and the window:
    // "send_message_to_launcher@<window>;2|50|a:b" arrives as "2|50|a:b".
    EXPECT_EQ(patches.first().first().toString(), QStringLiteral("2|50|a:b"));
    EXPECT_EQ(extends.first().first().toString(), QStringLiteral("11|0"));
    EXPECT_EQ(model->gameWinId(), title.handle);
    EXPECT_EQ(title.nextText(), QStringLiteral("send_message_to_game;9|307200"))
        << "the limit goes to the title it has just learnt";
}

// A text without the @window part still reaches the patch channel. No window is learnt from it, so
// gameWindow stays 0 and the manager logs the missing id.
TEST_F(ChannelTest, AFirstTextWithoutAWindowIsDispatchedAndReported)
{
    const auto model = K204Model::modelForEdition(1);
    QSignalSpy patches(model.get(), &K204Model::sigPatchFromGame);
    LogCapture log;
    titleSays(QStringLiteral("send_message_to_launcher;2|1|x"));
    EXPECT_EQ(patches.size(), 1);
    EXPECT_EQ(mgr->gameWindow, HWND(0));
    EXPECT_TRUE(log.contains("EmptyGameIdError")) << log.text();
}

TEST_F(ChannelTest, TextsAndExtractorMessagesFromOtherProcessesAreDropped)
{
    const auto model = K204Model::modelForEdition(1);
    QSignalSpy patches(model.get(), &K204Model::sigPatchFromGame);
    QSignalSpy progress(model.get(), &K204Model::sigInstall7zProgress);
    LogCapture log;
    // The text is well formed and names window 5, so only its sender can be the reason for
    // dropping it. That gameWindow is still 0 afterwards shows that the window of a dropped text
    // is not learnt either.
    const QString text = QStringLiteral("--settext=%1,0,send_message_to_launcher@5;8").arg(window);
    // The first sender has the right file name in a foreign folder, the second a wrong file name
    // in the right folder. Both are dropped, so folder and name must match together.
    sendFrom(QStringLiteral("other/Client/Binaries/Win64/tarnfell.exe"), {text});
    sendFrom(QStringLiteral("ptr/Client/Binaries/Win64/other.exe"), {text});
    EXPECT_TRUE(patches.isEmpty());
    EXPECT_EQ(mgr->gameWindow, HWND(0));
    EXPECT_EQ(log.count("not the title, dropped"), 2) << log.text();

    // The title itself is no extractor.
    sendFrom(QStringLiteral("ptr/Client/Binaries/Win64/tarnfell.exe"),
             {QStringLiteral("--post=%1,0x8400,5000,10").arg(window)});
    sendFrom(QStringLiteral("ptr/Client/Binaries/Win64/tarnfell.exe"),
             {QStringLiteral("--send=%1,0x8400,0,1").arg(window)});
    // A posted message can still be queued when its sender has exited, so the log is polled until
    // both the posted and the sent message have been refused.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.count("not its extractor, dropped") == 2; }, 20000))
        << log.text();
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(ChannelTest, TheRunningExtractorsReportsReachItsWorker)
{
    const auto reports = std::make_shared<RecordingReports>();
    const auto model = K204Model::modelForEdition(1);
    QSignalSpy status(model.get(), &K204Model::sigInstall7zStatus);
    // The extractor's pid is known before it reports: a shell that becomes the peer on a line.
    QProcess extractor;
    // The shell stops at `read go` and then replaces itself by the peer through exec, which keeps
    // the process id. The peer's path is the argument after the script and so becomes $0; the
    // single arg(window) fills both places of %1.
    extractor.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("read go; exec \"$0\" --post=%1,0x8400,5000,10 "
                                    "--post=%1,0x8400,3,2 --no-serve")
                         .arg(window),
                     BusPeer::program()});
    ASSERT_TRUE(extractor.waitForStarted());
    const auto pid = quint32(extractor.processId());
    // The pid has to be registered before "go" is written, otherwise the reports would come from a
    // process that is not yet known as the extractor and would be dropped.
    mgr->setExtractor(pid, reports);
    EXPECT_TRUE(mgr->isExtractorProcess(pid));
    extractor.write("go\n");
    // The peer posts the progress first and the status second, so waiting for the status covers
    // both messages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.size() == 1; }, 20000));
    // The message carries value 3 and then status 2, and the signal gives them the other way
    // round: status, value, pid.
    EXPECT_EQ(status.first(), (QVariantList{2, 3, pid}));
    sync(mgr);
    // Progress travels in hundredths of a percent: the posted 5000 is shown as 50, while the
    // worker's report below keeps the raw 5000.
    EXPECT_FLOAT_EQ(mgr->installProgress, 50);
    {
        QMutexLocker locker(&reports->lock);
        EXPECT_EQ(reports->calls, (QStringList{QStringLiteral("progress(%1,5000)").arg(pid),
                                               QStringLiteral("status(%1,2,3)").arg(pid)}));
    }
    extractor.waitForFinished();
    // Pid 0 with no receiver ends the registration, after which the old pid is no longer
    // recognised.
    mgr->setExtractor(0, {});
    EXPECT_FALSE(mgr->isExtractorProcess(pid));
}

// ---- the parsers ----------------------------------------------------------------------------

namespace {

// These tests leave out the bus. A payload is emitted as the model's own signal, the manager's
// parser picks it up, and the signals it causes are compared as a list of texts in order.
class ParserTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        mgr = manager(1);
        model = K204Model::modelForEdition(1);
    }

    // The model's signals for one payload through the patch channel or the extend download's.
    QStringList said(const QString &payload, bool extend)
    {
        // The first sync lets work from earlier steps finish before the list is emptied, so its
        // signals are not counted for this payload. The second one waits until the parser has
        // dealt with the payload.
        sync(mgr);
        events.clear();
        if (extend)
            emit model->sigExtendDownloadFromGame(payload);
        else
            emit model->sigPatchFromGame(payload);
        sync(mgr);
        return events;
    }

    LauncherMgr *mgr = nullptr;
    std::shared_ptr<K204Model> model;
};

} // namespace

TEST_F(ParserTest, ThePatchParser)
{
    const QString downloading
        = QStringLiteral("正在下载扩展包<span style='color:#BD8B28;'>100B</span>/200B");
    // In a running code 2, a text with a colon is shown with the percentage of the second field,
    // and 100&200 becomes 50 percent with both sizes in the text. A speed of -1 sends no speed
    // signal. Codes 4 and 7 become the failure codes 8 and 9; code 12 and a text that is no code
    // stay silent.
    const struct
    {
        QString payload;
        QStringList events;
    } cases[] = {
        {"2|37.5|a:b", {"desc(正在对比文件)", "speedDesc()", "progress(37.5,a:b,-1)"}},
        {"2|0|checking", {"desc(checking)"}},
        {"2|0|100&200|2048|30", {"progress(50," + downloading + ",-1)", "speed(2048|30)"}},
        {"2|0|100&200|-1|30", {"progress(50," + downloading + ",-1)"}},
        {"4|boom", {"failMsg(8,boom)"}},
        // After an error the next text starts the comparison again.
        {"7|full", {"desc(正在对比文件)", "speedDesc()", "failMsg(9,full)"}},
        {"11", {"extendStart"}},
        {"12", {}},
        {"x", {}},
    };
    // The parser keeps its state from row to row. Only the first text and the one after the error
    // of code 4 announce the comparison, so moving a row changes what its neighbours should
    // expect.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        EXPECT_EQ(said(c.payload, false), c.events);
    }
}

TEST_F(ParserTest, APatchCompletionIdlesThePipelineAndForgetsTheTitle)
{
    // The pipeline must be in state 8 for the completion to leave it, which is where "leave(8)" in
    // the expected list comes from.
    onWorker(mgr, [this] { mgr->enter(8); });
    // 77 stands for some known title window; a value other than 0 is needed to see that the
    // completion resets it.
    mgr->gameWindow = 77;
    model->setPatchFromGame(true);
    EXPECT_EQ(said(QStringLiteral("8"), false),
              (QStringList{"desc(正在对比文件)", "speedDesc()", "leave(8)", "enter(0)",
                           "button(2)", "patchComplete"}));
    EXPECT_EQ(mgr->gameWindow, HWND(0));
    EXPECT_FALSE(mgr->initFlag());
    EXPECT_EQ(mgr->currentStateId(), 0);
    // The button flag was used up: the next completion leaves the button alone.
    onWorker(mgr, [this] { mgr->enter(8); });
    EXPECT_FALSE(said(QStringLiteral("8"), false).contains(QStringLiteral("button(2)")));
}

TEST_F(ParserTest, TheExtendDownloadParser)
{
    // This channel has its own failure codes, 5 and 6 for the payload codes 4 and 7, where the
    // patch channel gives 8 and 9. A speed of -1 empties the speed text here instead of being left
    // out. 46 is the game id of edition 1.
    const struct
    {
        QString payload;
        QStringList events;
        QStringList hostCalls;
    } cases[] = {
        {"2|10|a", {"progress(10,a,0)"}, {}},
        {"2|10|a|-1", {"progress(10,a,0)", "speedDesc()"}, {}},
        {"2|10|a|3|7", {"progress(10,a,0)", "speed(3|7)"}, {}},
        {"abc", {}, {}},
        {"4|x", {"failMsg(5,x)"}, {}},
        {"7|y", {"failMsg(6,y)"}, {}},
        {"12", {"mustComplete"}, {}},
        {"11", {"button(2)", "extendStart"}, {"shortcut(46)"}},
        // The title's start was asked for ("auto_start"), once.
        {"8",
         {"enter(0)", "button(2)", "startGame", "extendComplete"},
         {"shortcut(46)", "setDownloadTime(46)", "installFile(46)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        EXPECT_EQ(said(c.payload, true), c.events);
        EXPECT_EQ(host->calls(), c.hostCalls);
    }
}

TEST_F(ParserTest, WhilePausedOnlyThePausedTextIsShown)
{
    said(QStringLiteral("2|0|100&200|1000|5"), true); // builds the paused text
    // Action 6 is the paused state for the parser. It is set after the first payload, because that
    // one has to be parsed normally to leave a text behind.
    mgr->downloadAction = 6;
    const QString paused
        = QStringLiteral("已暂停下载闯荡包：<span style='color:#BD8B28;'>100B</span>/0B");
    // A progress, an error and a completion are treated alike while paused. The text keeps the
    // 100B from before the pause and does not move on to 300, and neither "4|x" nor "8" gives a
    // failure or completion signal.
    for (const char *payload : {"2|0|300&400|10|5", "4|x", "8"}) {
        SCOPED_TRACE(payload);
        EXPECT_EQ(said(QString::fromLatin1(payload), true),
                  (QStringList{"desc(" + paused + ")", "speedDesc()"}));
    }
}

TEST_F(ParserTest, AfterTheExtendHandOverThePatchChannelIsTheExtendDownloads)
{
    // From here on the payloads are still emitted on the patch channel, yet the extend download's
    // handling answers them. That is why code 8 leads to startGame and extendComplete and not to
    // patchComplete.
    onWorker(mgr, [this] { mgr->onEnterExtendDownloadSlot(); });
    sync(mgr);
    EXPECT_EQ(said(QStringLiteral("11"), false), QStringList{"extendStart"});
    EXPECT_EQ(host->calls(), QStringList{"shortcut(46)"});
    EXPECT_EQ(said(QStringLiteral("2|3|a:b"), false), QStringList{"desc(a:b)"})
        << "no progress before the extend download is done";
    EXPECT_EQ(said(QStringLiteral("8"), false),
              (QStringList{"enter(0)", "button(2)", "startGame", "extendComplete"}));
    // The completion uses the automatic start up: the setting is off once startGame has been
    // signalled.
    EXPECT_FALSE(LauncherConfig::instanceOf(1)->getAutoStart());
    EXPECT_EQ(host->calls(),
              (QStringList{"shortcut(46)", "setDownloadTime(46)", "installFile(46)"}));
}

TEST_F(ParserTest, TheLimitIsPushedToTheTitleUntilItsSpeedIsKnown)
{
    // The pipeline's periods shrink to a thousandth, so that ten re-checks pass quickly; the
    // normal scale returns when the test ends.
    const ScopedPipelinePeriodScale fast(0.001);
    // A title client that serves until the test ends keeps the patch state in place for every
    // re-check; without one the patch worker ends the state with 17 after its first steps.
    const QString client
        = writeFile(QStringLiteral("title/Client/Binaries/Win64/tarnfell.exe.script"), "wait-game -\n")
              .chopped(7);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK_PATH), client));
    LauncherConfig::instanceOf(1)->setInstallPath(path(QStringLiteral("title")));
    // The destructor also runs when an assertion ends the test early, so the serving client does
    // not outlive the test.
    struct StopClient
    {
        ~StopClient() { LauncherConfig::instanceOf(1)->stopGameProcess(); }
    } stopClient;
    TitleWindow title;
    host->limited = true;
    host->limitValue = 300;
    onWorker(mgr, [this] {
        mgr->onEnterExtendDownloadSlot();
        mgr->enter(8);
    });
    // The window is set directly here, so the limit has a receiver without a text from the title
    // first.
    mgr->gameWindow = title.handle;
    said(QStringLiteral("11"), false);
    // The same limit has to come ten times. A further one already sent would be read in place of
    // the 99 below and fail that check.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(title.nextText(), QStringLiteral("send_message_to_game;9|307200")) << i;
    // Nothing else is on its way: the next text is the test's own.
    onWorker(mgr, [this] { mgr->sendGameCommand(99); });
    EXPECT_EQ(title.nextText(), QStringLiteral("send_message_to_game;99"));
}
