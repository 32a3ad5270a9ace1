// The certificate check and the headless engine set-up shared by every Qt WebEngine user: the
// client's web-view runtime, the account library's fallback browser and the web-view helper.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

namespace WebEngineTrust {

// True only when `chain` (leaf first) verifies, for `host` (a name or an address), up to a root
// of the PEM file `caFile`. An empty or unreadable file accepts nothing.
bool isTrustedByCaFile(const QList<QSslCertificate> &chain, const QString &host,
                       const QString &caFile);

// Whether the application runs on a platform without a display (offscreen or minimal).
bool isHeadless();

// The engine flags a headless run adds ("--disable-gpu"); none otherwise.
QStringList headlessFlags(bool headless);

// Before the engine starts, in a headless run: no sandbox, Qt Quick's software renderer (unless
// QT_QUICK_BACKEND names one) and the headless flags added to QTWEBENGINE_CHROMIUM_FLAGS. Nothing
// otherwise. Writes only values that differ, so a second call leaves the environment untouched;
// the first must come before other threads may read the environment.
void prepareHeadlessEngine();

} // namespace WebEngineTrust
