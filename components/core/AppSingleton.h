// One client instance per user: a guard window on the message bus stands in for the Windows
// shared-memory segment.
//
// The guard is an exclusive message-only window whose class is the application name and whose
// title is uniqueKey(). Registering it makes this instance the primary; finding it makes it a
// secondary that knows the primary's process id (the process serving the guard). A guard left by
// a killed instance is stale and is taken over; of simultaneous starts exactly one registers it.
#pragma once

#include "WindowBus.h"

#include <QObject>
#include <QString>

class QTimer;

class ApplicationSingleton : public QObject
{
    Q_OBJECT

public:
    // Decides primary or secondary (logged); needs the application object and its names.
    explicit ApplicationSingleton(QObject *parent = nullptr);
    // A primary gives its guard up: the next instance of the user becomes the primary.
    ~ApplicationSingleton() override;

    // SHA-256 of the application name, organisation name, organisation domain and home folder,
    // URL-safe Base64 without padding (43 characters): it differs per user.
    static QString uniqueKey();

    bool isPrimary() const { return m_isPrimary; }
    bool isSecondary() const { return !m_isPrimary; }
    // The primary's process id; 0 when it could not be learned.
    qint64 primaryPid() const { return m_primaryPid; }
    QString key() const { return m_key; }
    // Why neither role could be taken: the bus's error code (ERROR_BAD_ENVIRONMENT for an
    // unusable runtime folder) and its text; 0 and empty when one was.
    DWORD error() const { return m_error; }
    QString errorString() const { return m_errorString; }

    // For a secondary that goes on running (the restart hand-over): registers the guard as soon
    // as the old holder is gone, trying again every `retryMs` on the event loop.
    void takeOverWhenFree(int retryMs = 250);

signals:
    void becamePrimary();

private:
    bool registerGuard();

    QString m_key;
    bool m_isPrimary = false;
    qint64 m_primaryPid = 0;
    DWORD m_error = ERROR_SUCCESS;
    QString m_errorString;
    HWND m_guard = 0;
    QTimer *m_retry = nullptr;
};
