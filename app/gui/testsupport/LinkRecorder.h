// Records every http, https and file URL the code under test hands to the desktop, in place of
// the desktop: no test ever starts a browser or a file manager.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    LinkRecorder();
    ~LinkRecorder() override;

    const QList<QUrl> &urls() const { return m_urls; }

public slots:
    void record(const QUrl &url);

private:
    QList<QUrl> m_urls;
};
