// The wall time of the account library's `init` on the game's thread, and its two costly steps:
// the keyed database's open and the web-view probe. Each figure is the median of fresh
// processes, so every run pays what a game's start pays (the library's application object,
// the first database open, the first web view):
//   - init as a game calls it, through the published header;
//   - init without the probe (the outer-browser option 1), without the database (the delay-init
//     option), and without both: the steps' shares are the differences;
//   - side by side, LocalDb::Open alone (one open of `tolv_localdb` in a fresh process) and one
//     Qt WebEngine page created and destroyed alone.
//
//   tolv_init [runs]      (default 9)
#include "WebEngineTrust.h"
#include "tolv_interface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The game's callback object: the figure needs none of the results.
class SilentGame : public Tolv::ApiCallBack
{
public:
    void onReserved() override {}
    void onLoginFinish(int, const Tolv::LoginFinishInfo *) override {}
    void onLogout(const char *) override {}
    void onPayFinish(int, const Tolv::PayFinishInfo *) override {}
    void onSubscriptionInfo(int) override {}
    void onUserTicket(int, const char *, const char *) override {}
    void onPelvLoginTicket(int, const char *, const char *) override {}
    void onRealnameResult(int) override {}
    void onAasNotify() override {}
    void onAasForceLogout() override {}
    void onAasStatus(bool, int) override {}
    void onUserInfoUpdated() override {}
    void onCheckEnterFinish(bool, int) override {}
    void onBindMobileFinish(int, int) override {}
    void onRsaKeyGenerated(const char *) override {}
    void onUserCenterClose(int) override {}
    void onStorePurchaseResult(bool, const char *) override {}
    void onStorePurchaseWindowClosed() override {}
    void onUILessPelvLoginResult(int, const char *) override {}
    void onUILessMobileLoginResult(int, int, const char *, bool) override {}
    void onUILessQrCodeLoginResult(int, int, const char *) override {}
    void onUILessTokenLoginResult(int, const char *) override {}
    void onTicketLoginResult(int, const char *) override {}
    void onUILessUidLoginResult(int, const char *) override {}
    void onAasRuleDetailsClosed(int) override {}
    void onMCountRecord(const char *, const char *, bool, bool) override {}
    void onFaceDetectResult(const char *, const char *) override {}
    void onNotify(int, const char *) override {}
    void onRepairResult(int, int, const char *) override {}
    void getGameConfigValue(const char *, char *buffer, unsigned size) override
    {
        if (buffer && size > 0)
            buffer[0] = '\0';
    }
};

// Child: one init in this process, with or without the probe and the database; prints the
// milliseconds.
int RunInit(const char *data, bool probe, bool database)
{
    Tolv::CTolv_Interface::SetOption("tolv_option_data_path", data);
    const int outerBrowser = 1;
    if (!probe)
        Tolv::CTolv_Interface::SetOption("tolv_option_web_verify_is_outer_browser_open",
                                         &outerBrowser);
    const bool delay = true;
    if (!database)
        Tolv::CTolv_Interface::SetOption("tolv_option_delay_init_device", &delay);
    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    SilentGame game;
    QElapsedTimer timer;
    timer.start();
    const int result = facade->init("bench", "bench-device", "orlimar", "", "jf", &game, 0);
    const double ms = timer.nsecsElapsed() / 1e6;
    Tolv::CTolv_Interface::Release_Interface();
    if (result != 1) {
        std::fprintf(stderr, "init failed\n");
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}

// Child: one WebEngine page created and destroyed; prints the milliseconds.
int RunPage(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    WebEngineTrust::prepareHeadlessEngine(); // as the library's web views do
    QElapsedTimer timer;
    timer.start();
    delete new QWebEnginePage;
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs `program` with `arguments` and reads a figure from its output; negative when it failed.
double Figure(const QString &program, const QStringList &arguments,
              const QRegularExpression &pattern)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(process.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

struct Row
{
    const char *name;
    QString program;
    QStringList arguments;
    QRegularExpression pattern;
    double scale; // to milliseconds
    double median = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        if (mode == "page")
            return RunPage(argc, argv);
        if (argc < 4)
            return 2;
        return RunInit(argv[3], mode == "init" || mode == "no-db",
                       mode == "init" || mode == "no-probe");
    }

    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const QString self = QCoreApplication::applicationFilePath();
    const QRegularExpression number(QStringLiteral("^([0-9.]+)"));
    std::vector<Row> rows = {
        {"init", self, {"--child", "init"}, number, 1},
        {"init without the probe", self, {"--child", "no-probe"}, number, 1},
        {"init without the database", self, {"--child", "no-db"}, number, 1},
        {"init without both", self, {"--child", "core"}, number, 1},
        {"LocalDb::Open alone",
         QStringLiteral(TOLV_LOCALDB_PROGRAM),
         {"1", "1"},
         QRegularExpression(QStringLiteral("LocalDb::Open[^:]*: ([0-9.]+) us")),
         1e-3},
        {"WebEngine page alone", self, {"--child", "page"}, number, 1},
    };
    for (Row &row : rows) {
        std::vector<double> figures;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir data;
            QStringList arguments = row.arguments;
            if (row.program == self && row.arguments.last() != QLatin1String("page"))
                arguments << data.path() + QLatin1Char('/');
            const double figure = Figure(row.program, arguments, row.pattern);
            if (figure < 0) {
                std::fprintf(stderr, "%s: a run failed\n", row.name);
                return 1;
            }
            figures.push_back(figure * row.scale);
        }
        row.median = Median(figures);
    }
    std::printf("median of %d fresh processes, ms:\n", runs);
    for (const Row &row : rows)
        std::printf("  %-28s %9.1f\n", row.name, row.median);
    std::printf("  %-28s %9.1f\n", "probe's share", rows[0].median - rows[1].median);
    std::printf("  %-28s %9.1f\n", "database's share", rows[0].median - rows[2].median);
    return 0;
}
