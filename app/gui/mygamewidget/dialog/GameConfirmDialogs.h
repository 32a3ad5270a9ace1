// The game pages' confirmations and notices, all text dialogs fitted over the main window. They
// differ in title, buttons (listed left to right; "accepts" and "rejects" name the result, not
// the label) and what happens on acceptance.
#pragma once

#include "DialogBase.h"
#include "DialogViewModels.h"

#include <memory>
#include <string>

// Tips; one red button with `confirmLabel` that accepts.
class CommonConfirmDialog : public TextDialogBase
{
    Q_OBJECT
public:
    CommonConfirmDialog(const QString &body, QWidget *parent, const QString &confirmLabel);
    ~CommonConfirmDialog() override;
};

// Tips; red `confirmLabel` accepts, outlined `cancelLabel` rejects. The opener may change both.
class CommonConfirmCancelDialog : public TextDialogBase
{
    Q_OBJECT
public:
    CommonConfirmCancelDialog(const QString &body, QWidget *parent, const QString &confirmLabel,
                              const QString &cancelLabel);
    ~CommonConfirmCancelDialog() override;

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_confirm;
    QPushButton *m_cancel;
};

// The given title; red `confirmLabel` accepts, outlined `cancelLabel` rejects.
class CommonLeftConfirmTextDialog : public TextDialogBase
{
    Q_OBJECT
public:
    CommonLeftConfirmTextDialog(const QString &title, const QString &body,
                                const QString &confirmLabel, const QString &cancelLabel,
                                QWidget *parent);
    ~CommonLeftConfirmTextDialog() override;
};

// Files of the game are missing: "repair now" accepts, "Cancel" rejects.
class CommonRepairConfirmDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit CommonRepairConfirmDialog(QWidget *parent);
    ~CommonRepairConfirmDialog() override;
};

// Tips; outlined "Confirm" rejects, red `linkLabel` accepts and opens the link (web links only)
// when one is set.
class CommonConfirmDialogWithLink : public TextDialogBase
{
    Q_OBJECT
public:
    CommonConfirmDialogWithLink(const QString &body, const QString &linkLabel, QWidget *parent);
    ~CommonConfirmDialogWithLink() override;

    void setLinkUrl(const QString &url);

private:
    QString m_linkUrl;
};

// Tips without a close button (Escape still rejects): "Cancel" rejects unless `confirmOnly`, then
// "Confirm" accepts.
class ConfirmDialogVersion2 : public TextDialogBase
{
    Q_OBJECT
public:
    ConfirmDialogVersion2(const QString &text, const QString &body, bool confirmOnly,
                          QWidget *parent);
    ~ConfirmDialogVersion2() override;
};

// As ConfirmDialogVersion2 under the given title, with its close button.
class ConfirmDialogVersion3 : public TextDialogBase
{
    Q_OBJECT
public:
    ConfirmDialogVersion3(const QString &title, const QString &body, bool confirmOnly,
                          QWidget *parent);
    ~ConfirmDialogVersion3() override;
};

// The game exited abnormally. The red feedback button opens the feedback address (when set, web
// links only) and signals it, then rejects; the outlined repair button accepts. The opener sets
// the text.
class GameLifecycleExitDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit GameLifecycleExitDialog(QWidget *parent);
    ~GameLifecycleExitDialog() override;

    void setFeedbackUrl(const QString &url);

signals:
    void sigFeedbackBtnClicked();

public slots:
    void onFeedbackClicked();

private:
    QString m_feedbackUrl;
};

// A test account may not download this game: "Confirm Download" accepts, "Cancel" rejects.
class TestAccountLimitDialog : public TextDialogBase,
                               public TestAccountLimitDialogViewModel::Delegate
{
    Q_OBJECT
public:
    TestAccountLimitDialog(const std::string &message, QWidget *parent);
    ~TestAccountLimitDialog() override;

private:
    std::shared_ptr<TestAccountLimitDialogViewModel> m_viewModel;
};
