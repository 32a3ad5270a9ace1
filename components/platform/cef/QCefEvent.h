// A named event that QCefView::broadcastEvent delivers to the page's listeners on the bridge
// object; each argument becomes one parameter of the listener (a QVariantMap a plain object).
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantList>

class QCefEvent
{
public:
    QCefEvent() = default;
    explicit QCefEvent(const QString &name, const QVariantList &arguments = {})
        : m_name(name)
        , m_arguments(arguments)
    {}

    void setEventName(const QString &name) { m_name = name; }
    QString eventName() const { return m_name; }

    void setArguments(const QVariantList &arguments) { m_arguments = arguments; }
    QVariantList arguments() const { return m_arguments; }

private:
    QString m_name;
    QVariantList m_arguments;
};

Q_DECLARE_METATYPE(QCefEvent)
