#include "DocumentScripts.h"

#include "QCefView.h"

DocumentScripts::DocumentScripts(QCefView *view)
    : QObject(view)
    , m_view(view)
{
    connect(view, &QCefView::loadStart, this, [this] { m_loading = true; });
    connect(view, &QCefView::loadEnd, this, &DocumentScripts::flush);
    connect(view, &QCefView::loadError, this, &DocumentScripts::flush);
}

bool DocumentScripts::run(qint64 frameId, const QString &code, const QString &url,
                          const QString &context)
{
    if (!m_loading)
        return m_view->executeJavascriptWithResult(frameId, code, url, context);
    m_waiting.append({frameId, code, url, context});
    return true;
}

void DocumentScripts::flush()
{
    m_loading = false;
    const QVector<Script> waiting = std::exchange(m_waiting, {});
    for (const Script &script : waiting)
        m_view->executeJavascriptWithResult(script.frameId, script.code, script.url, script.context);
}
