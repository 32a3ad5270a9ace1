// The disk-space panel over the install models: its rows for an update, a first download, game
// 49 and a DLC, the sizes as the models report them, and the folder elided to fit its row.
#include "ControlStyle.h"
#include "DevServer.h"
#include "DlcModel.h"
#include "GameDialogTest.h"
#include "GameRegularModel.h"
#include "KivDialogSpaceError.h"
#include "KivLabels.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "http.h"

#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

namespace {

// Both ids are repeated as literals in the JSON replies below (12 and 1201); change them together.
constexpr int kGameId = 12;
constexpr int kDlcId = 1201;
// The LL suffix makes the arithmetic 64-bit. 1024 cubed still fits a 32-bit int, but 2 * kGiB,
// used below, does not.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// Feeds the panel through the real models: sizes arrive as scripted server replies, while progress
// and folders are set on the models directly. Tests must serve a size before building a panel that
// shows it.
class SpaceErrorTest : public GameDialogTest
{
protected:
    // The order matters: the server runs first, its settings are written next, and HTTP is
    // initialised after both. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ASSERT_TRUE(HTTP::globalInit());
        ModelProvider::getModel<RepositoryModel>()->setInstallPath(kGameId, "/games/Twelve");
    }

    // Polls `done` while turning the event loop, so replies can arrive in this thread. The
    // condition is tested before the deadline: one that already holds returns true at once, and
    // false means 30 seconds went by.
    static bool waitUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer guard(30000); // only against a hang
        while (!done()) {
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // `data` must already be valid JSON, since it is pasted in unescaped. For example, {"dlcs":[]}
    // becomes {"code":200,"msg":"ok","data":{"dlcs":[]}}.
    static DevServer::Reply apiReply(const QByteArray &data)
    {
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = R"({"code":200,"msg":"ok","data":)" + data + "}";
        return reply;
    }

    // The game's download information, as the library fetches it before a download.
    void serveGameSize(qint64 bytes)
    {
        // The reply is scripted before the request goes out, so the server has it ready.
        server.script(
            "GET", "/app/v1/file_distribution/download_app",
            apiReply(R"({"app_id":12,"main_content":{"size":)" + QByteArray::number(bytes) + "}}"));
        bool answered = false;
        MyGames::DownloadGame::Req request;
        request.gameId = kGameId;
        // The callback sets a local by reference, which is why this helper waits for it before
        // returning. It ignores the result; the wait shows only that an answer came.
        ModelProvider::getModel<MyGamesModel>()->getGameDownloadInfo(
            request, [&](ModelResult, MyGames::DownloadGame::Res) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // The game's DLC list with one DLC of `bytes` in one file.
    void serveDlcSize(qint64 bytes)
    {
        // The size sits in the file entry here, not on the DLC as a whole.
        server.script("GET", "/app/v1/file_distribution/download_dlcs",
                      apiReply(R"({"dlcs":[{"display_name":"Extra","app_content_id":1201,)"
                               R"("files":[{"path":"a.pak","size":)"
                               + QByteArray::number(bytes)
                               + R"(,"md5":"00","url":"https://cdn.example/a.pak"}]}]})"));
        bool answered = false;
        ModelProvider::getModel<DlcModel>()->fetchAppDlcs(
            kGameId, [&](ModelResult, MyDlc::RiriVucs::Res) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    static QStringList texts(const KivDialogSpaceError &panel)
    {
        QStringList rows;
        for (const QLabel *row : panel.rows())
            rows << row->text();
        return rows;
    }

    DevServer server;
};

// The expected first row for a folder short enough to be shown whole; longer ones are elided and
// need other checks.
QString folderRow(const QString &folder)
{
    return folder + QLatin1Char(' ') + kivTr("have-no-enough-space");
}

} // namespace

TEST_F(SpaceErrorTest, RowsAndButtonForAnUpdateAFirstDownloadAndGame49)
{
    MainWindow *main = showMainWindow();
    // 1610612736 is 1.5 * 1024^3 bytes, which the panel shows as 1.50 GB.
    serveGameSize(1610612736);
    // A quarter is done, so 75% of 1.50 GB is still needed: 1.125 GB, cut to the 1.12 GB expected
    // below. The used-space row repeats the 1.20 GB text given here.
    ModelProvider::getModel<GameRegularModel>()->downloadProgress(kGameId, 25, "1.20 GB", "1.50 GB",
                                                                  "0", QString());
    ModelProvider::getModel<RepositoryModel>()->setInstallPath(49, "/games/Nine");
    struct Row
    {
        const char *name;
        int gameId;
        int update;
        QStringList rows;
        const char *button;
    };
    // The update flag alone picks the button, while the rows also depend on the game: 49 shows
    // just its folder, whether updating or not.
    const Row rows[] = {
        {"update",
         kGameId,
         1,
         {folderRow("/games/Twelve"), kivTr("space-required") + "1.50 GB"},
         "ok"},
        {"first download",
         kGameId,
         0,
         {folderRow("/games/Twelve"), kivTr("space-required") + "1.50 GB",
          kivTr("available-space") + "1.20 GB", kivTr("extra-space-needed").arg("1.12 GB")},
         "retry-download"},
        {"game 49, first download", 49, 0, {folderRow("/games/Nine")}, "retry-download"},
        {"game 49, update", 49, 1, {folderRow("/games/Nine")}, "ok"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        KivDialogSpaceError panel(row.gameId, row.update, KivDialogSpaceError::kGameItself, main);
        panel.open();
        EXPECT_EQ(texts(panel), row.rows);
        const QList<QPushButton *> buttons = rowButtons(&panel);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), kivTr(row.button));
        // Both spies cover both clicks, so each count of 1 also proves that neither button sends
        // the other's signal.
        QSignalSpy accepted(&panel, &KivFloatWidget::accepted);
        QSignalSpy rejected(&panel, &KivFloatWidget::rejected);
        buttons[0]->click();
        panel.open();
        panel.findChild<QPushButton *>("closeButton")->click();
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_EQ(rejected.count(), 1) << "the close button";
    }
}

TEST_F(SpaceErrorTest, SizesAreCutDownToHundredthsAndNoRecordedUseIsZero)
{
    MainWindow *main = showMainWindow();
    // kGiB / 1000 is 1073741 bytes, so this is about 1.999 GiB. Rounding would show 2.00 GB;
    // cutting gives 1.99 GB.
    serveGameSize(2 * kGiB - kGiB / 1000);
    KivDialogSpaceError panel(kGameId, 0, KivDialogSpaceError::kGameItself, main);
    // Read without open(): the rows are complete once the panel is constructed.
    const QStringList rows = texts(panel);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], kivTr("space-required") + "1.99 GB") << "1.999 GiB";
    // Written out instead of built with kivTr(), so the exact blanks are checked. It needs a game
    // without recorded progress.
    EXPECT_EQ(rows[2], "Used space:  0 MB") << "two blanks without a recorded size";
    // With nothing used yet, the extra space equals the full size.
    EXPECT_EQ(rows[3], kivTr("extra-space-needed").arg("1.99 GB"));
}

TEST_F(SpaceErrorTest, ADlcTakesItsOwnFolderAndSizes)
{
    MainWindow *main = showMainWindow();
    serveDlcSize(1610612736);
    // Half of 1.50 GB (1536 MB) is done, so 768 MB remain. Below one GB the amount is given in MB.
    ModelProvider::getModel<DlcModel>()->downloadProgress(kGameId, kDlcId, 50, "768.00 MB",
                                                          "1.50 GB");
    ModelProvider::getModel<RepositoryModel>()->setDlcInstallPath(kGameId, kDlcId, "/dlc/Extra");
    // Passing a DLC id instead of kGameItself switches folder and sizes; the game's own folder
    // from SetUp() must not appear.
    KivDialogSpaceError panel(kGameId, 0, kDlcId, main);
    EXPECT_EQ(texts(panel),
              QStringList({folderRow("/dlc/Extra"), kivTr("space-required") + "1.50 GB",
                           kivTr("available-space") + "768.00 MB",
                           kivTr("extra-space-needed").arg("768.00 MB")}));
}

TEST_F(SpaceErrorTest, ALongFolderIsElidedInTheMiddleToFitItsRow)
{
    MainWindow *main = showMainWindow();
    // The length is 7 + 58 * 5 + 6 = 303 characters, just over the 300 checked next.
    const QString folder = "/games/" + QString("deep/").repeated(58) + "Twelve";
    ASSERT_GE(folder.size(), 300);
    ModelProvider::getModel<RepositoryModel>()->setInstallPath(kGameId, folder);
    KivDialogSpaceError panel(kGameId, 1, KivDialogSpaceError::kGameItself, main);
    panel.open();
    const QLabel *row = panel.rows().first();
    const QString text = row->text();
    EXPECT_TRUE(text.startsWith("/games/deep/")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Twelve " + kivTr("have-no-enough-space"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << "elided in the middle";
    EXPECT_EQ(row->width(), KivDialogSpaceError::kRowWidth);
    // Measured with the row's own font and over the whole text, so the message after the folder
    // has to fit as well.
    EXPECT_LE(QFontMetrics(row->font()).horizontalAdvance(text), KivDialogSpaceError::kRowWidth);
}

TEST_F(SpaceErrorTest, Gallery)
{
    MainWindow *main = showMainWindow();
    serveGameSize(1610612736);
    // SetUp() records a folder for game 12 only.
    ModelProvider::getModel<RepositoryModel>()->setInstallPath(49, "/games/Nine");
    const struct
    {
        const char *name;
        int gameId;
        int update;
    } shots[] = {{"KivDialogSpaceError_update", kGameId, 1},
                 {"KivDialogSpaceError_firstDownload", kGameId, 0},
                 {"KivDialogSpaceError_game49", 49, 0}};
    for (const auto &shot : shots) {
        // Destroyed at the end of each turn, so no shot shows the previous panel.
        KivDialogSpaceError panel(shot.gameId, shot.update, KivDialogSpaceError::kGameItself, main);
        panel.open();
        EXPECT_TRUE(saveShot(main, shot.name));
    }
}
