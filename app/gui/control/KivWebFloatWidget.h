// A float panel that hosts one web view filling the panel. It closes (accepted, then
// `sigDialogClosed`) when the notifications ask every dialog to close.
#pragma once

#include "CefViewWidget.h"
#include "KivFloatWidget.h"
#include "QCefSetting.h"

#include <QPointer>

class KivWebFloatWidget : public KivFloatWidget
{
    Q_OBJECT

public:
    explicit KivWebFloatWidget(QWidget *parent);
    ~KivWebFloatWidget() override;

    // Replaces the hosted view (the old one is deleted first) by one loading `url`.
    void openUrlInContainer(const QString &url);

    CefViewWidget *webView() const { return m_webView; }

signals:
    void sigDialogClosed();

private:
    QCefSetting m_setting;
    QPointer<CefViewWidget> m_webView;
};
