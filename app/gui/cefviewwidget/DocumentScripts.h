// Runs the scripts a view model hands to its view in the document they are meant for: Qt WebEngine
// runs a script in the document shown at the time, which during a load is still the one that is
// being left. Scripts handed over between a load's start and its end wait and run, in order, once
// the new document has loaded (or failed to).
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class QCefView;

class DocumentScripts : public QObject
{
public:
    // Construct before anything else connects to the view's load signals.
    explicit DocumentScripts(QCefView *view);

    // QCefView::executeJavascriptWithResult now, or once the loading document has loaded; true
    // when the script was run or kept.
    bool run(qint64 frameId, const QString &code, const QString &url, const QString &context);

private:
    struct Script
    {
        qint64 frameId;
        QString code;
        QString url;
        QString context;
    };

    void flush();

    QCefView *const m_view;
    bool m_loading = false;
    QVector<Script> m_waiting;
};
