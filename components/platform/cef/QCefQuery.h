// One query that a page asked through window.CefViewQuery: its request text and, once the client
// has filled it, the reply that QCefView::responseQCefQuery sends back (success flag, text and
// error code). A query is a value: copies share nothing and the view knows it by its id.
#pragma once

#include <QMetaType>
#include <QString>

class QCefQuery
{
public:
    QCefQuery() = default;
    QCefQuery(const QString &request, qint64 id)
        : m_request(request)
        , m_id(id)
    {}

    QString request() const { return m_request; }
    qint64 id() const { return m_id; }

    void setResponseResult(bool success, const QString &response, int error = 0)
    {
        m_success = success;
        m_response = response;
        m_error = error;
    }
    bool result() const { return m_success; }
    QString response() const { return m_response; }
    int error() const { return m_error; }

private:
    QString m_request;
    qint64 m_id = 0;
    bool m_success = false;
    QString m_response;
    int m_error = 0;
};

Q_DECLARE_METATYPE(QCefQuery)
