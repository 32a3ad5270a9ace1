// The pipeline from end to end: the title's button through the install judgement, the download
// preparation, the download with the installation beside it (the real extractor program), to the
// title client that the extended download starts in patch mode and that reports over the
// edition's message window, with the local platform server and the acceleration library's
// stand-in.
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "PipelineFixture.h"
#include "VarskHelvo/VarskHelvoStub.h"
#include "state/StateBase.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

class PipelineRoadTest : public ManagerFixtureOn<PipelineFixture>
{
protected:
    void SetUp() override
    {
        ManagerFixtureOn<PipelineFixture>::SetUp();
        VarskHelvo::stubReset();
        fastPeriods.reset(); // the lists' fetches have their designed time
        // The title's program in the packages is the title client.
        const QJsonObject generated
            = server.command({{QStringLiteral("cmd"), QStringLiteral("k204.generate")},
                              {QStringLiteral("cache"), QStringLiteral(ZG_K204_CACHE)},
                              {QStringLiteral("program"), QStringLiteral(ZG_POSTHOOK_PATH)}});
        ASSERT_TRUE(generated.value(QStringLiteral("ok")).toBool());
        content = generated.value(QStringLiteral("folder")).toString();
        folder = downloads.path() + QStringLiteral("/ptr");
        host->installPaths[46] = folder;
        mgr = manager(1);
        ASSERT_NE(mgr->getMessageWindow(), HWND(0));
    }

    void TearDown() override
    {
        LauncherConfig::instanceOf(1)->stopGameProcess();
        VarskHelvo::stubReset();
        ManagerFixtureOn<PipelineFixture>::TearDown();
    }

    // The title client's steps, read when the pipeline starts it.
    void scriptTitle(const QByteArray &steps)
    {
        writeFile(folder + QStringLiteral("/Client/Binaries/Win64/tarnfell.exe.script"), steps);
    }

    QByteArray file(const QString &relative) const
    {
        QFile f(folder + QLatin1Char('/') + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The log contents of the reports with the sub-type, in the order the sink received them.
    QStringList reports(const QString &subType)
    {
        QStringList texts;
        const QJsonArray all = server.command({{QStringLiteral("cmd"), QStringLiteral("k204.reports")}})
                                   .value(QStringLiteral("reports"))
                                   .toArray();
        for (const QJsonValue &report : all) {
            QString type, text;
            for (const QJsonValue &pair : report.toObject().value(QStringLiteral("fields")).toArray()) {
                const QString name = pair.toArray().at(0).toString();
                if (name == QLatin1String("sub_type"))
                    type = pair.toArray().at(1).toString();
                else if (name == QLatin1String("logContent"))
                    text = pair.toArray().at(1).toString();
            }
            if (type == subType)
                texts << text;
        }
        return texts;
    }

    // Whether `expected` occurs in `all` in this order (other entries between).
    static bool inOrder(const QStringList &all, const QStringList &expected)
    {
        int next = 0;
        for (const QString &entry : all) {
            if (next < expected.size() && entry == expected[next])
                ++next;
        }
        return next == expected.size();
    }

    QString folder;
    LauncherMgr *mgr = nullptr;
};

} // namespace

TEST_F(PipelineRoadTest, EditionOneWithTheDefaultsInstallsWhileDownloadingAndTheTitleFinishes)
{
    scriptTitle("launcher 2|50|1048576&2097152|1024|10\n"
                "launcher-plain 11\n"
                "launcher-plain 12\n"
                "launcher-plain 8\n"
                "wait-game -\n");
    LogCapture log;
    const auto model = K204Model::modelForEdition(1);
    // The button: init fetches the list, then the road goes on with shorter waits.
    onWorker(mgr, [this] { mgr->onGameButtonAction(); });
    fastPeriods = std::make_unique<ScopedPipelinePeriodScale>(0.1);
    ASSERT_TRUE(syncUntil(mgr, [&] { return host->calls().contains("installFile(46)"); }))
        << log.text();
    sync(mgr);

    EXPECT_TRUE(only({QStringLiteral("failMsg"), QStringLiteral("failCode")}).isEmpty())
        << events.join(' ').toStdString();
    const QStringList entered = only({QStringLiteral("enter")});
    EXPECT_TRUE(inOrder(entered, {"enter(1)", "enter(2)", "enter(3)", "enter(4)", "enter(5)",
                                  "enter(11)", "enter(0)"}))
        << entered.join(' ').toStdString();
    EXPECT_EQ(entered.count("enter(10)"), 1) << entered.join(' ').toStdString();
    EXPECT_FALSE(entered.contains("enter(6)")) << "no verification of its own";
    EXPECT_FALSE(entered.contains("enter(7)")) << "no installation of its own";
    EXPECT_EQ(entered.last(), "enter(0)");
    // The title's progress, its start of the extended download, its must-have package and its
    // completion.
    EXPECT_TRUE(inOrder(events, {"extendInit", "extendStart", "mustComplete", "button(2)",
                                 "extendComplete"}))
        << events.join(' ').toStdString();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const QString &event) {
        return event.startsWith(QLatin1String("progress("))
               && event.contains(QStringLiteral(
                   "正在下载闯荡包<span style='color:#BD8B28;'>1.00MB</span>/2.79GB"));
    })) << events.join(' ').toStdString();
    EXPECT_EQ(mgr->currentStateId(), 0);

    // The first package installed: the paks byte for byte, the archive unpacked by the extractor.
    LauncherConfig *config = LauncherConfig::instanceOf(1);
    EXPECT_TRUE(config->isInstalled());
    EXPECT_EQ(file(QStringLiteral("Client/Content/Paks/pakchunk0-Linux.pak")), package(1));
    EXPECT_EQ(file(QStringLiteral("Client/Content/Paks/pakchunk1-Linux.pak")), package(2));
    EXPECT_FALSE(file(QStringLiteral("Client/Binaries/Win64/tarnfell.exe")).isEmpty());

    // The sink has the states' and the workers' reports in the order they happened (from the
    // list's load on, which gives them their device fields).
    server.command({{QStringLiteral("cmd"), QStringLiteral("k204.wait_reports")},
                    {QStringLiteral("count"), 40}});
    const QStringList states = reports(QStringLiteral("LAUNCHER_STATE"));
    EXPECT_TRUE(inOrder(states, {"[State] leave state_init", "[State] enter state_judgeInstall",
                                 "[State] enter state_dlPrepare", "[State] leave state_dlPrepare",
                                 "[State] enter state_download", "[State] enter state_install_sync",
                                 "[State] enter state_extend_download"}))
        << states.join('\n').toStdString();
    const QStringList workers = reports(QStringLiteral("LAUNCHER_WORKER"));
    EXPECT_TRUE(inOrder(workers, {"[Worker] WorkDlPrepare start", "[Worker] WorkerDownload start",
                                  "[Worker] WorkerWriteFile start",
                                  "[Worker] WorkerInstallSync start"}))
        << workers.join('\n').toStdString();
}
