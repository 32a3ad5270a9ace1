/*
 * Keeps one primary instance per application and home folder by holding an exclusive message-only
 * window whose title is a hashed key. The constructor tries to register that window; when it is
 * refused, it looks the window up to learn the primary's process id. A secondary instance can
 * later call takeOverWhenFree to keep trying until the registration succeeds, and the destructor
 * gives the window up.
 */
#include "AppSingleton.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace {

platform::WindowSpec guardSpec(const QString &key)
{
    platform::WindowSpec spec;
    spec.kind = platform::WindowKind::MessageOnly;
    spec.className = QCoreApplication::applicationName();
    spec.title = key;
    spec.exclusive = true;
    return spec;
}

} // namespace

QString ApplicationSingleton::uniqueKey()
{
    // The 32-byte digest becomes 43 URL-safe characters once the padding is dropped.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QCoreApplication::applicationName().toUtf8());
    hash.addData(QCoreApplication::organizationName().toUtf8());
    hash.addData(QCoreApplication::organizationDomain().toUtf8());
    hash.addData(QDir::homePath().toUtf8());
    return QString::fromLatin1(
        hash.result().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

ApplicationSingleton::ApplicationSingleton(QObject *parent)
    : QObject(parent)
{
    if (!QCoreApplication::instance())
        SPDLOG_CRITICAL(
            "QCoreApplication (or derived type) must be created before ApplicationSingleton.");
    m_key = uniqueKey();

    // The holder may go away between a refused registration and the look-up; try again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (registerGuard()) {
            SPDLOG_INFO("Starting as a primary instance. (PID: {})", m_primaryPid);
            return;
        }
        m_error = platform::WindowBus::lastError();
        m_errorString = platform::WindowBus::failureText();
        // Only a denied registration is read as another holder; any other error ends the loop and
        // stays in m_error.
        if (m_error != ERROR_ACCESS_DENIED)
            break;
        const HWND guard = platform::WindowBus::findWindow(
            platform::WindowKind::MessageOnly, QCoreApplication::applicationName(), m_key);
        m_primaryPid = guard ? platform::WindowBus::windowProcessId(guard) : 0;
        if (m_primaryPid) {
            // Being second is an expected outcome, so the refusal is not kept as an error.
            m_error = ERROR_SUCCESS;
            m_errorString.clear();
            SPDLOG_INFO("Starting as a secondary instance. (Primary PID: {})", m_primaryPid);
            return;
        }
    }
    SPDLOG_WARN("Cannot attach to the shared memory segment:{}", m_errorString.toStdString());
}

ApplicationSingleton::~ApplicationSingleton()
{
    if (m_guard)
        platform::WindowBus::destroyWindow(m_guard);
}

bool ApplicationSingleton::registerGuard()
{
    m_guard = platform::WindowBus::createWindow(guardSpec(m_key));
    if (!m_guard)
        return false;
    m_isPrimary = true;
    m_primaryPid = ::getpid();
    return true;
}

// The first attempt runs at once, so becamePrimary can be emitted before this returns; connect to
// it beforehand. Does nothing for a primary or when a retry timer already exists.
void ApplicationSingleton::takeOverWhenFree(int retryMs)
{
    if (m_isPrimary || m_retry)
        return;
    const auto attempt = [this] {
        if (!registerGuard())
            return false;
        SPDLOG_INFO("Starting as a primary instance. (PID: {})", m_primaryPid);
        // Null when the immediate attempt succeeds. Stopping before the signal keeps a slot that
        // runs an event loop from triggering a second registration.
        if (m_retry)
            m_retry->stop();
        emit becamePrimary();
        return true;
    };
    if (attempt())
        return;
    m_retry = new QTimer(this);
    m_retry->setInterval(retryMs);
    connect(m_retry, &QTimer::timeout, this, attempt);
    m_retry->start();
}
