// The downloader-program engine: command line, signing, token, replies, pause, restarts,
// liveness and ending, against the stand-in program.
#include "B27Downloader.h"
#include "B27FirstPackageDownloader.h"
#include "B27RepairDownloader.h"
#include "ChildStarter.h"
#include "CmdOption.h"
#include "FREngineTest.h"
#include "File.h"
#include "GameRegularModel.h"
#include "LogCapture.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "QtPrinters.h"
#include "SettingsStore.h"
#include "SizeText.h"
#include "security/SecKey.h"
#include "utils/seckey/SecKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using nlohmann::json;

// The command-line parser and the signature check of the downloader take std::string; the texts
// are converted to UTF-8 in the same order.
std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &text : list)
        out.push_back(text.toStdString());
    return out;
}

QString optionValue(const QStringList &arguments, const QString &name)
{
    // For "--channel:abc" and the name "channel" the value starts at 7 + 3 = 10, behind the two
    // dashes and the colon. A missing option gives "<absent>", so the tests can tell it from one
    // that is there with an empty value.
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("--") + name + QLatin1Char(':')))
            return argument.mid(name.size() + 3);
    }
    return QStringLiteral("<absent>");
}

QStringList optionNames(const QStringList &arguments)
{
    QStringList names;
    // "--path:xyz" loses its dashes and is cut at the first colon, which leaves "path"; colons
    // within a value do no harm. The order of the arguments is kept, because the test compares it.
    for (const QString &argument : arguments)
        names << argument.mid(2).section(QLatin1Char(':'), 0, 0);
    return names;
}

bool processRuns(qint64 pid)
{
    return Util::isProcessRunning(quint32(pid));
}

// Runs the engine's liveness tick, as its timer would.
void tick(FRDownloader &engine)
{
    // The slot is looked up by name, and the call fails if no such slot exists. Engine and test
    // share a thread, so it runs before tick() returns; what the slot only sets going may finish
    // later, which is why callers poll for the result.
    ASSERT_TRUE(QMetaObject::invokeMethod(&engine, "onErrorDetect"));
}

void pauseTick(FRDownloader &engine)
{
    // Stands for one expiry of the pause retry timer, so a test need not wait for the real one.
    ASSERT_TRUE(QMetaObject::invokeMethod(&engine, "onPauseRetryTimeout"));
}

