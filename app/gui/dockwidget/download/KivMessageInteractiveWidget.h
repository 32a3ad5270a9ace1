// The interactive messages page of the notifications menu: the platform web site's
// "/message/interactive" page, with a failure page and a retry button when it does not load.
#pragma once

#include "CefViewWidget.h"

#include <QPointer>
#include <QWidget>

class KivFailedWidget;
class QPushButton;

class KivMessageInteractiveWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KivMessageInteractiveWidget(QWidget *parent = nullptr);
    ~KivMessageInteractiveWidget() override;

    CefViewWidget *webView() const { return m_webView; }
    KivFailedWidget *failedPage() const { return m_failed; }

public slots:
    // Shows the failure page.
    void loadError();
    // Hides the failure page and loads the page again.
    void onRetryBtnClicked();

private:
    QPointer<CefViewWidget> m_webView;
    KivFailedWidget *m_failed;
};

// A page that did not load: a picture, "fail-digest-info" and a "retry-connect" button.
class KivFailedWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KivFailedWidget(QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryBtnClicked();

private:
    QPushButton *m_retry;
};
