// The web-view runtime's configuration: every value the client gives the runtime before it
// starts, kept as a typed value. The view facade reads the bridge object's name and the background
// colour from it; QCefContext applies the rest to the default Qt WebEngine profile.
#pragma once

#include <QColor>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QCefConfig
{
public:
    enum class LogLevel { Default, Verbose, Info, Warning, Error, Fatal, Disable };

    // "persist session cookies": false keeps persistent cookies and drops session cookies.
    void setPersistSessionCookies(bool persist) { m_persistSessionCookies = persist; }
    bool persistSessionCookies() const { return m_persistSessionCookies; }

    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    QString userAgent() const { return m_userAgent; }

    // Kept as a value: Qt WebEngine has no counterpart.
    void setLogLevel(LogLevel level) { m_logLevel = level; }
    LogLevel logLevel() const { return m_logLevel; }

    void setBridgeObjectName(const QString &name) { m_bridgeObjectName = name; }
    QString bridgeObjectName() const { return m_bridgeObjectName; }

    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }

    // Comma-separated language tags ("zh-Hans").
    void setAcceptLanguageList(const QString &languages) { m_acceptLanguageList = languages; }
    QString acceptLanguageList() const { return m_acceptLanguageList; }

    // Kept as a value: Qt WebEngine has no counterpart.
    void setWindowlessRenderingEnabled(bool enabled) { m_windowlessRendering = enabled; }
    bool windowlessRenderingEnabled() const { return m_windowlessRendering; }

    // Engine switches, in the order given: without a value ("enable-media-stream") and with one
    // ("renderer-process-limit", "1").
    void addCommandLineSwitch(const QString &name) { m_switches << name; }
    QStringList commandLineSwitches() const { return m_switches; }
    void addCommandLineSwitchWithValue(const QString &name, const QString &value)
    {
        m_switchValues.append({name, value});
    }
    QVector<QPair<QString, QString>> commandLineSwitchValues() const { return m_switchValues; }

    // The origins (scheme, host, port) whose pages reach the client through the bridge, in every
    // view; a view may trust further ones of its own.
    void addTrustedOrigin(const QUrl &url) { m_trustedOrigins << url; }
    QList<QUrl> trustedOrigins() const { return m_trustedOrigins; }

    // The folder of the cache and of the persistent storage.
    void setCachePath(const QString &path) { m_cachePath = path; }
    QString cachePath() const { return m_cachePath; }

private:
    bool m_persistSessionCookies = false;
    QString m_userAgent;
    LogLevel m_logLevel = LogLevel::Default;
    QString m_bridgeObjectName;
    QColor m_backgroundColor;
    QString m_acceptLanguageList;
    bool m_windowlessRendering = false;
    QStringList m_switches;
    QVector<QPair<QString, QString>> m_switchValues;
    QList<QUrl> m_trustedOrigins;
    QString m_cachePath;
};