QString progress(qint64 size, double fraction, const QString &rate = QStringLiteral("1.00 MB/s"),
                 const QString &textKey = QString())
{
    // Download and build share the size, but the build has half the fraction: progress(1000, 0.5)
    // reports 50 % downloaded and 25 % built.
    QJsonObject object{{"ShowDownloadSize", double(size)},
                       {"ShowDownloadPercent", fraction},
                       {"ShowDownloadRateStr", rate},
                       {"ShowBuildSize", double(size)},
                       {"ShowBuildPercent", fraction / 2},
                       {"ShowBuildRateStr", QStringLiteral("2.00 MB/s")}};
    // Left out altogether when no key is given, not sent as an empty text.
    if (!textKey.isEmpty())
        object.insert(QStringLiteral("ShowTextKey"), textKey);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

using FRDownloaderTest = FREngineTest;

// ---- command line -------------------------------------------------------------------------

TEST_F(FRDownloaderTest, CommandLineCarriesTheJobInItsExactOrder)
{
    // One row is one job: the first fields set it up and the expected ones are read back from the
    // recorded arguments. The limit is set in KB and passed in bytes, so 500 becomes 500 * 1024 =
    // 512000, and a limit that is switched off becomes 0.
    struct Case
    {
        const char *name;
        QString channel;
        bool limitOn;
        int limitKB;
        bool repairList;
        int variant; // 0 update, 1 first install, 2 repair
        QString expectedChannel;
        QString expectedSubChannel;
        QString expectedRate;
        int expectedScene;
        int expectedRepairMode;
    };
    const Case cases[] = {
        {"sub-channel", "abc:def", false, 0, false, 0, "abc", "def", "0", 2, 0},
        {"no-sub-channel", "abc", true, 500, false, 1, "abc", "<absent>", "512000", 1, 0},
        {"repair-with-list", "platform", false, 0, true, 2, "platform", "<absent>", "0", 3, 1},
    };
    // The recorded starts add up over the cases, so each round waits for one more than the round
    // before and takes the last.
    int startsSoFar = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The stored text is split at the colon: "abc:def" gives the channel "abc" and the
        // sub-channel "def". Without a colon the subChannel option is missing entirely.
        settings::SettingsStore().setValue(QStringLiteral("setting/channel/channel"), c.channel);
        repo->setLimitDownloadSpeed(c.limitOn);
        repo->setLimitDownloadSpeedValue(c.limitKB);
        const QString listFolder
            = Util::File::writeLocation(Util::File::kGame) + QStringLiteral("/%1").arg(kGameId);
        const QString list = listFolder + QStringLiteral("/fr_repair.txt");
        // Removed in each round, so that only the case that asks for a list finds one. An empty
        // file is enough, because here its existence decides about the repair mode and the path
        // option.
        QFile::remove(list);
        if (c.repairList) {
            ASSERT_TRUE(QDir().mkpath(listFolder));
            QFile file(list);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        std::unique_ptr<FRDownloader> engine;
        if (c.variant == 0)
            engine = std::make_unique<B27Downloader>();
        else if (c.variant == 1)
            engine = std::make_unique<B27FirstPackageDownloader>();
        else
            engine = std::make_unique<B27RepairDownloader>();
        prepare(*engine);
        ASSERT_TRUE(engine->start(true));
        const StandInStart start = starts(++startsSoFar).last();
        const QStringList &args = start.arguments;

        // The order is checked along with the names. The optional subChannel comes after
        // repairListPath, and the key path and the signature close the list.
        EXPECT_EQ(optionNames(args),
                  QString(QStringLiteral("gameid contentid subport pubport path env oversea "
                                         "targetVersion originVersion targetDLC originDLC scene "
                                         "rateLimit deviceId sysVer uid appVer channel locale "
                                         "macAddr isSSD isRepairMode repairListPath")
                          + (c.expectedSubChannel == "<absent>" ? "" : " subChannel")
                          + " secKeyPath sig")
                      .split(' '));
        EXPECT_EQ(optionValue(args, "gameid"), QString::number(kGameId));
        EXPECT_EQ(optionValue(args, "contentid"), QString::number(kContentId));
        EXPECT_EQ(optionValue(args, "subport"), "5001");
        EXPECT_EQ(optionValue(args, "pubport"), "5002");
        EXPECT_EQ(optionValue(args, "oversea"), "0");
        EXPECT_EQ(optionValue(args, "targetVersion"), "1.2.0.7");
        EXPECT_EQ(optionValue(args, "originVersion"), "1.1.0.3");
        // Empty but present: optionValue() would give "<absent>" if the option were missing.
        EXPECT_EQ(optionValue(args, "originDLC"), "");
        EXPECT_EQ(optionValue(args, "channel"), c.expectedChannel);
        EXPECT_EQ(optionValue(args, "subChannel"), c.expectedSubChannel);
        EXPECT_EQ(optionValue(args, "rateLimit"), c.expectedRate);
        EXPECT_EQ(optionValue(args, "scene"), QString::number(c.expectedScene));
        EXPECT_EQ(optionValue(args, "isRepairMode"), QString::number(c.expectedRepairMode));
        // The path is passed as Base64 of its UTF-8 bytes. Without a list the option stays on the
        // command line with an empty value.
        EXPECT_EQ(optionValue(args, "repairListPath"),
                  c.repairList ? QString::fromLatin1(list.toUtf8().toBase64()) : QString());
        EXPECT_EQ(start.workingDirectory, programFolder());
        engine->killDownloadProcess();
    }
}

TEST_F(FRDownloaderTest, DownloaderDecodesTheFolderAndTheDlcListsBack)
{
    B27Downloader engine;
    prepare(engine);
    // Contains Chinese characters, an accent and a blank, so the comparison fails if the path is
    // damaged anywhere between the engine's encoding and the downloader's own parser.
    const QString folder = path(QStringLiteral("游戏/é game"));
    ASSERT_TRUE(QDir().mkpath(folder));
    engine.setPath(folder);
    ASSERT_TRUE(engine.start(true));
    // The recorded arguments do not include the program name, but the parser is given a full
    // argument list, so a first entry is put in front of them.
    std::vector<std::string> args{"fetchrelay"};
    for (const std::string &arg : toStd(starts(1).last().arguments))
        args.push_back(arg);
    std::vector<std::string> errors;
    const fetchrelay::cmd::CmdOption option
        = fetchrelay::cmd::CmdLine(args, errors).parseCmdOption();
    EXPECT_EQ(QString::fromStdString(option.path), folder);
    ASSERT_EQ(option.targetDLCs.size(), 1u);
    EXPECT_TRUE(option.originDLCs.empty());
    EXPECT_EQ(option.gameId, kGameId);
    EXPECT_EQ(option.contentId, kContentId);
}

// ---- signing and token --------------------------------------------------------------------

TEST_F(FRDownloaderTest, TheDownloaderVerifiesTheSignedArgumentsWithTheKeyFile)
{
    B27Downloader engine;
    prepare(engine);
    ASSERT_TRUE(engine.start(true));
    const QStringList args = starts(1).last().arguments;
    // The option holds the path as Base64, so it has to be decoded before the file can be looked
    // up.
    const QString keyPath = QString::fromUtf8(
        QByteArray::fromBase64(optionValue(args, "secKeyPath").toLatin1()));
    ASSERT_TRUE(QFileInfo::exists(keyPath));
    EXPECT_EQ(QFileInfo(keyPath).absolutePath(), keyFolder());

    // The key file is opened with the client's master key in hexadecimal form, so a match proves
    // that both sides derive the same secret for it.
    const auto loaded = fetchrelay::seckey::Load(keyPath.toStdString(),
                                                 SecKey::settingsMasterKey().toHex().toStdString());
    ASSERT_FALSE(loaded.err) << loaded.err.text();
    // Verify() returns an error, so false means that the signature matches. It gets the complete
    // list as the program received it, with the key path and the signature still in it.
    EXPECT_FALSE(fetchrelay::seckey::Verify(loaded.publicKey, toStd(args)));
    EXPECT_TRUE(args.last().startsWith("--sig:"));
}

TEST_F(FRDownloaderTest, WithoutAKeyFolderTheStartIsUnsigned)
{
    ASSERT_TRUE(QDir().mkpath(downloadFolder() + QStringLiteral("/.dlstorage")));
    // An ordinary file takes the place of the key folder, so no key can be stored there. The start
    // must still succeed, with both the key path and the signature left out, which makes
    // repairListPath the last argument.
    writeFile(QStringLiteral("game/.dlstorage/seckeys"), "not a folder");
    B27Downloader engine;
    prepare(engine);
    ASSERT_TRUE(engine.start(true));
    const QStringList args = starts(1).last().arguments;
    EXPECT_EQ(optionValue(args, "secKeyPath"), "<absent>");
    EXPECT_EQ(optionValue(args, "sig"), "<absent>");
    EXPECT_TRUE(args.last().startsWith("--repairListPath:"));
}

TEST_F(FRDownloaderTest, EachStartReplacesTheKeyFileAndTheEndRemovesIt)
{
    {
        // The inner block limits the engine's life, so that the check after it sees what the
        // destructor leaves behind.
        B27FirstPackageDownloader engine;
        prepare(engine);
        ASSERT_TRUE(engine.start(true));
        starts(1);
        const QStringList first = keyFiles();
        ASSERT_EQ(first.size(), 1);
        ASSERT_TRUE(engine.start(false));
        starts(2);
        const QStringList second = keyFiles();
        ASSERT_EQ(second.size(), 1) << "the previous start's key file is removed";
        EXPECT_NE(second, first);

        reply(8, QStringLiteral("{}"));
        EXPECT_TRUE(keyFiles().isEmpty()) << "completion removes the key file";
        // Completion has already removed the key, so another start is needed to give the
        // destructor a file to remove.
        ASSERT_TRUE(engine.start(false));
        starts(3);
        EXPECT_EQ(keyFiles().size(), 1);
    }
    EXPECT_TRUE(keyFiles().isEmpty()) << "the engine's end removes the key file";
}

TEST_F(FRDownloaderTest, OnlyTheDownloaderGetsTheRelayToken)
{
    B27Downloader engine;
    prepare(engine);
    ASSERT_TRUE(engine.start(true));
    EXPECT_EQ(starts(1).last().token, QString::fromLatin1(kRelayToken));
    // The child sees the token, but the client's own environment must not contain it, or other
    // programs the client starts would inherit it.
    EXPECT_FALSE(qEnvironmentVariableIsSet("ZORVA_IPC_TOKEN"));
}

// ---- start signals ------------------------------------------------------------------------

TEST_F(FRDownloaderTest, StartSignalsFollowTheState)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy started(&engine, &AbstractDownloader::started);
    QSignalSpy paused(&engine, &AbstractDownloader::sigPaused);
    QSignalSpy resumed(&engine, &AbstractDownloader::sigResume);
    EXPECT_FALSE(engine.isStarted());

    ASSERT_TRUE(engine.start(true));
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(engine.isStarted());

    // Starting again while the job runs does not repeat started; it emits sigPaused(false).
    ASSERT_TRUE(engine.start(false)); // from state 1
    ASSERT_EQ(paused.count(), 1);
    EXPECT_FALSE(paused.at(0).at(0).toBool());

    // The type 6 reply puts the engine into its paused state, from which the next start emits
    // sigResume(true) instead.
    reply(6, progress(1000, 0.5));
    ASSERT_TRUE(engine.isPaused());
    ASSERT_TRUE(engine.start(false)); // from state 2
    ASSERT_EQ(resumed.count(), 1);
    EXPECT_TRUE(resumed.at(0).at(0).toBool());
    EXPECT_EQ(started.count(), 1);
}

