#include "QCefContext.h"

#include "ServiceSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QHostAddress>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace {

QCefContext *currentContext = nullptr;

// Switches that a Qt WebEngine setting serves, and the isolation switches that are withheld.
const QString kSpellCheckingOff = QStringLiteral("disable-spell-checking");
const QString kFileAccess = QStringLiteral("allow-file-access-from-files");
const QString kIsolationTrials = QStringLiteral("disable-site-isolation-trials");
const QString kAutoplayPolicy = QStringLiteral("autoplay-policy");
const QString kDisableFeatures = QStringLiteral("disable-features");
const QString kSitePerProcess = QStringLiteral("site-per-process");

bool isHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

template<class T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContextPtr
    = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

void freeCertificates(STACK_OF(X509) * stack)
{
    sk_X509_pop_free(stack, X509_free);
}
using StackPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCertificates>>;

X509Ptr toX509(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()));
}

} // namespace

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
            features.removeAll(kSitePerProcess);
            if (features.isEmpty())
                continue;
            kept = features.join(QLatin1Char(','));
        }
        flags << QStringLiteral("--%1=%2").arg(name, kept);
    }
    if (headless)
        flags << QStringLiteral("--disable-gpu");
    return flags;
}

QCefContext::QCefContext(QCoreApplication *app, int argc, char **argv, const QCefConfig *config)
    : QObject(app)
    , m_config(config)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    currentContext = this;
    const bool headless = isHeadless();
    if (headless) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &flag : engineFlags(*config, headless)) {
        if (!flags.contains(flag))
            flags << flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
    bool withheld = config->commandLineSwitches().contains(kIsolationTrials);
    for (const auto &[name, value] : config->commandLineSwitchValues())
        withheld = withheld || (name == kDisableFeatures && value.contains(kSitePerProcess));
    if (withheld)
        SPDLOG_INFO("[cef] site isolation switches are not passed to the engine");

    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    profile->setHttpUserAgent(config->userAgent());
    profile->setHttpAcceptLanguage(config->acceptLanguageList());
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
        if (name == kAutoplayPolicy && value == QLatin1String("no-user-gesture-required"))
            profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                                              false);
    }
    SPDLOG_INFO("[cef] runtime ready, flags: {}", flags.join(QLatin1Char(' ')).toStdString());
}

QCefContext::~QCefContext()
{
    if (currentContext == this)
        currentContext = nullptr;
}

QCefContext *QCefContext::instance()
{
    return currentContext;
}

void QCefContext::deleteAllCookies()
{
    QWebEngineProfile::defaultProfile()->cookieStore()->deleteAllCookies();
}

bool QCefContext::isTrustedByExtraCa(const QList<QSslCertificate> &chain, const QString &host)
{
    const QString caFile = ServiceSettings::text(QStringLiteral("service/caFile"));
    if (caFile.isEmpty() || chain.isEmpty())
        return false;
    StorePtr store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), QFile::encodeName(caFile).constData()) != 1) {
        SPDLOG_WARN("[cef] cannot read the extra CA file {}", caFile.toStdString());
        return false;
    }
    X509Ptr leaf = toX509(chain.first());
    StackPtr intermediates(sk_X509_new_null());
    if (!leaf || !intermediates)
        return false;
    for (int i = 1; i < chain.size(); ++i) {
        X509Ptr certificate = toX509(chain[i]);
        if (!certificate || !sk_X509_push(intermediates.get(), certificate.get()))
            return false;
        certificate.release();
    }
    StoreContextPtr context(X509_STORE_CTX_new());
    if (!context
        || X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1)
        return false;
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(context.get());
    const QByteArray name = host.toUtf8();
    const bool isAddress = !QHostAddress(host).isNull();
    if ((isAddress ? X509_VERIFY_PARAM_set1_ip_asc(parameters, name.constData())
                   : X509_VERIFY_PARAM_set1_host(parameters, name.constData(), size_t(name.size())))
        != 1)
        return false;
    return X509_verify_cert(context.get()) == 1;
}
