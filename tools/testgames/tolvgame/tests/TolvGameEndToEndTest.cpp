// The account and payment library as a game uses it: tolvgame, linked with libtolv.so, against
// the local server's account-and-payment role, run twice on one data folder.
#include "DevServer.h"
#include "LogRecords.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kDeadlineMs = 60000; // a hang guard, never a wait for an event

// tolvgame in its own process: commands in, JSON lines out.
class GameProcess
{
public:
    GameProcess(const QProcessEnvironment &environment, const QStringList &arguments)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TOLVGAME_PROGRAM), arguments);
    }
    ~GameProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool started() { return m_process.waitForStarted(); }
    void send(const QByteArray &command)
    {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(kDeadlineMs);
    }

    // The first line from `from` on that satisfies `match`; an empty object (and a failure) when
    // the game ends or the guard runs out first. Lines before it stay readable in lines().
    QJsonObject waitFor(const std::function<bool(const QJsonObject &)> &match, int *index = nullptr)
    {
        for (int i = m_next;; ++i) {
            while (i >= int(m_lines.size())) {
                if (!readLine()) {
                    ADD_FAILURE() << "the game ended or hung before the expected line";
                    return {};
                }
            }
            if (match(m_lines[i])) {
                m_next = i + 1;
                if (index)
                    *index = i;
                return m_lines[i];
            }
        }
    }
    QJsonObject waitForSlot(int slot, int *index = nullptr)
    {
        return waitFor([slot](const QJsonObject &line) { return line.value("slot") == slot; },
                       index);
    }

    const std::vector<QJsonObject> &lines() const { return m_lines; }

    // Closes standard input after the last command and waits for the exit.
    bool finished()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kDeadlineMs))
            return false;
        while (readLine()) {
        }
        return m_process.exitStatus() == QProcess::NormalExit;
    }
    int exitCode() const { return m_process.exitCode(); }

private:
    bool readLine()
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning
                || !m_process.waitForReadyRead(kDeadlineMs))
                return false;
        }
        m_lines.push_back(QJsonDocument::fromJson(m_process.readLine()).object());
        return true;
    }

    QProcess m_process;
    std::vector<QJsonObject> m_lines;
    int m_next = 0;
};

QJsonArray args(const QJsonObject &line)
{
    return line.value("args").toArray();
}

class TolvGameEndToEndTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns,tolv")}))
            << server.errorString().toStdString();
        server.writeTolvConfig(path("tolv.json"));
        ASSERT_TRUE(QDir().mkpath(path("data")));
        environment.insert("TOLV_CONFIG_FILE", path("tolv.json"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }

    std::unique_ptr<GameProcess> startGame()
    {
        auto game = std::make_unique<GameProcess>(
            environment, QStringList{"--game-id", "12", "--billing-game-id", "jf_sample_12",
                                     "--hook-file", path("hook.log")});
        EXPECT_TRUE(game->started());
        game->send("option tolv_option_data_path text " + path("data").toUtf8() + "/");
        game->send("option tolv_option_plog_level int 16");
        return game;
    }

    int callCount(const QString &route)
    {
        int count = 0;
        for (const QJsonValue &call : server.command({{"cmd", "tolv.calls"}})["calls"].toArray())
            count += call.toObject()["route"].toString() == route;
        return count;
    }
    // The role has answered `route` `count` times (false once the hang guard runs out).
    bool waitForCall(const QString &route, int count)
    {
        QElapsedTimer guard;
        guard.start();
        while (callCount(route) < count) {
            if (guard.hasExpired(kDeadlineMs))
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Every secret of the run, for the search of the log files.
    QStringList secrets;

    void expectNoSecretIn(const QByteArray &text, const char *what) const
    {
        for (const QString &secret : secrets)
            EXPECT_FALSE(text.contains(secret.toUtf8()))
                << what << " holds " << secret.toStdString();
    }

    DevServer server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(TolvGameEndToEndTest, SignsInPaysAndSignsInAgainWithTheRememberedToken)
{
    const QString password = QStringLiteral("player-one-pass");
    const QString order
        = server.command({{"cmd", "tolv.order"}, {"user_id", "1001"}}).value("order_id").toString();
    ASSERT_FALSE(order.isEmpty());
    QString uid;
    {
        const auto game = startGame();
        game->send("init");
        EXPECT_EQ(game->waitFor([](const QJsonObject &l) { return l.contains("init"); })["init"],
                  1);
        const QJsonObject skin = game->waitFor(
            [](const QJsonObject &l) { return l["slot"] == 25 && args(l)[0] == "load_skin"; });
        EXPECT_TRUE(skin["gameThread"].toBool());

        game->send("rsakey");
        EXPECT_TRUE(args(game->waitForSlot(14))[0].toString().contains("RSA PUBLIC KEY"));

        game->send("pay " + order.toUtf8() + " orlimar");
        EXPECT_EQ(args(game->waitForSlot(3)), (QJsonArray{1, QJsonValue::Null}))
            << "no payment before a login";

        game->send("pelvlogin player@example.org " + password.toUtf8());
        int direct = -1, login = -1;
        EXPECT_EQ(args(game->waitForSlot(18, &direct)), (QJsonArray{0, ""}));
        const QJsonArray finished = args(game->waitForSlot(1, &login));
        EXPECT_LT(direct, login) << "the direct report comes first";
        ASSERT_EQ(finished[0], 0);
        const QJsonObject info = finished[1].toObject();
        uid = info["uid"].toString();
        EXPECT_EQ(uid, "1001");
        EXPECT_EQ(info["deviceId"].toString().isEmpty(), false);
        EXPECT_EQ(info["loginMode"], 0);
        EXPECT_EQ(info["uiLessLogin"], 1);
        EXPECT_EQ(info["rememberAccount"], 1);
        secrets << password << info["token"].toString();

        game->send("ticket");
        const QJsonArray ticket = args(game->waitForSlot(5));
        EXPECT_EQ(ticket[0], 0);
        EXPECT_EQ(ticket[2], "success");
        secrets << ticket[1].toString();

        // The QR-code window of an order paid outside: the role sees the creation, the image and
        // a poll; control marks the order paid with its serial number.
        game->send("pay " + order.toUtf8() + " alipay");
        for (const char *route : {"api/qrcode/create_external_pay", "api/qrcode/external_image",
                                  "api/qrcode/query_external"}) {
            ASSERT_TRUE(waitForCall(route, 1)) << route;
        }
        // Its poll waits at the role for a change of the code.
        ASSERT_TRUE(server.command({{"cmd", "tolv.wait_held"}})["ok"].toBool());
        const QString uuid = "external:1001:" + order;
        server.command({{"cmd", "tolv.qrcode_pay"}, {"uuid", uuid}, {"sn", "SN-E2E"}});
        server.command({{"cmd", "tolv.qrcode"}, {"uuid", uuid}, {"action", "confirm"}});
        // The scan changes the code: the waiting poll is answered, with the paid order.
        server.command({{"cmd", "tolv.qrcode"}, {"uuid", uuid}, {"action", "scan"}});
        // The window's last hop, from its poll thread to the game thread, has no outside sign.
        game->send("pump 20");
        game->send("closepay");
        const QJsonArray paid = args(game->waitForSlot(3));
        EXPECT_EQ(paid[0], 0);
        EXPECT_EQ(paid[1].toObject()["externalOrderSn"], "SN-E2E");

        game->send("logout");
        EXPECT_EQ(args(game->waitForSlot(2)), (QJsonArray{uid}));
        game->send("release");
        game->send("quit");
        ASSERT_TRUE(game->finished());
        EXPECT_EQ(game->exitCode(), 0);
        for (const QJsonObject &line : game->lines()) {
            if (line.contains("slot")) {
                EXPECT_TRUE(line["gameThread"].toBool()) << QJsonDocument(line).toJson().data();
            }
        }
    }
    QFile hook(path("hook.log"));
    ASSERT_TRUE(hook.open(QIODevice::ReadOnly));
    expectNoSecretIn(hook.readAll(), "the hook file");
    QFile config(path("tolv.json"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const std::string key
        = QJsonDocument::fromJson(config.readAll())["tolv/log/key"].toString().toStdString();
    std::string deciphered;
    for (const std::string &line : readLogFile(path("data/12-tolv2.log").toStdString(), key))
        deciphered += line;
    EXPECT_FALSE(deciphered.empty()) << "the log deciphers with the configured key";
    expectNoSecretIn(QByteArray::fromStdString(deciphered), "the deciphered log");

    const auto game = startGame();
    game->send("init");
    game->waitFor([](const QJsonObject &l) { return l.contains("init"); });
    game->send("tokenlogin " + uid.toUtf8());
    int direct = -1, login = -1;
    EXPECT_EQ(args(game->waitForSlot(21, &direct)), (QJsonArray{0, ""}));
    const QJsonArray again = args(game->waitForSlot(1, &login));
    EXPECT_LT(direct, login);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[1].toObject()["uid"], uid) << "the account survived in the keyed database";
    EXPECT_EQ(again[1].toObject()["loginMode"], 3);
    game->send("release");
    game->send("quit");
    ASSERT_TRUE(game->finished());
    EXPECT_EQ(game->exitCode(), 0);
}

} // namespace