// ---- replies ------------------------------------------------------------------------------

TEST_F(FRDownloaderTest, RepliesOfAnotherContentOrWithoutActionChangeNothing)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy exits(&engine, &AbstractDownloader::sigExit);
    QSignalSpy progressSpy(&engine, qOverload<int, int, QString, QString, QString, QString>(
                                        &AbstractDownloader::downloadProgress));
    // Types 8 and 4 would end the job or report progress if the content id matched; one id further
    // on they must be ignored.
    emit misc->sigDownlaodAck(kContentId + 1, 8, QStringLiteral("{}"));
    emit misc->sigDownlaodAck(kContentId + 1, 4, progress(100, 0.5));
    // These carry the right content id, but the engine has nothing to do for them: no signal, no
    // change of state and no command.
    for (int type : {1, 7, 9})
        reply(type, QStringLiteral("{}"));
    EXPECT_FALSE(engine.isStopped());
    EXPECT_EQ(progressSpy.count(), 0);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(FRDownloaderTest, FinalFailuresEndTheJobAndReachTheService)
{
    // Exit code and reply type are usually the same number; a full disk is the exception, where
    // reply 206 leaves the engine as exit code 9. The service is still told 206, so the two are
    // kept apart here.
    struct Case
    {
        const char *name;
        int type;
        QString data;
        int exitCode;
    };
    const Case cases[] = {
        {"remove-failed", 204, QStringLiteral("remove stage failed"), 204},
        {"too-old", 210, QStringLiteral("downloader too old"), 210},
        {"disk-full", 206, QStringLiteral(R"({"NeedSpaceSize":1048576})"), 9},
    };
    // The reports collected by the fixture are not cleared between the cases, so each round
    // expects one more and looks at the last.
    std::size_t reported = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        B27Downloader engine;
        prepare(engine);
        QSignalSpy exits(&engine, &AbstractDownloader::sigExit);
        ASSERT_TRUE(engine.start(true));
        reply(c.type, c.data);
        ASSERT_EQ(exits.count(), 1);
        EXPECT_EQ(exits.at(0).at(0).toInt(), c.exitCode);
        EXPECT_EQ(exits.at(0).at(2).toInt(), kGameId);
        EXPECT_EQ(exits.at(0).at(3).toInt(), kContentId);
        EXPECT_TRUE(engine.isError());
        // These failures would hit the other download type as well, so the game is not switched to
        // it; running out of restarts does switch it.
        EXPECT_FALSE(repo->forceAria2cDownloadType(kGameId));
        EXPECT_EQ(ModelProvider::getModel<MyGamesModel>()->getDownloadErrorState(kGameId),
                  c.exitCode);
        if (c.type == 206) {
            EXPECT_EQ(engine.needSpaceSize(), 1048576);
        }

        const std::vector<json> sent = reports(++reported);
        ASSERT_EQ(sent.size(), reported);
        const json &report = sent.back();
        EXPECT_EQ(report.value("code", 0), c.type);
        EXPECT_EQ(report.value("app_id", 0), kGameId);
        EXPECT_EQ(report.value("download_mode", 0), 2);
        EXPECT_EQ(report.value("scene", 0), 2);
        const QString message = QString::fromStdString(report.value("err_msg", ""));
        // The reply's text comes first and the folder is appended directly behind it, without a
        // separator.
        EXPECT_TRUE(message.startsWith(c.data + "game installed path ")) << message.toStdString();
        EXPECT_TRUE(message.contains(" remain disk size: ")) << message.toStdString();
    }
    EXPECT_EQ(events("download_mode_fallback").size(), 3u);
}

