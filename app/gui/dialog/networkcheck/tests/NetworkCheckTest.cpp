#include "NetworkCheckDialog.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "KivMainCheckButton.h"
#include "KivNetWorkCheckScrollArea.h"
#include "KivSvgWidget.h"
#include "LinkRecorder.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetWorkCheckModel.h"
#include "SaveShot.h"
#include "ServedDialogTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The local server's game with every kind of item (and an unknown and a repeated key).
constexpr int kGame = 12;
// The one whose guide and browser probe name a local file.
constexpr int kLocalFileGame = 13;

QString publicSite()
{
    return QString::fromStdString(AppEnvironment::instance().webBaseUrl());
}

// Each marker takes its own argument, whichever of the three a tip holds.
TEST(NetworkCheckTexts, EachPlaceholderTakesItsOwnArgument)
{
    const QString a = QStringLiteral("192.0.2.2"), g = QStringLiteral("10.9.9.1"),
                  d = QStringLiteral("10.9.9.53 %2");
    const struct
    {
        const char *tip;
        const char *filled;
    } cases[] = {
        {"Pinging the gateway %2", "Pinging the gateway 10.9.9.1"},
        {"Asking %3", "Asking 10.9.9.53 %2"},
        {"%3 %1 %2 %2", "10.9.9.53 %2 192.0.2.2 10.9.9.1 10.9.9.1"},
        {"no marker, 100%", "no marker, 100%"},
        {"%4 stays", "%4 stays"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(netcheck::fillNetworkArgs(QString::fromUtf8(c.tip), a, g, d), QString::fromUtf8(c.filled))
            << c.tip;
}

class NetworkCheckTest : public ServedDialogTest
{
protected:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

    void SetUp() override
    {
        showMainWindow();
        ASSERT_TRUE(files.isValid());
        // The stand-in ping answers every address but the fixture's gateway.
        writeFile("bin/ping", "#!/bin/sh\nfor a; do last=\"$a\"; done\n"
                              "[ \"$last\" = 10.9.9.1 ] && exit 1\nexit 0\n");
        QFile::setPermissions(files.filePath("bin/ping"), QFile::ReadOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", files.filePath("bin").toLocal8Bit() + ':' + oldPath);
        auto model = ModelProvider::getModel<NetWorkCheckModel>();
        model->setRouteTable(writeFile(
            "route", "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                     "eth0\t00000000\t0109090A\t0003\t0\t0\t0\t00000000\n"));
        model->setResolverConfig(writeFile("resolv.conf", "nameserver 10.9.9.53\n"));
        model->setHostsFile(writeFile("hosts", "# 1.2.3.4 api.zorva.example\n"
                                               "1.2.3.4 CDN.Zorva.Example\n"));
        bool fetched = false;
        ModelProvider::getModel<MyGamesModel>()->requestGameNetworkProbConfig(
            kGame, [&fetched](ModelResult, NetworkProbConfigData) { fetched = true; });
        ASSERT_TRUE(QTest::qWaitFor([&fetched] { return fetched; }));
        ASSERT_FALSE(ModelProvider::getModel<MyGamesModel>()->getNetworkProbConfig(kGame)
                         .config.empty());
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QStringList descriptions(const KivNetWorkCheckDialog &dialog)
    {
        QStringList texts;
        const QWidget *list = dialog.findChild<QWidget *>(QStringLiteral("scrollAreaWidget"));
        for (const QLabel *label : list->findChildren<QLabel *>())
            if (label->wordWrap())
                texts << label->text();
        return texts;
    }

    static QLabel *statusLabel(const KivNetWorkCheckDialog &dialog)
    {
        return dialog.findChild<QLabel *>(QStringLiteral("networkCheckStatus"));
    }

    static void runCheck(KivNetWorkCheckDialog &dialog)
    {
        QSignalSpy finished(ModelProvider::getModel<NetWorkCheckModel>().get(),
                            &NetWorkCheckModel::sigFinishDetection);
        dialog.findChild<QPushButton *>(QStringLiteral("statusButton"))->click();
        ASSERT_TRUE(finished.wait(60000));
        QCoreApplication::processEvents(); // the queued end of the run
    }

    QTemporaryDir files;
    QByteArray oldPath;
};

// A run of game 12 with an unanswered gateway and a redirected domain: the known rows end with
// their pass or error icon and the state's text, the unknown and the earlier repeated row keep
// their first text, and the result counts the anomalies.
TEST_F(NetworkCheckTest, ARunJudgesTheConfiguredItems)
{
    KivNetWorkCheckDialog dialog(getMainWindow(), ViewParams{{QStringLiteral("gameId"), QString::number(kGame)}});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList before = descriptions(dialog);
    ASSERT_EQ(before.size(), 5);
    EXPECT_EQ(before[0], QStringLiteral("Checks the local address, the gateway and the name servers"));
    EXPECT_EQ(statusLabel(dialog)->text(), kivTr("network_tools_start_desc"));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("NetworkCheck-before")));

    runCheck(dialog);
    const QStringList after = descriptions(dialog);
    EXPECT_TRUE(after[0].contains(QStringLiteral("does not answer"))) << after[0].toStdString();
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("The gateway 10.9.9.1 ")) || after[0].startsWith(QStringLiteral("The gateway  ")))
        << "the first failed sub step's tip";
    EXPECT_EQ(after[1],
              QStringLiteral("The hosts file redirects cdn.zorva.example. <a href='%1'>How to fix "
                             "it</a>")
                  .arg(server->httpsUrl(QStringLiteral("/static/guide/hosts.html"),
                                        QStringLiteral("127.0.0.1"))))
        << "the domain as the configuration lists it";
    EXPECT_EQ(after[2], before[2]) << "the earlier of two rows of one key keeps its text";
    EXPECT_EQ(after[3], before[3]) << "an unknown key is never judged";
    EXPECT_EQ(after[4], QStringLiteral("A local port is free"))
        << "the later row of a key shows the texts of the first item with that key";
    EXPECT_EQ(statusLabel(dialog)->text(),
              kivTr("network_tools_result_abnormal_desc").arg(QStringLiteral("2")));
    EXPECT_EQ(dialog.findChild<KivNetWorkCheckScrollArea *>()->height(), 270);

    // One icon on each known row that holds its key: the gateway's and the hosts' errors and
    // the later ports row's pass; none on the unknown row or the earlier ports row.
    int icons = 0;
    for (const KivSvgWidget *icon : dialog.findChildren<KivSvgWidget *>())
        icons += icon->isVisible() && icon->size() == QSize(36, 22);
    EXPECT_EQ(icons, 3);
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("NetworkCheck-failing")));
    dialog.close();
}

