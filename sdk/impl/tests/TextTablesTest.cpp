// The library's text tables: the local copy, the built-in table and the translation service's
// newer one, against the account-and-payment role's translation host.
#include "RequestHarness.h"
#include "encoding.h"
#include "text_tables.h"
#include "tolv_interface.h"
#include "tolv_text_translator.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Its one zh-cn text differs from the built-in 不再提醒, so a single translation tells which table is
// in use.
constexpr char kTable[] = R"({"zh-cn": {"no_more_remind": "别再提醒"}, "zh-tw": {}})";
constexpr char kTableFile[] = "/tolv/i18n/translation.json";

// The version is a raw byte, not a digit: localFile(5, text) starts with the byte 5, and the
// Base64 text follows without a separator.
std::string localFile(char version, const std::string &base64Text)
{
    return std::string(1, version) + base64Text;
}

std::string base64(const std::string &bytes)
{
    std::string text;
    qbase::Base64Encode(bytes, text);
    return text;
}

} // namespace

TEST(TextTablesRulesTest, OnlyHttpsHostsUnderTheMakersDomainServeTheTable)
{
    struct Row
    {
        const char *url;
        bool allowed;
    } const rows[] = {
        {"https://i18n.localhost:8443/tolv/i18n/translation.json", true},
        {"https://a.b.LocalHost/t.json", true},
        {"https://127.0.0.1:8443?x.localhost", false},
        {"https://127.0.0.1:8443#.localhost", false},
        {"https://127.0.0.1:8443/x.localhost", false},
        {"http://i18n.localhost/t.json", false},
        {"https://localhost/t.json", false},
        {"https://evillocalhost/t.json", false},
        {"https://i18n.localhost@evil.example/t.json", false},
        {"https://i18n.localhost.evil.example/t.json", false},
        {"i18n.localhost/t.json", false},
        {"", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(IsMakerDownloadUrl(row.url, "localhost"), row.allowed) << row.url;
    // An empty domain must match no host, although a plain suffix comparison with an empty string
    // would match them all.
    EXPECT_FALSE(IsMakerDownloadUrl("https://i18n.localhost/t.json", ""));
}

TEST(TextTablesRulesTest, TheServicesHashIsComparedWithoutRegardToCase)
{
    EXPECT_EQ(TextTableHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    // TextTableHash writes small letters; without the tolerance a service answering in capitals
    // would make an unchanged table look new at each start.
    EXPECT_TRUE(IsSameTextTable("", "D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_FALSE(IsSameTextTable("x", "d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(EncodeLocalTextFile(kTable), localFile(5, base64(kTable)));
}

TEST(TextTablesRulesTest, TheLocalFileIsUsedOnlyWhenItIsOfThisVersionAndUsable)
{
    // The row names the file's bytes, whether its text must win over the built-in one, and a part
    // of the log line that tells why.
    struct Row
    {
        const char *name;
        std::string file;
        bool localUsed;
        const char *line;
    } const rows[] = {
        {"version 5", localFile(5, base64(kTable)), true,
         "current sdk i18n version: 5, local i18n file version: 5"},
        {"version 4", localFile(4, base64(kTable)), false,
         "current sdk i18n version: 5, local i18n file version: 4"},
        {"no file", std::string(), false, "current sdk i18n version: 5, local i18n file no exist"},
        {"bad Base64", localFile(5, "no base64!"), false, "i18n local file init failed"},
        {"bad JSON", localFile(5, base64("{not json")), false, "i18n local file init failed"},
    };
    LogPipe log(16);
    for (const Row &row : rows) {
        // Drops the lines of the row before, so that the line found below belongs to this row.
        log.lines();
        TolvTextTranslator translator;
        // The language is given in capitals while the table's key is zh-cn, so the lookup has to
        // ignore case too. A result without a value means the file was refused.
        const std::optional<std::string> table = LoadTextTables(translator, u"ZH-CN", row.file);
        EXPECT_EQ(table.has_value(), row.localUsed) << row.name;
        // A refused file still leaves a working translator, which then answers from the built-in
        // table.
        EXPECT_EQ(translator.Translate(u"no_more_remind", false),
                  row.localUsed ? u"别再提醒" : u"不再提醒")
            << row.name;
        const std::vector<std::string> lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string &l) { return l.find(row.line) != std::string::npos; }))
            << row.name;
    }
}

namespace {
// Global because the receiver is a plain function pointer and can carry no state of its own.
std::vector<std::string> g_handedOver;
void ReceiveTable(const char *text, unsigned long long length)
{
    g_handedOver.emplace_back(text, std::size_t(length));
}
} // namespace

// Runs the core against a local server with the translation role. A test sets the served table
// with serve(), starts a run with init(), and judges it by the log lines, the stored file and the
// count of requests.
class TextTablesTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("httpdns,tolv")));
        const int level = 16;
        core.SetOption("tolv_option_plog_level", &level);
        core.SetLogHook(&recordLogLine);
        clearLoggedLines();
    }

    // The release forgets the data folder, so each run names it again.
    bool init()
    {
        core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
        return core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, &game, 0);
    }
    QString localPath() const { return path("data/12-lang.lang"); }
    // A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
    // plainly.
    QByteArray localBytes() const
    {
        QFile file(localPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void serve(const QString &text, const QString &url = {})
    {
        QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("tolv.translation")},
                            {QStringLiteral("text"), text}};
        // Without a url the key is left out of the command, and the role offers the table at its
        // own address.
        if (!url.isEmpty())
            message.insert(QStringLiteral("url"), url);
        server.command(message);
    }
    bool waitForLine(const std::string &text)
    {
        return pump([&] { return logged(text); });
    }
};