TEST_F(FRDownloaderTest, ProgressRepliesGiveThePhasesAndTheirTexts)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy head(&engine, &AbstractDownloader::sigDownloadHeadProgress);
    QSignalSpy transfer(&engine, qOverload<int, int, QString, QString, QString, QString>(
                                     &AbstractDownloader::downloadProgress));
    QSignalSpy build(&engine, &AbstractDownloader::sigBuildProgress);
    const qint64 mib = 1024 * 1024;

    // Half of 4 MiB gives 2 MiB done and 50 percent. The total is formatted from one byte more
    // than the reply states, so the expected text is built from 4 * mib + 1.
    reply(3, QString::fromUtf8(QJsonDocument(QJsonObject{{"ShowDownloadHeadSize", double(4 * mib)},
                                                         {"ShowDownloadHeadPercent", 0.5},
                                                         {"ShowDownloadHeadRateStr", "1 MB/s"}})
                                   .toJson()));
    ASSERT_EQ(head.count(), 1);
    EXPECT_EQ(head.at(0).at(1).toInt(), 50);
    EXPECT_EQ(head.at(0).at(2).toString(), Util::formatSize(2 * mib, 2));
    EXPECT_EQ(head.at(0).at(3).toString(), Util::formatSize(4 * mib + 1, 2));
    EXPECT_EQ(head.at(0).at(5).toString(),
              QCoreApplication::translate("KIV", "begin-downloading-index-file"));

    // A rate of zero does not count as a speed, so this reply moves the progress but sends no
    // download_pkg event; the next one, with 3.00 MB/s, does.
    reply(4, progress(4 * mib, 0.25, QStringLiteral("0.00 KB/s")));
    EXPECT_TRUE(events("download_pkg").empty()) << "no real speed yet";
    reply(4, progress(4 * mib, 0.5, QStringLiteral("3.00 MB/s"), QStringLiteral("generate")));
    ASSERT_EQ(transfer.count(), 2);
    EXPECT_EQ(transfer.at(1).at(1).toInt(), 50);
    EXPECT_EQ(transfer.at(1).at(3).toString(), Util::formatSize(4 * mib, 2)) << "no extra byte";
    EXPECT_EQ(transfer.at(1).at(4).toString(),
              QCoreApplication::translate("KIV", "download-file-generate"));
    // Each type 4 reply also carries build values, so two of them have already given two build
    // signals before the type 5 reply arrives.
    ASSERT_EQ(build.count(), 2);
    EXPECT_EQ(build.at(1).at(3).toString(), Util::formatSize(4 * mib + 1, 2)) << "one byte more";
    EXPECT_EQ(repo->lastDownloadProgress(kGameId), 50);

    const std::vector<json> pkg = events("download_pkg");
    ASSERT_EQ(pkg.size(), 1u) << "the first real speed";
    EXPECT_EQ(pkg[0]["fields"]["index"], 1);
    EXPECT_EQ(pkg[0]["fields"]["download_type"], 1);
    EXPECT_EQ(repo->downloadPkgIndexForBehavior(kGameId), 1);

    // A type 5 reply carries build values only. The first one marks the end of the transfer, so it
    // sends the second download_pkg event, and its total is shown without the extra byte.
    reply(5, QString::fromUtf8(QJsonDocument(QJsonObject{{"ShowBuildSize", double(2 * mib)},
                                                         {"ShowBuildPercent", 0.5}})
                                   .toJson()));
    ASSERT_EQ(build.count(), 3);
    EXPECT_EQ(build.at(2).at(3).toString(), Util::formatSize(2 * mib, 2)) << "no extra byte";
    EXPECT_EQ(build.at(2).at(5).toString(),
              QCoreApplication::translate("KIV", "game-installing-status"));
    EXPECT_EQ(events("download_pkg").size(), 2u) << "the transfer's end, with the build";
}

