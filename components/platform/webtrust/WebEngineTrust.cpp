/*
 * Verifies a certificate chain with OpenSSL against the roots of one PEM file, and prepares the
 * environment for a web engine running without a display. In the check, each step that fails
 * returns false, and owning pointers free the OpenSSL objects on every path. The set-up asks for
 * the platform name first and does nothing on a platform with a display.
 */
#include "WebEngineTrust.h"

#include <QFile>
#include <QGuiApplication>
#include <QHostAddress>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

namespace {

// Makes the free function part of the type, so the pointers below need no deleter object passed
// in.
template<class T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContextPtr
    = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

// Frees the certificates in the stack together with the stack itself.
void freeCertificates(STACK_OF(X509) * stack)
{
    sk_X509_pop_free(stack, X509_free);
}
using StackPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCertificates>>;

X509Ptr toX509(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    // The decoder advances the pointer it is given, hence a separate variable. It returns null for
    // bytes it cannot parse, which callers must check.
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()));
}

} // namespace

namespace WebEngineTrust {

bool isTrustedByCaFile(const QList<QSslCertificate> &chain, const QString &host,
                       const QString &caFile)
{
    if (caFile.isEmpty() || chain.isEmpty())
        return false;
    // The store starts empty and is filled from this file alone; the system's default roots are
    // not added.
    StorePtr store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), QFile::encodeName(caFile).constData()) != 1)
        return false;
    X509Ptr leaf = toX509(chain.first());
    StackPtr intermediates(sk_X509_new_null());
    if (!leaf || !intermediates)
        return false;
    // Starts at 1 because the leaf at 0 is passed to the context separately.
    for (int i = 1; i < chain.size(); ++i) {
        X509Ptr certificate = toX509(chain[i]);
        if (!certificate || !sk_X509_push(intermediates.get(), certificate.get()))
            return false;
        // The push takes over the pointer without adding a reference, so ownership is given up
        // only after it succeeds. Released earlier, a failed push would leak; not released, the
        // certificate would be freed twice.
        certificate.release();
    }
    // The context borrows the store, leaf and stack. Being declared last, it is destroyed before
    // them.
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
    // The expected host was set on the context, so this one call covers both the chain and the
    // host.
    return X509_verify_cert(context.get()) == 1;
}

bool isHeadless()
{
    // The platform name is settled when the QGuiApplication is constructed, so this must be asked
    // afterwards.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QStringList headlessFlags(bool headless)
{
    return headless ? QStringList{QStringLiteral("--disable-gpu")} : QStringList{};
}

void prepareHeadlessEngine()
{
    if (!isHeadless())
        return;
    // Only a value that differs is written: once set, a later call leaves the environment alone,
    // as other threads may be reading it by then.
    const auto set = [](const char *name, const QByteArray &value) {
        if (qgetenv(name) != value)
            qputenv(name, value);
    };
    set("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A renderer that the user has already chosen stays.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        set("QT_QUICK_BACKEND", "software");
    // Split into whole flags, so that an added flag is compared with complete entries and not with
    // part of a longer one.
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "--foo" becomes "--foo --disable-gpu"; on a second call the flag is found and the joined
    // text stays the same.
    for (const QString &flag : headlessFlags(true)) {
        if (!flags.contains(flag))
            flags << flag;
    }
    set("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
}

} // namespace WebEngineTrust
