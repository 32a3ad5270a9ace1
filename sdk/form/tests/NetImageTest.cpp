// Network images through the local image cache, and a poll held at the server while the poll
// thread is replaced: the core runs against the local server over TLS with its database open.
#include "FormTestSupport.h"

#include "DevServer.h"
#include "LogPipe.h"
#include "Sandbox.h"
#include "fake_game.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_request.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace Tolv_DuiLib;
using formtest::HasLine;
using formtest::WaitFor;

QByteArray Png()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

DevServer::Reply Reply(int status, const QByteArray &body, const QString &hold = {})
{
    DevServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.hold = hold;
    return reply;
}

// A form that records what its images gave.
class ImageForm : public formtest::TestForm
{
public:
    ImageForm()
        : TestForm(QStringLiteral("layout/image.xml"))
    {}
    void OnNetImageLoaded(CControlUI *, bool success) override { results.push_back(success); }
    std::vector<bool> results;
};

class NetImageTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start({QStringLiteral("--roles"), QStringLiteral("httpdns")}))
            << m_server.errorString().toStdString();
        m_server.writeTolvConfig(path("tolv.json"));
        TolvConfig::LoadFrom(path("tolv.json").toStdString());
        ASSERT_TRUE(QDir().mkpath(path("data")));
        m_core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
        ASSERT_TRUE(m_core.Init("123", "udid-1", "channel", "reserved", "jf", &m_game, 0));
        m_log = std::make_unique<LogPipe>(16);
        ASSERT_TRUE(m_form.CreateOver(0));
        m_image = m_form.GetPaintManager().FindControl(QStringLiteral("image"));
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override
    {
        m_form.StopNetThreadsOnly();
        m_log->lines();
        m_log.reset();
        m_core.Release();
        formtest::Drain(); // what the core posted to this thread runs while the game exists
    }

    std::string Url(const char *name) const
    {
        return m_server.httpsUrl(QStringLiteral("/img/") + QLatin1String(name)).toStdString();
    }
    // Loads through the cache and waits for the result.
    bool Load(const std::string &url)
    {
        const std::size_t before = m_form.results.size();
        m_form.LoadNetImageCache(m_image, url, "epay_icon_");
        EXPECT_TRUE(WaitFor([&] { return m_form.results.size() > before; }));
        return m_form.results.size() > before && m_form.results.back();
    }
    int RequestsTo(const char *name)
    {
        return int(m_server.requestsTo(QByteArrayLiteral("/img/") + name).size());
    }

    // With its version file the skin is kept by the core's init.
    formtest::ScopedFixtureSkin m_skin{
        {{"version.txt", "1"},
         {"layout/image.xml",
          "<Window size=\"100,100\"><VerticalLayout><Control name=\"image\" float=\"true\" "
          "pos=\"0,0\"/></VerticalLayout></Window>"}}};
    DevServer m_server;
    CTolvImp &m_core = CTolvImp::GetInstance();
    FakeGame m_game;
    ImageForm m_form;
    CControlUI *m_image = nullptr;
    std::unique_ptr<LogPipe> m_log;
};

TEST_F(NetImageTest, DownloadedImageIsCachedAndTheNextLoadIsAHit)
{
    m_server.script("GET", "/img/a.png", Reply(200, Png()), 1);
    const std::string url = Url("a.png");
    ASSERT_TRUE(Load(url));
    const QString name = BaseForm::MakeNetImageName(url, "epay_icon_");
    EXPECT_EQ(m_image->GetBkImage(), name);
    EXPECT_TRUE(HasLine(m_log->lines(), "image cache missing"));

    ASSERT_TRUE(Load(url));
    EXPECT_TRUE(HasLine(m_log->lines(), "image cache hit"));
    EXPECT_EQ(RequestsTo("a.png"), 1);
}

TEST_F(NetImageTest, UnusableCacheEntriesAreDownloadedAgain)
{
    struct Case
    {
        const char *name;
        QByteArray cached;
        const char *line;
    };
    const Case cases[] = {
        {"one.png", QByteArray("x"), "image cache missing"},
        {"broken.png", QByteArray("not an image at all"), "cache image load failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = Url(c.name);
        ASSERT_TRUE(SaveImageCache(url, c.cached.toStdString()));
        m_server.script("GET", QByteArrayLiteral("/img/") + c.name, Reply(200, Png()), 1);
        EXPECT_TRUE(Load(url));
        EXPECT_TRUE(HasLine(m_log->lines(), c.line));
        EXPECT_EQ(RequestsTo(c.name), 1);
        EXPECT_EQ(LoadImageCache(url), Png().toStdString());
    }
}

TEST_F(NetImageTest, FailedOrUndecodableDownloadsReportFailure)
{
    m_server.script("GET", "/img/missing.png", Reply(404, "no"), 2);
    EXPECT_FALSE(Load(Url("missing.png")));
    EXPECT_FALSE(HasLine(m_log->lines(), "network image load failed"));

    m_server.script("GET", "/img/text.png", Reply(200, "plain text, no image"), 1);
    EXPECT_FALSE(Load(Url("text.png")));
    EXPECT_TRUE(HasLine(m_log->lines(), "network image load failed"));
}

TEST_F(NetImageTest, FetchedImagesAreNeverCached)
{
    m_server.script("GET", "/img/qr.png", Reply(200, Png()), 2);
    const std::string url = Url("qr.png");
    m_form.FetchNetImage(m_image, url, "pay_qrcode");
    ASSERT_TRUE(WaitFor([&] { return !m_form.results.empty(); }));
    EXPECT_TRUE(m_form.results.back());
    EXPECT_EQ(LoadImageCache(url), "");
}

TEST_F(NetImageTest, PollHeldAtTheServerThenRestartedDeliversNothing)
{
    m_server.script("GET", "/poll/status", Reply(200, "{\"status\": 1}", QStringLiteral("poll")), 1);
    const std::string url = m_server.httpsUrl(QStringLiteral("/poll/status")).toStdString();
    std::atomic<bool> finished{false};
    bool delivered = false;
    m_form.PostToPollThread([&] {
        std::string body;
        HttpGetWithRetry(url, body);
        m_form.PostToUiThread([&] { delivered = true; });
        finished = true;
    });
    ASSERT_TRUE(m_server.waitHeld(QStringLiteral("poll")));
    m_form.RestartPollThread();
    m_server.release(QStringLiteral("poll"));
    ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
    formtest::Drain();
    EXPECT_FALSE(delivered);
}

} // namespace