TEST_F(FRDownloaderTest, TwentyStalledRepliesAreReportedOnce)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy lag(&engine, &AbstractDownloader::sigDownloadProgressLag);
    // The first reply sets the highest fraction and does not count as a stall. The twenty that
    // follow do, and still nothing is reported.
    reply(4, progress(1000, 0.3));
    for (int i = 0; i < 20; ++i)
        reply(4, progress(1000, 0.3));
    EXPECT_EQ(lag.count(), 0);
    // The fraction goes down, not merely sideways: what counts is that the highest value of 0.3 is
    // not exceeded, so this is the 21st stalled reply and triggers the report.
    reply(4, progress(1000, 0.2)); // the reply after twenty without a new highest fraction
    ASSERT_EQ(lag.count(), 1);
    EXPECT_EQ(lag.at(0), (QList<QVariant>{kGameId, kContentId, 1}));
    reply(4, progress(1000, 0.4));
    for (int i = 0; i < 25; ++i)
        reply(4, progress(1000, 0.4));
    EXPECT_EQ(lag.count(), 1) << "a later stall is not reported";
    EXPECT_EQ(events("download_progress_stop").size(), 1u);
}

TEST_F(FRDownloaderTest, VerificationReportsChangesOfAtLeastATenthOfAPoint)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy verify(&engine, &AbstractDownloader::sigDownloadVerifyProgress);
    const auto verifyReply = [&](double fraction) {
        reply(11, QString::fromUtf8(
                      QJsonDocument(QJsonObject{{"ShowVerifyPercent", fraction}}).toJson()));
    };
    // 0.1 gives 10.0 and is reported. 0.1005 gives 10.05, only 0.05 more, and is skipped. 0.102
    // gives 10.2, which is 0.2 above the last reported value, so the second signal carries 10.2.
    verifyReply(0.1);
    verifyReply(0.1005);
    verifyReply(0.102);
    ASSERT_EQ(verify.count(), 2);
    EXPECT_FLOAT_EQ(verify.at(1).at(1).toFloat(), 10.2f);
    EXPECT_TRUE(repo->hasHalfDownloadVerifyFlag(kGameId));
}

