// The message centre: a fixed-size dialog with a web view under a header holding a back (jump)
// button and a close button. It closes (accepted, then `sigDialogClosed`) when the notifications
// ask every dialog to close or jump to the message centre.
#pragma once

#include "CefViewWidget.h"
#include "KivDialog.h"
#include "QCefSetting.h"

#include <QPointer>

class QPushButton;

class KivMessageCenterWidget : public KivDialog
{
    Q_OBJECT

public:
    explicit KivMessageCenterWidget(QWidget *parent);
    ~KivMessageCenterWidget() override;

    void openUrl(const QString &url);

    CefViewWidget *webView() const { return m_webView; }
    QPushButton *headerCloseButton() const { return m_headerClose; }
    QPushButton *backupButton() const { return m_backup; }

signals:
    void sigDialogClosed();

private:
    QWidget *buildHeader();

    QCefSetting m_setting;
    QPointer<CefViewWidget> m_webView;
    QPushButton *m_backup = nullptr;
    QPushButton *m_headerClose = nullptr;
};
