// Fixed-text dialogs over the main window: the start check's tips with a redirect link, a
// general dialog from the caller's texts, the too-old-system warning, the client-update notice
// and the two tips of the client's own update. The openers decide what accepting means.
#pragma once

#include "DialogBase.h"

#include <QString>

#include <memory>

// The redirect button opens the address through the link opener (web links only) and then
// rejects; "go-on" accepts. Toggling "do-not-show-again" emits checked.
class CPUWarningDialog : public TextDialogBase
{
    Q_OBJECT
public:
    CPUWarningDialog(QString text, QString url, QWidget *parent);
    ~CPUWarningDialog() override;

signals:
    void checked(bool on);

public slots:
    void onFinish(int retCode);

private:
    QString m_text;
    QString m_url;
};

// Shown with open(); deletes itself once closed. Without a cancel text it has one button.
class GeneralDialog : public TextDialogBase
{
    Q_OBJECT
public:
    GeneralDialog(QString title, QString text, QString cancelText, QString confirmText,
                  QWidget *parent);
    ~GeneralDialog() override;

public slots:
    void onFinish(int retCode);

private:
    QString m_title;
    QString m_text;
    QString m_cancelText;
    QString m_confirmText;
    bool m_deleteWhenFinished = true;
};

class SystemTipsDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit SystemTipsDialog(QWidget *parent);
    ~SystemTipsDialog() override;
};

class UpdatePlatformDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit UpdatePlatformDialog(QWidget *parent);
    ~UpdatePlatformDialog() override;
};

// Deletes itself when closed.
class KivUpgradeDownloadingTip : public TextDialogBase
{
    Q_OBJECT
public:
    explicit KivUpgradeDownloadingTip(QWidget *parent);
    ~KivUpgradeDownloadingTip() override;
};

// Deletes itself when closed. `requiredText` (whole MiB and " MB") is kept, not shown.
class KivUpgradeNoSpaceTip : public TextDialogBase
{
    Q_OBJECT
public:
    KivUpgradeNoSpaceTip(QString requiredText, QWidget *parent);
    ~KivUpgradeNoSpaceTip() override;

    const QString &requiredText() const { return m_requiredText; }

private:
    QString m_requiredText;
};

class KivUninstallDialogViewModel : public QObject
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivUninstallDialogViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

private:
    Delegate *m_delegate;
};

// Before a game is uninstalled: exec gives 1 for "uninstall", 0 for "cancel" and the close button.
class KivUninstallDialog : public TextDialogBase, public KivUninstallDialogViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivUninstallDialog(QWidget *parent);
    ~KivUninstallDialog() override;

private:
    std::unique_ptr<KivUninstallDialogViewModel> m_viewModel;
};

// Advice about the install disk with the caller's text: exec gives 1 for "no" (go on), 0 for
// "yes", the close button and Escape (choose again). "yes" comes first.
class SSDMessageDialog : public TextDialogBase
{
    Q_OBJECT
public:
    SSDMessageDialog(QString text, QWidget *parent);
    ~SSDMessageDialog() override;
};