TEST_F(FRDownloaderTest, PauseAndResumeReplies)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy paused(&engine, &AbstractDownloader::sigPaused);
    QSignalSpy resumed(&engine, &AbstractDownloader::sigResume);
    ASSERT_TRUE(engine.start(true));
    ASSERT_TRUE(engine.pause());

    // A pause reply that cannot be read does not pause the engine and gives no signal, but it
    // still counts as an answer.
    reply(6, QStringLiteral("not json"));
    EXPECT_FALSE(engine.isPaused());
    EXPECT_EQ(paused.count(), 0);
    // Any answer ends the retries (the engine's own 1 s timer may have sent one before it).
    const int sent = commands().count(qMakePair(1, QString()));
    // A retry still pending would send command 1 again on this tick; the count must stay the same.
    pauseTick(engine);
    EXPECT_EQ(commands().count(qMakePair(1, QString())), sent) << "the retries stopped";

    reply(6, progress(1000, 0.5));
    EXPECT_TRUE(engine.isPaused());
    ASSERT_EQ(paused.count(), 1);
    EXPECT_TRUE(paused.at(0).at(0).toBool());

    reply(2, progress(1000, 0.5));
    EXPECT_FALSE(engine.isPaused());
    ASSERT_EQ(resumed.count(), 1);
    EXPECT_TRUE(resumed.at(0).at(0).toBool());
}

TEST_F(FRDownloaderTest, UnansweredPauseSendsSevenCommandsThenGivesUp)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy paused(&engine, &AbstractDownloader::sigPaused);
    ASSERT_TRUE(engine.start(true));
    ASSERT_TRUE(engine.pause());
    // No reply comes between the ticks. After seven of them, seven pause commands have gone out in
    // all and the engine has stopped trying.
    for (int i = 0; i < 7; ++i)
        pauseTick(engine);
    EXPECT_EQ(commands().count(qMakePair(1, QString())), 7);
    ASSERT_EQ(paused.count(), 1);
    // Giving up is reported as sigPaused(false), and the job goes on: it is still started and not
    // paused.
    EXPECT_FALSE(paused.at(0).at(0).toBool());
    EXPECT_TRUE(engine.isStarted());
    EXPECT_FALSE(engine.isPaused());
}

TEST_F(FRDownloaderTest, CompletionEndsTheJobOnce)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy complete(&engine, &AbstractDownloader::downloadComplete);
    QSignalSpy handedOff(ModelProvider::getModel<GameRegularModel>().get(),
                         &GameRegularModel::sigDownloadComplete);
    ASSERT_TRUE(engine.start(true));
    // The transfer reaches its end first, as in a real job, before type 8 completes it. Command 3
    // then has to go out exactly once, and the key file is gone.
    reply(4, progress(1000, 1.0));
    reply(8, QStringLiteral("{}"));
    EXPECT_TRUE(engine.isStopped());
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(handedOff.count(), 1) << "every engine's completion reaches the game model";
    EXPECT_EQ(commands().count(qMakePair(3, QString())), 1);
    EXPECT_TRUE(keyFiles().isEmpty());
    EXPECT_EQ(events("update_merge_time").size(), 1u);
}

