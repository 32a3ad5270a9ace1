// The account and payment library as a game uses it: tolvgame, linked with libtolv.so, against
// the local server's account-and-payment role: window-less and run twice on one data folder, and
// on a virtual display where a player signs in through the login window and pays at the cashier.
#include "DevServer.h"
#include "LogRecords.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "SaveShot.h"
#include "VirtualDisplay.h"
#include "VirtualPlayer.h"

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
    qint64 pid() const { return m_process.processId(); }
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

    // `extra`: more of the game's options.
    std::unique_ptr<GameProcess> startGame(const QStringList &extra = {})
    {
        auto game = std::make_unique<GameProcess>(
            environment, QStringList{"--game-id", "12", "--billing-game-id", "jf_sample_12",
                                     "--hook-file", path("hook.log")}
                             + extra);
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

    // Logs `uid` out, releases the library and quits: the game ends normally, and every slot
    // came on its thread.
    static void signOutAndQuit(GameProcess &game, const QString &uid)
    {
        game.send("logout");
        EXPECT_EQ(args(game.waitForSlot(2)), (QJsonArray{uid}));
        game.send("release");
        game.send("quit");
        ASSERT_TRUE(game.finished());
        EXPECT_EQ(game.exitCode(), 0);
        for (const QJsonObject &line : game.lines()) {
            if (line.contains("slot")) {
                EXPECT_TRUE(line["gameThread"].toBool()) << QJsonDocument(line).toJson().data();
            }
        }
    }
    void expectNoSecretInTheHookFile()
    {
        QFile hook(path("hook.log"));
        ASSERT_TRUE(hook.open(QIODevice::ReadOnly));
        expectNoSecretIn(hook.readAll(), "the hook file");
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

        ASSERT_NO_FATAL_FAILURE(signOutAndQuit(*game, uid));
    }
    ASSERT_NO_FATAL_FAILURE(expectNoSecretInTheHookFile());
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

// The game on a virtual display of its own, where the player's mouse and keyboard reach it
// through the X server.
class TolvGameOnADisplayTest : public TolvGameEndToEndTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.ready());
        ASSERT_NO_FATAL_FAILURE(TolvGameEndToEndTest::SetUp());
        environment.insert("DISPLAY", QString::fromStdString(display.name()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_FONT_DPI", "96");
        environment.insert("QT_SCALE_FACTOR", "1");
        ASSERT_TRUE(player.ready()) << "the virtual display offers XTEST";
    }

    // The window of the game titled `title` and `size` large, once it shows.
    VirtualPlayer::Window waitForWindow(GameProcess &game, const QString &title, QSize size)
    {
        const VirtualPlayer::Window window
            = WaitForWindow(player, game.pid(), [&](const VirtualPlayer::Window &shown) {
                  return shown.title == title && shown.geometry.size() == size;
              });
        if (!window.id) {
            std::string shown;
            for (const VirtualPlayer::Window &other : player.windowsOf(game.pid()))
                shown += " '" + other.title.toStdString() + "' "
                         + std::to_string(other.geometry.width()) + "x"
                         + std::to_string(other.geometry.height());
            ADD_FAILURE() << "'" << title.toStdString() << "' never showed; shown:" << shown;
        }
        return window;
    }
    void click(const VirtualPlayer::Window &window, QPoint at)
    {
        player.click(window.geometry.topLeft() + at);
    }
    void clickAndType(const VirtualPlayer::Window &window, QPoint at, const QString &text)
    {
        click(window, at);
        EXPECT_TRUE(player.type(text)) << text.toStdString();
    }
    // Waits until the window's pixel at `at` satisfies `wanted` (false once the hang guard runs
    // out): what the player sees changes without an event of the server's.
    bool waitForPixel(const VirtualPlayer::Window &window, QPoint at,
                      const std::function<bool(QRgb)> &wanted)
    {
        QElapsedTimer guard;
        guard.start();
        while (!guard.hasExpired(kDeadlineMs)) {
            const QImage pixel = player.look(QRect(window.geometry.topLeft() + at, QSize(1, 1)));
            if (!pixel.isNull() && wanted(pixel.pixel(0, 0)))
                return true;
        }
        return false;
    }
    // The game's first analytics record (slot 25) named `key` whose data holds `part`.
    static bool waitForRecord(GameProcess &game, const char *key, const char *part)
    {
        return !game.waitFor([&](const QJsonObject &line) {
                        return line["slot"] == 25 && args(line)[0] == key
                               && args(line)[1].toString().contains(QLatin1String(part));
                    }).isEmpty();
    }
    // The window's picture for review.
    void shot(const VirtualPlayer::Window &window, const QString &name)
    {
        EXPECT_TRUE(saveShot(player.look(window.geometry), name));
    }

    VirtualDisplay display{QSize(1280, 800)};
    VirtualPlayer player{display.name()};
};

// Where the player clicks, in the windows' own pixels at 100 %: the login window's account page
// and the cashier's points page with its password overlay.
constexpr QSize kLoginWindow(360, 480);
constexpr QPoint kAccountEdit(180, 136);
constexpr QPoint kPasswordEdit(180, 188);
constexpr QPoint kAgreement(38, 342);
constexpr QPoint kLoginButton(180, 292);
constexpr QPoint kPayNow(100, 436);
constexpr QPoint kPayPassword(320, 186);
constexpr QPoint kPasswordConfirm(431, 462);
constexpr QPoint kCashierClose(620, 20);
constexpr QPoint kUnderTheMask(60, 570);

