/*
 * Checks how QCefContext carries a QCefConfig over to Qt WebEngine, how it clears cookies, and how
 * it judges a certificate chain against the extra CA. Tests that need a live context construct one
 * on qApp from clientConfig and then read the outcome from Qt itself: the default profile, its
 * cookie store and the environment. The flag and certificate rules are static functions, so those
 * tests construct no context. The default profile, the environment variables and ServiceSettings
 * belong to the process rather than to one context, so a test has to set what it relies on.
 */
#include "QCefContext.h"
#include "DevServer.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"

#include <QApplication>
#include <QDir>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

namespace {

// The configuration the client gives the runtime.
QCefConfig clientConfig(const QString &cachePath)
{
    QCefConfig config;
    config.setPersistSessionCookies(false);
    config.setUserAgent(QStringLiteral("ZorvaGamePlatform"));
    config.setLogLevel(QCefConfig::LogLevel::Info);
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    config.setBackgroundColor(QColor(Qt::lightGray));
    config.setAcceptLanguageList(QStringLiteral("zh-Hans"));
    config.setWindowlessRenderingEnabled(true);
    // Of these, disable-site-isolation-trials is expected not to reach the engine's flags, and
    // disable-spell-checking is checked through the profile instead.
    for (const char *name :
         {"enable-media-stream", "use-mock-keychain", "allow-file-access-from-files",
          "disable-spell-checking", "disable-site-isolation-trials",
          "enable-aggressive-domstorage-flushing", "disable-accelerated-video-decode"})
        config.addCommandLineSwitch(QString::fromLatin1(name));
    config.addCommandLineSwitchWithValue(QStringLiteral("renderer-process-limit"),
                                         QStringLiteral("1"));
    // One comma-separated value: site-per-process has to be taken out of it while the other two
    // names stay, in their order.
    config.addCommandLineSwitchWithValue(
        QStringLiteral("disable-features"),
        QStringLiteral("BlinkGenPropertyTrees,TranslateUI,site-per-process"));
    config.addCommandLineSwitchWithValue(QStringLiteral("autoplay-policy"),
                                         QStringLiteral("no-user-gesture-required"));
    config.setCachePath(cachePath);
    return config;
}

} // namespace

TEST(QCefContext, AppliesTheConfigurationToTheDefaultProfileAndTheEngineFlags)
{
    const QString cache = QDir::homePath() + QStringLiteral("/cache/CefCache");
    const QCefConfig config = clientConfig(cache);
    // The context gets the address of config, so config is declared first and outlives it.
    QCefContext context(qApp, 0, nullptr, &config);
    EXPECT_EQ(QCefContext::instance(), &context);

    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    EXPECT_EQ(profile->httpUserAgent(), QStringLiteral("ZorvaGamePlatform"));
    EXPECT_EQ(profile->httpAcceptLanguage(), QStringLiteral("zh-Hans"));
    EXPECT_EQ(profile->cachePath(), cache);
    EXPECT_EQ(profile->persistentStoragePath(), cache);
    // With session cookies not persisted, this policy keeps cookies that have an expiry date on
    // disk and the others in memory.
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);
    EXPECT_FALSE(profile->isSpellCheckEnabled());
    EXPECT_FALSE(
        profile->settings()->testAttribute(QWebEngineSettings::PlaybackRequiresUserGesture));

    // The flags are one space-separated string. Each expectation must equal a whole entry, so a
    // disable-features value with a leftover comma or a third name fails. --disable-gpu is not
    // among the configured switches: the context adds it.
    const QString flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    for (const char *expected :
         {"--enable-media-stream", "--use-mock-keychain", "--enable-aggressive-domstorage-flushing",
          "--disable-accelerated-video-decode", "--renderer-process-limit=1",
          "--disable-features=BlinkGenPropertyTrees,TranslateUI", "--disable-gpu"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(flags.split(QLatin1Char(' ')).contains(QString::fromLatin1(expected)))
            << flags.toStdString();
    }
    // Searches the whole string, not entry by entry, so either name is found in any switch or
    // feature list.
    EXPECT_FALSE(flags.contains(QStringLiteral("site-per-process")));
    EXPECT_FALSE(flags.contains(QStringLiteral("site-isolation")));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
}