TEST_F(FRDownloaderTest, HeartbeatAndEventsAreAnswered)
{
    B27Downloader engine;
    prepare(engine);
    // The heartbeat is answered with command 4 even though this engine was never started; replies
    // are handled as soon as the engine is prepared.
    reply(10, QString());
    EXPECT_EQ(commands(), (QList<QPair<int, QString>>{qMakePair(4, QString())}));
    for (int type : {2001, 2002, 2003, 2004, 2005, 2006})
        reply(type, QStringLiteral("event"));
    // One md5 error gives two events, its own and another new_assemble_finish, which is why that
    // name is counted separately below.
    reply(2101, QStringLiteral(R"({"filepath":"a.pak"})"));
    for (const char *name : {"new_index_download_start", "new_index_download_finish",
                             "new_diff_download_start", "new_diff_download_finish",
                             "new_assemble_start", "new_md5_error"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(events(name).size(), 1u);
    }
    EXPECT_EQ(events("new_assemble_finish").size(), 2u) << "2006 and the md5 error";
}

// ---- restarts and liveness ----------------------------------------------------------------

TEST_F(FRDownloaderTest, RunTimeFailuresRestartTenTimesThenFallBack)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy exits(&engine, &AbstractDownloader::sigExit);
    ASSERT_TRUE(engine.start(true));
    starts(1);
    QStringList keys = keyFiles();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        // Types 100 and 101 take turns to show that both draw on the same count of ten restarts.
        reply(i % 2 ? 100 : 101, QStringLiteral("runtime"));
        const QList<StandInStart> all = starts(i + 1);
        ASSERT_EQ(all.size(), i + 1);
        // After round i there are i + 1 starts with the indices 0 to i, so i - 1 is the program
        // that the new one has replaced.
        const qint64 previous = all.at(i - 1).pid;
        EXPECT_TRUE(waitUntil([&] { return !processRuns(previous); }))
            << "the previous program is ended";
        ASSERT_EQ(keyFiles().size(), 1);
        EXPECT_NE(keyFiles(), keys) << "a new key file";
        keys = keyFiles();
    }
    EXPECT_EQ(exits.count(), 0);
    // The eleventh failure finds no restart left: the job ends with the type as its exit code, the
    // game is switched to the other download type, and the number of starts stays at 1 + 10 = 11.
    reply(100, QStringLiteral("runtime"));
    ASSERT_EQ(exits.count(), 1);
    EXPECT_EQ(exits.at(0).at(0).toInt(), 100);
    EXPECT_TRUE(repo->forceAria2cDownloadType(kGameId));
    EXPECT_EQ(startCount(), 11);
}

TEST_F(FRDownloaderTest, AGoneProgramIsRestartedTenTimesThenTheJobEnds)
{
    B27Downloader engine;
    prepare(engine);
    QSignalSpy exits(&engine, &AbstractDownloader::sigExit);
    ASSERT_TRUE(engine.start(true));
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        const qint64 pid = starts(i).last().pid;
        ::kill(pid_t(pid), SIGKILL);
        // The tick must not come before the process is really gone, or it would still find it
        // alive and do nothing.
        ASSERT_TRUE(waitUntil([&] { return !processRuns(pid); }));
        tick(engine);
        // The first ten rounds each wait for a new start, since it may come only after tick() has
        // returned. In round 11 there is nothing to wait for; the end of the job is checked after
        // the loop.
        if (i <= 10) {
            ASSERT_TRUE(waitUntil([&] { return startCount() == i + 1; }));
        }
    }
    ASSERT_TRUE(waitUntil([&] { return exits.count() == 1; }));
    EXPECT_EQ(exits.at(0).at(0).toInt(), 1001);
    EXPECT_TRUE(repo->forceAria2cDownloadType(kGameId));
    EXPECT_EQ(startCount(), 11);
}

TEST_F(FRDownloaderTest, AfterStopTheLivenessCheckStartsNothing)
{
    B27FirstPackageDownloader engine;
    prepare(engine);
    ASSERT_TRUE(engine.start(true));
    const qint64 pid = starts(1).last().pid;
    engine.stop();
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !processRuns(pid); }));
    // The capture begins after the stop and the kill, so it sees only what the two ticks write.
    LogCapture log;
    tick(engine);
    tick(engine);
    // The log line belongs to the step before a restart. Its absence shows that a stopped engine
    // leaves the tick early, so no restart can follow later.
    EXPECT_FALSE(log.contains("check network status"));
    EXPECT_EQ(startCount(), 1);
}