// The primary buttons' colour.
bool isOrange(QRgb colour)
{
    return qRed(colour) > 200 && qBlue(colour) < 100;
}

TEST_F(TolvGameOnADisplayTest, SignsInThroughTheLoginWindowPaysAtTheCashierAndEntersTheGame)
{
    static constexpr char kAasKey[] = "aas-sign-key-0123456789abcdefghi";
    server.command({{"cmd", "tolv.aas_key"}, {"key", kAasKey}});
    // A player of the maker's own account system, who pays at the cashier and whose play time
    // the anti-addiction service counts.
    server.command({{"cmd", "tolv.user"},
                    {"user_id", "1001"},
                    {"login_channel", "orlimar"},
                    {"need_aas", true}});
    server.command({{"cmd", "tolv.config"},
                    {"name", "pc_config"},
                    {"value", QJsonObject{{"pay_cashier_type", 3}}},
                    {"merge", true}});
    const QString order = server.command({{"cmd", "tolv.order"}, {"user_id", "1001"}})
                              .value("order_id")
                              .toString();
    ASSERT_FALSE(order.isEmpty());
    // Points without a second factor: the pay password alone.
    server.command({{"cmd", "tolv.order_shape"},
                    {"order_id", order},
                    {"init", QJsonObject{{"default_pay_method", "ecard"},
                                         {"is_allow_one_step_payment", 0}}},
                    {"apply", QJsonObject{{"need_to_verify", false}}}});

    const auto game = startGame({"--window", "1024x768"});
    ASSERT_NE(waitForWindow(*game, "tolvgame", QSize(1024, 768)).id, 0u);
    game->send("option tolv_option_disable_mobile_login_guide_after_checkenter int 1");
    game->send("init");
    ASSERT_EQ(game->waitFor([](const QJsonObject &l) { return l.contains("init"); })["init"], 1);
    game->send("initaas " + QByteArray(kAasKey) + " " + server.httpsUrl("/aas/").toUtf8() + " "
               + server.httpsUrl("/aas_rule/").toUtf8());

    game->send("login");
    const VirtualPlayer::Window login = waitForWindow(*game, "登录", kLoginWindow);
    ASSERT_NE(login.id, 0u);
    // The window is drawn once its login button is.
    ASSERT_TRUE(waitForPixel(login, kLoginButton, isOrange));
    shot(login, "login_window");
    clickAndType(login, kAccountEdit, "player@example.org");
    clickAndType(login, kPasswordEdit, "player-one-pass");
    click(login, kAgreement);
    click(login, kLoginButton);
    const QJsonArray finished = args(game->waitForSlot(1));
    ASSERT_EQ(finished[0], 0) << "the window's sign-in";
    const QJsonObject info = finished[1].toObject();
    EXPECT_EQ(info["uid"], "1001");
    EXPECT_EQ(info["loginMode"], 0);
    EXPECT_EQ(info["uiLessLogin"], 0);
    secrets << "player-one-pass" << info["token"].toString();

    game->send("checkenter sn-e2e 1001 player");
    EXPECT_EQ(args(game->waitForSlot(12)), (QJsonArray{true, 0}));
    game->send("roleenter sn-e2e 1001 player role-1 7");
    EXPECT_EQ(args(game->waitForSlot(10)), (QJsonArray{true, 5400}))
        << "the service's play time of the day";
    const QJsonObject aas = server.command({{"cmd", "tolv.aas_state"}, {"sdkuid", "1001"}});
    EXPECT_EQ(aas["checks"], 1);
    EXPECT_EQ(aas["enters"], 1);
    EXPECT_TRUE(server.command({{"cmd", "tolv.aas_failures"}})["failures"].toArray().isEmpty())
        << "every report was signed with the key";

    game->send("pay " + order.toUtf8() + " orlimar");
    const VirtualPlayer::Window cashier = waitForWindow(*game, "TOLV_PAY", QSize(640, 600));
    ASSERT_NE(cashier.id, 0u);
    ASSERT_TRUE(waitForRecord(*game, "order_change_paymethod", "ecard")) << "the points page";
    ASSERT_TRUE(waitForPixel(cashier, kPayNow, isOrange));
    shot(cashier, "cashier_points");
    click(cashier, kPayNow);
    // The password overlay's mask darkens the page around it.
    ASSERT_TRUE(waitForPixel(cashier, kUnderTheMask, [](QRgb c) { return qGray(c) < 160; }));
    shot(cashier, "cashier_password");
    clickAndType(cashier, kPayPassword, "pay-1234");
    secrets << "pay-1234";
    click(cashier, kPasswordConfirm);
    ASSERT_TRUE(waitForRecord(*game, "page", "_pay_success"));
    click(cashier, kCashierClose);
    EXPECT_EQ(args(game->waitForSlot(3))[0], 0) << "paid with points";
    const QJsonObject balances = server.command({{"cmd", "tolv.balance"}, {"user_id", "1001"}});
    EXPECT_EQ(balances["balances"].toObject()["ecard"], 10000 - 600);

    game->send("rolequit");
    ASSERT_NO_FATAL_FAILURE(signOutAndQuit(*game, "1001"));
    ASSERT_NO_FATAL_FAILURE(expectNoSecretInTheHookFile());
}

} // namespace