TEST_F(TextTablesTest, ANewerTableIsStoredAndReplacesTheTextsOfOpenWindows)
{
    // Set before init, which starts the check for a newer table.
    serve(QString::fromUtf8(kTable));
    Tolv_DuiLib::ITextTranslator *before = core.GetTranslator(); // as a window opened earlier holds it
    ASSERT_TRUE(init());
    ASSERT_TRUE(pump([&] { return before->Translate(u"no_more_remind", false) == u"别再提醒"; }));
    // The texts change inside the same object; a new one would leave windows that hold the old
    // pointer with stale texts.
    EXPECT_EQ(core.GetTranslator(), before);
    // The stored form is the one LoadTextTables accepts: version byte 5, then the served JSON in
    // Base64.
    EXPECT_EQ(localBytes().toStdString(), localFile(5, base64(kTable)));
    EXPECT_EQ(server.requestsTo(kTableFile).size(), 1);

    // The next run starts from the stored table, which the service still offers.
    core.Release();
    // Without this the lines of the first run could satisfy the waits for the second.
    clearLoggedLines();
    ASSERT_TRUE(init());
    ASSERT_TRUE(waitForLine("i18n file hash is equal, no need update"));
    EXPECT_TRUE(logged("local i18n file version: 5"));
    EXPECT_EQ(core.GetTranslator(), before) << "windows left open by the release keep translating";
    EXPECT_EQ(before->Translate(u"no_more_remind", false), u"别再提醒");
    // Still one request in total: the equal hash spared the second download.
    EXPECT_EQ(server.requestsTo(kTableFile).size(), 1);
    // The game is handed the built-in table, not the newer one, once and before the call returns.
    g_handedOver.clear();
    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    facade->getDefaultI18nData(&ReceiveTable);
    ASSERT_EQ(g_handedOver.size(), 1u);
    EXPECT_EQ(g_handedOver.front(), std::string(BuiltInTranslationDocument()));
    EXPECT_NE(g_handedOver.front().find("\"no_more_remind\""), std::string::npos);
    // A null receiver has nothing to be handed; the call just has to return.
    facade->getDefaultI18nData(nullptr);
    Tolv::CTolv_Interface::Release_Interface();
}

TEST_F(TextTablesTest, AddressesOutsideTheMakersHttpsHostsAreNotFetched)
{
    const QString port = QString::number(server.httpsPort());
    const QString refused[] = {
        QStringLiteral("https://127.0.0.1:%1?x.localhost").arg(port),
        QStringLiteral("https://127.0.0.1:%1#.localhost").arg(port),
        QStringLiteral("http://i18n.localhost:%1%2").arg(port, QLatin1String(kTableFile)),
        QStringLiteral("https://localhost:%1%2").arg(port, QLatin1String(kTableFile)),
    };
    for (const QString &url : refused) {
        serve(QString::fromUtf8(kTable), url);
        clearLoggedLines();
        ASSERT_TRUE(init()) << url.toStdString();
        // The awaited line holds the full address, so it can only come from the refusal of this
        // row's URL.
        EXPECT_TRUE(waitForLine("i18n file download failed, download url[" + url.toStdString()
                                + "] host is no orlimar"));
        core.Release();
    }
    // After the four runs the table was not requested, no file was written, and the text is still
    // the built-in one.
    EXPECT_TRUE(server.requestsTo(kTableFile).isEmpty());
    EXPECT_FALSE(QFile::exists(localPath()));
    EXPECT_EQ(core.TranslateText(u"no_more_remind"), u"不再提醒");
}