class FRUnresolvableHostTest : public FREngineTest
{
protected:
    // A label in a host name may have at most 63 characters, so one of 64 cannot be resolved on
    // any machine. The test thus gets its offline case without depending on the network around it.
    FRUnresolvableHostTest() { apiHost = QString(64, QLatin1Char('a')) + ".example:443"; }
};

TEST_F(FRUnresolvableHostTest, AGoneProgramIsNeitherRestartedNorCountedOffline)
{
    B27Downloader engine;
    prepare(engine);
    ASSERT_TRUE(engine.start(true));
    const qint64 pid = starts(1).last().pid;
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !processRuns(pid); }));
    LogCapture log;
    tick(engine);
    // The check ends after the tick has returned, so the log is polled for its result. Only then
    // does the count of one start mean that the restart was held back.
    ASSERT_TRUE(waitUntil([&] { return log.contains("check network status:offline"); }));
    EXPECT_EQ(startCount(), 1);
}

// ---- ending -------------------------------------------------------------------------------

TEST_F(FRDownloaderTest, HardStopEndsOrCancelsByVariant)
{
    struct Case
    {
        const char *name;
        // A function rather than an engine, so that each engine is made within its own round and
        // destroyed at the end of it.
        std::function<std::unique_ptr<FRDownloader>()> make;
        bool ends;
        int pkgType;
    };
    const Case cases[] = {
        {"update", [] { return std::make_unique<B27Downloader>(); }, true, 1},
        {"first-install", [] { return std::make_unique<B27FirstPackageDownloader>(); }, false, 0},
        {"repair", [] { return std::make_unique<B27RepairDownloader>(); }, false, 2},
    };
    int started = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the events of the earlier cases, so that the last download_pkg event below belongs
        // to this variant.
        requests->clear();
        const std::unique_ptr<FRDownloader> engine = c.make();
        prepare(*engine);
        ASSERT_TRUE(engine->start(true));
        const qint64 pid = starts(++started).last().pid;
        // Gives the engine a real speed and so the first download_pkg event; the hard stop has to
        // send at least one more.
        reply(4, progress(1000, 0.5));
        engine->killDownloadProcess();
        // An update ends its program outright and sends no command. The other two ask it to cancel
        // with command 3 and leave the process running, which is why it is still alive at the
        // check.
        if (c.ends) {
            EXPECT_TRUE(waitUntil([&] { return !processRuns(pid); }));
            EXPECT_TRUE(commands().isEmpty());
        } else {
            EXPECT_EQ(commands(), (QList<QPair<int, QString>>{qMakePair(3, QString())}));
            EXPECT_TRUE(processRuns(pid));
        }
        const std::vector<json> pkg = events("download_pkg");
        ASSERT_GE(pkg.size(), 2u);
        EXPECT_EQ(pkg.back()["fields"]["download_type"], c.pkgType);
        // The size done so far, not the full size: 1000 * 0.5 = 500.
        EXPECT_EQ(pkg.back()["fields"]["package_size"], 500);
    }
}

// The program the engine started has ended and its id went to another program: the engine
// never signals that one.
TEST_F(FRDownloaderTest, APidRunningAnotherProgramIsNeverSignalled)
{
    QProcess other; // the program that took over the id
    other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(other.waitForStarted(30000));
    const qint64 pid = other.processId();
    auto starter = std::make_shared<platform::ScriptedChildStarter>();
    // The engine is told that it started a child with the id of the foreign process, and that this
    // child has already ended.
    starter->script({pid, 0, platform::ExitStatus{}}); // the started child reports it has ended
    platform::ChildStarter::setInstance(starter);

    B27Downloader engine;
    prepare(engine);
    ASSERT_TRUE(engine.start(true));
    engine.killDownloadProcess();
    // The starter is shared by the whole process, so it is reset as soon as the engine has used it
    // and before any check can leave the test.
    platform::ChildStarter::setInstance(nullptr);

    // If the engine had signalled the id without noticing that its own child had ended, the
    // foreign program would be gone here. The test ends that program itself afterwards.
    EXPECT_TRUE(processRuns(pid));
    other.kill();
    other.waitForFinished(30000);
}