// Links in a tip open the matching guide on page 1; an empty url shows the public site; the
// browser probe opens the server's address; feedback reports and signals, the dialog stays.
TEST_F(NetworkCheckTest, GuidesProbeAndFeedback)
{
    LinkRecorder links;
    auto *dialog = new KivNetWorkCheckDialog(getMainWindow(), ViewParams{{QStringLiteral("gameId"), QString::number(kGame)}});
    QSignalSpy closed(dialog, &KivNetWorkCheckDialog::closed);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *pages = dialog->findChild<QStackedLayout *>();
    ASSERT_NE(pages, nullptr);
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("guideTitle"));

    dialog->openGuideForLink("check_proxy_settings", QStringLiteral("https://elsewhere.example/"));
    EXPECT_EQ(pages->currentIndex(), KivNetWorkCheckDialog::kCheckPage) << "an unmatched link";
    dialog->openGuideForLink("check_gateway_dns",
                             server->httpsUrl(QStringLiteral("/static/guide/dns.html"),
                                              QStringLiteral("127.0.0.1")));
    EXPECT_EQ(pages->currentIndex(), KivNetWorkCheckDialog::kGuidePage);
    EXPECT_EQ(title->text(), QStringLiteral("Name server settings")) << "a sub step's guide";
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("NetworkCheck-guide")));
    dialog->findChild<QPushButton *>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(pages->currentIndex(), KivNetWorkCheckDialog::kCheckPage);
    dialog->openGuideForLink("check_system_ports", QString());
    EXPECT_EQ(title->text(), QStringLiteral("Local ports")) << "the empty url of the first row";

    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == kivTr("network_tools_browser_probe_open") && button->isVisible())
            button->click();
    ASSERT_EQ(links.urls().size(), 1);
    const QString probe
        = server->httpsUrl(QStringLiteral("/static/probe.bin"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(links.urls()[0], QUrl(probe));

    QSignalSpy feedback(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigFeedback);
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == kivTr("network_tools_feedback_open") && button->isVisible())
            button->click();
    EXPECT_EQ(feedback.count(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 0);
    QPointer<KivNetWorkCheckDialog> alive(dialog);
    dialog->close();
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "deleted on close";
}

// As the game menu opens it (modal, under exec): a player's click on the centre of the close
// button on the page in view ends the dialog.
TEST_F(NetworkCheckTest, ThePlayersClickOnTheCloseButtonEndsTheModalDialog)
{
    auto *dialog = new KivNetWorkCheckDialog(getMainWindow(), ViewParams{{QStringLiteral("gameId"), QString::number(kGame)}});
    QSignalSpy closed(dialog, &KivNetWorkCheckDialog::closed);
    QPointer<KivNetWorkCheckDialog> alive(dialog);
    QMetaObject::invokeMethod(
        dialog,
        [dialog, &closed] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QPushButton *shown = nullptr;
            for (QPushButton *button : dialog->findChildren<QPushButton *>(QStringLiteral("closeButton")))
                if (button->isVisible())
                    shown = button;
            ASSERT_NE(shown, nullptr);
            // The widget under the button's centre is the button itself.
            const QPoint centre = shown->mapTo(dialog, shown->rect().center());
            EXPECT_EQ(dialog->childAt(centre), shown);
            // Through the dialog's window, as the window system delivers the player's click.
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
            if (closed.count() == 0) {
                ADD_FAILURE() << "the click left the dialog open";
                dialog->reject();
            }
        },
        Qt::QueuedConnection);
    dialog->exec();
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "deleted once ended";
}

