/*
 * Turns the configuration into Qt WebEngine state and keeps a pointer to the context that did so.
 * The order matters: registerUrlScheme fills a process-wide list first, then the constructor
 * writes the environment variables, and after that it touches the default profile, because the
 * engine takes its flags as it starts. The listed schemes then get a handler that fails their
 * requests. engineFlags picks the switches that become flags, while spell checking and autoplay go
 * to the profile. Objects given to deleteWithContext are deleted as the context goes.
 */
#include "QCefContext.h"

#include "ServiceSettings.h"
#include "WebEngineTrust.h"

#include <QDir>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <spdlog/spdlog.h>

namespace {

QCefContext *currentContext = nullptr;

// Switches that a Qt WebEngine setting serves, and the isolation switches that are withheld.
const QString kSpellCheckingOff = QStringLiteral("disable-spell-checking");
const QString kFileAccess = QStringLiteral("allow-file-access-from-files");
const QString kIsolationTrials = QStringLiteral("disable-site-isolation-trials");
const QString kAutoplayPolicy = QStringLiteral("autoplay-policy");
const QString kDisableFeatures = QStringLiteral("disable-features");
const QString kSitePerProcess = QStringLiteral("site-per-process");

QList<QByteArray> &ownSchemes()
{
    // Built on first use, so that a scheme can be registered early, whatever the order of static
    // initialisation.
    static QList<QByteArray> schemes;
    return schemes;
}

// The application's own links are commands for the views' hooks; one that reaches the engine
// loads nothing.
class FailingSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

} // namespace

void QCefContext::registerUrlScheme(const QByteArray &name)
{
    if (ownSchemes().contains(name))
        return;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    ownSchemes() << name;
}

// Plain switches come first, then those with values, then the headless flags.
// "renderer-process-limit" with "1" becomes "--renderer-process-limit=1".
QStringList QCefContext::engineFlags(const QCefConfig &config, bool headless)
{
    QStringList flags;
    for (const QString &name : config.commandLineSwitches()) {
        if (name == kSpellCheckingOff || name == kFileAccess || name == kIsolationTrials)
            continue;
        flags << QStringLiteral("--") + name;
    }
    for (const auto &[name, value] : config.commandLineSwitchValues()) {
        if (name == kAutoplayPolicy)
            continue;
        QString kept = value;
        if (name == kDisableFeatures) {
            QStringList features = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            // "site-per-process,Foo" is passed on as "Foo"; "site-per-process" alone leaves an
            // empty list, and the whole switch is dropped rather than passed without a value.
            features.removeAll(kSitePerProcess);
            if (features.isEmpty())
                continue;
            kept = features.join(QLatin1Char(','));
        }
        // arg() with both values replaces the two places in one pass, so a "%2" inside a name
        // stays plain text.
        flags << QStringLiteral("--%1=%2").arg(name, kept);
    }
    return flags + WebEngineTrust::headlessFlags(headless);
}

QCefContext::QCefContext(QCoreApplication *app, int argc, char **argv, const QCefConfig *config)
    : QObject(app)
    , m_config(config)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    currentContext = this;
    const bool headless = WebEngineTrust::isHeadless();
    WebEngineTrust::prepareHeadlessEngine();
    // The views draw through Qt Quick: with its OpenGL renderer on a display, a web view paints
    // over the widgets laid over it (the games strip and the launch areas over a web game's page).
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Flags already in the environment stay, ahead of the configured ones. Whole flags are
    // compared: an identical one is not repeated, but "--a=1" and "--a=2" both remain.
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &flag : engineFlags(*config, headless)) {
        if (!flags.contains(flag))
            flags << flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
    // Serves the log line only; engineFlags has already left these switches out.
    bool withheld = config->commandLineSwitches().contains(kIsolationTrials);
    for (const auto &[name, value] : config->commandLineSwitchValues())
        withheld = withheld || (name == kDisableFeatures && value.contains(kSitePerProcess));
    if (withheld)
        SPDLOG_INFO("[cef] site isolation switches are not passed to the engine");

    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    profile->setHttpUserAgent(config->userAgent());
    profile->setHttpAcceptLanguage(config->acceptLanguageList());
    // Without a path the profile keeps its own folders.
    if (!config->cachePath().isEmpty()) {
        QDir().mkpath(config->cachePath());
        profile->setCachePath(config->cachePath());
        profile->setPersistentStoragePath(config->cachePath());
    }
    profile->setPersistentCookiesPolicy(config->persistSessionCookies()
                                            ? QWebEngineProfile::ForcePersistentCookies
                                            : QWebEngineProfile::AllowPersistentCookies);
    if (config->commandLineSwitches().contains(kSpellCheckingOff))
        profile->setSpellCheckEnabled(false);
    for (const auto &[name, value] : config->commandLineSwitchValues()) {
        // Another autoplay value changes nothing: it is neither a flag nor a setting.
        if (name == kAutoplayPolicy && value == QLatin1String("no-user-gesture-required"))
            profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                                              false);
    }
    // One handler serves all the listed schemes and belongs to the context. A scheme that already
    // has a handler keeps it.
    auto *failing = new FailingSchemeHandler(this);
    for (const QByteArray &scheme : ownSchemes()) {
        if (!profile->urlSchemeHandler(scheme))
            profile->installUrlSchemeHandler(scheme, failing);
    }
    SPDLOG_INFO("[cef] runtime ready, flags: {}", flags.join(QLatin1Char(' ')).toStdString());
}

QCefContext::~QCefContext()
{
    // A later context may have taken the place, and its pointer must stay. QObject sends
    // destroyed() after this body, so objects deleted through deleteWithContext already see a null
    // instance().
    if (currentContext == this)
        currentContext = nullptr;
}

QCefContext *QCefContext::instance()
{
    return currentContext;
}

void QCefContext::deleteWithContext(QObject *object)
{
    // `object` is also the receiver, so the connection ends if it is deleted earlier and the
    // lambda cannot delete it twice.
    if (currentContext && object)
        connect(currentContext, &QObject::destroyed, object, [object] { delete object; });
}

void QCefContext::deleteAllCookies()
{
    QWebEngineProfile::defaultProfile()->cookieStore()->deleteAllCookies();
}

bool QCefContext::isTrustedByExtraCa(const QList<QSslCertificate> &chain, const QString &host)
{
    const QString caFile = ServiceSettings::text(QStringLiteral("service/caFile"));
    // A missing file is only logged here; the check below still gives the answer.
    if (!caFile.isEmpty() && !QFile::exists(caFile))
        SPDLOG_WARN("[cef] cannot read the extra CA file {}", caFile.toStdString());
    return WebEngineTrust::isTrustedByCaFile(chain, host, caFile);
}