// Calls engineFlags directly and compares the complete list, so an extra flag fails as well as a
// missing one.
TEST(QCefContext, EngineFlagsNeverCarryTheIsolationSwitches)
{
    struct Case
    {
        const char *name;
        QString features;
        QStringList expected;
    };
    // When site-per-process is the only feature, nothing is left to disable and the whole switch
    // goes; otherwise just that name is removed, wherever it stands.
    const Case cases[] = {
        {"only-site-per-process", QStringLiteral("site-per-process"), {}},
        {"site-per-process-first",
         QStringLiteral("site-per-process,TranslateUI"),
         {QStringLiteral("--disable-features=TranslateUI")}},
        {"no-isolation-entry",
         QStringLiteral("TranslateUI"),
         {QStringLiteral("--disable-features=TranslateUI")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QCefConfig config;
        config.addCommandLineSwitch(QStringLiteral("disable-site-isolation-trials"));
        config.addCommandLineSwitchWithValue(QStringLiteral("disable-features"), c.features);
        EXPECT_EQ(QCefContext::engineFlags(config, false), c.expected);
    }
}

TEST(QCefContext, DeleteAllCookiesEmptiesTheCookieStore)
{
    const QCefConfig config = clientConfig(QDir::homePath() + QStringLiteral("/cache/CefCache"));
    QCefContext context(qApp, 0, nullptr, &config);
    QWebEnginePage page; // the engine's network side starts with the first page
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QStringLiteral("<html><body>cookies</body></html>"),
                 QUrl(QStringLiteral("https://example.com/")));
    ASSERT_TRUE(loaded.wait(20000));
    QWebEngineCookieStore *store = QWebEngineProfile::defaultProfile()->cookieStore();
    QSignalSpy added(store, &QWebEngineCookieStore::cookieAdded);
    QSignalSpy removed(store, &QWebEngineCookieStore::cookieRemoved);
    QNetworkCookie sid("sid", "secret");
    sid.setDomain(QStringLiteral("example.com"));
    sid.setPath(QStringLiteral("/"));
    store->setCookie(sid, QUrl(QStringLiteral("https://example.com/")));
    // setCookie works asynchronously. The count is looked at first because wait() sees only later
    // signals and would time out if the cookie had already been added.
    ASSERT_TRUE(added.count() > 0 || added.wait(10000));

    context.deleteAllCookies();
    ASSERT_TRUE(removed.count() > 0 || removed.wait(10000));
    EXPECT_EQ(removed.first().first().value<QNetworkCookie>().name(), QByteArray("sid"));
}

TEST(QCefContext, CertificatesAreTrustedOnlyUpToTheExtraCa)
{
    DevServer server;
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    const QList<QSslCertificate> chain
        = QSslCertificate::fromPath(server.stateDir() + QStringLiteral("/server.pem"));
    // The chain is the server's leaf certificate alone, without its issuer.
    ASSERT_EQ(chain.size(), 1);

    // An empty path means no extra CA, so even the server's own certificate is refused.
    ServiceSettings::setValue(QStringLiteral("service/caFile"), QString());
    EXPECT_FALSE(QCefContext::isTrustedByExtraCa(chain, QStringLiteral("localhost")));

    server.writeServiceSettings();
    // The same chain passes once the settings change, so the CA file is looked up per call. The
    // host must match the certificate too, and an empty chain is refused.
    EXPECT_TRUE(QCefContext::isTrustedByExtraCa(chain, QStringLiteral("localhost")));
    EXPECT_FALSE(QCefContext::isTrustedByExtraCa(chain, QStringLiteral("evil.example")));
    EXPECT_FALSE(QCefContext::isTrustedByExtraCa({}, QStringLiteral("localhost")));

    // The CA file is now the very certificate being checked: being equal to it is not enough.
    ServiceSettings::setValue(QStringLiteral("service/caFile"),
                              server.stateDir() + QStringLiteral("/server.pem"));
    EXPECT_FALSE(QCefContext::isTrustedByExtraCa(chain, QStringLiteral("localhost")))
        << "a leaf is no root";
}
