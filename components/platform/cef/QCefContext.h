// The web-view runtime, over Qt WebEngine: one context for the process, created with the
// application and its configuration.
//
// The configuration goes to the default profile: user agent, accept-language, cache and
// persistent-storage folder, cookie policy (session cookies such as "sid" are never written to
// disk unless "persist session cookies" is set), spell checking and autoplay through their
// settings; the other switches reach the engine through QTWEBENGINE_CHROMIUM_FLAGS, which is set
// here, before the engine starts. Two switches are never passed: "disable-site-isolation-trials"
// and the "site-per-process" entry of "disable-features" would take renderer isolation away from
// remote pages that hold the session cookie and reach native code through the bridge. A headless
// run (offscreen or minimal platform) disables the sandbox (QTWEBENGINE_DISABLE_SANDBOX) and the
// GPU, and picks Qt Quick's software renderer unless QT_QUICK_BACKEND names one.
#pragma once

#include "QCefConfig.h"

#include <QObject>
#include <QSslCertificate>
#include <QStringList>

class QCoreApplication;

class QCefContext : public QObject
{
    Q_OBJECT

public:
    // Must exist before any web view; the application needs Qt::AA_ShareOpenGLContexts set
    // before it was constructed. `config` is read for as long as the context lives (the views ask
    // it for the trusted origins): it must outlive the context.
    QCefContext(QCoreApplication *app, int argc, char **argv, const QCefConfig *config);
    ~QCefContext() override;

    // Makes `name` a scheme of the application's own links (path syntax, no flags), so that the
    // before-navigation hook sees them unchanged. Call before the application object exists; a
    // request that no hook stops fails.
    static void registerUrlScheme(const QByteArray &name);

    // The process's context, null when there is none.
    static QCefContext *instance();
    // Deletes `object` (a web view, or what holds one) when the process's context goes, unless it
    // went before: a page must go before the engine's profile, which the application releases as
    // it ends, while the object's owner may live longer. Nothing while there is no context.
    static void deleteWithContext(QObject *object);
    const QCefConfig *cefConfig() const { return m_config; }

    // Clears the cookie store of the default profile.
    void deleteAllCookies();

    // The engine flags the configuration gives, in order ("--enable-media-stream", ...).
    static QStringList engineFlags(const QCefConfig &config, bool headless);

    // The check behind the page facade's certificate-error hook: true only when `chain` (leaf
    // first) verifies, for `host`, up to a root of the extra CA file that the HTTP layer's
    // setting "service/caFile" names. Without that setting nothing is accepted.
    static bool isTrustedByExtraCa(const QList<QSslCertificate> &chain, const QString &host);

private:
    const QCefConfig *m_config;
};