// The server names a local file as guide and browser probe: the probe opens the public web site
// (the guide page takes its address through the same rule, netcheck::webPageOr).
TEST_F(NetworkCheckTest, ALocalFileFromTheServerIsNeverOpened)
{
    bool fetched = false;
    ModelProvider::getModel<MyGamesModel>()->requestGameNetworkProbConfig(
        kLocalFileGame, [&fetched](ModelResult, NetworkProbConfigData) { fetched = true; });
    ASSERT_TRUE(QTest::qWaitFor([&fetched] { return fetched; }));
    LinkRecorder links;
    KivNetWorkCheckDialog dialog(getMainWindow(),
                                 ViewParams{{QStringLiteral("gameId"), QString::number(kLocalFileGame)}});
    ASSERT_EQ(dialog.viewModel().probeConfig().cdn_probe_url, "file:///etc/passwd");
    dialog.viewModel().openBrowserProbe();
    ASSERT_EQ(links.urls().size(), 1);
    EXPECT_EQ(links.urls()[0], QUrl(publicSite()));

    dialog.openGuideForLink("check_system_ports", QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("guideTitle"))->text(),
              QStringLiteral("Local ports"));
}

// Any finish of the shared check shows the retry face; a click shows the animation again.
TEST_F(NetworkCheckTest, TheButtonFollowsEveryRun)
{
    KivMainCheckButton button;
    auto *pages = button.findChild<QStackedLayout *>();
    EXPECT_EQ(pages->currentIndex(), KivMainCheckButtonViewModel::kStartPage);
    emit ModelProvider::getModel<NetWorkCheckModel>()->sigFinishDetection(3);
    EXPECT_EQ(pages->currentIndex(), KivMainCheckButtonViewModel::kRetryPage);
    QSignalSpy clicked(&button, &KivMainCheckButton::clicked);
    button.findChild<QPushButton *>(QStringLiteral("statusRetryButton"))->click();
    EXPECT_EQ(pages->currentIndex(), KivMainCheckButtonViewModel::kRunningPage);
    EXPECT_EQ(clicked.count(), 1);
}

// After the served suite: the first look at the service environment fixes its hosts for the
// process, and the server must be up by then.
TEST(NetworkCheckPages, OnlyWebAddressesFromTheServerAreOpened)
{
    const struct
    {
        const char *url;
        bool kept;
    } cases[] = {
        {"https://127.0.0.1:18443/static/guide/hosts.html", true},
        {"http://guide.zorva.example/a?b=1", true},
        {"HTTPS://guide.zorva.example/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://guide.zorva.example/x", false},
        {"https://", false},
        {"/static/guide/hosts.html", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl page = netcheck::webPageOr(c.url);
        if (c.kept)
            EXPECT_EQ(page, QUrl(QString::fromLatin1(c.url)));
        else
            EXPECT_EQ(page, netcheck::publicWebSite());
    }
    EXPECT_EQ(netcheck::publicWebSite().toString(), publicSite());
}

} // namespace
